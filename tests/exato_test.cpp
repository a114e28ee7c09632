// Powers and logarithms as the nearest doubles: values worked out exactly
// (rational powers, logarithms to 90 digits), where C libraries miss the
// nearest double, and a seeded sweep against the extended format.
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "exato/exato.h"

namespace {

TEST(Exato, PowersAreTheNearestDoubles) {
    const struct {
        double x;
        int e;
        double esperado;
    } casos[] = {
        {0x1.000002p+0, 24991, 0x1.00c38885eeb21p+0},
        {0x1.fffffep-1, 22089, 0x1.ff538b118674dp-1},
        {0x1.984c54p+0, 8, 0x1.4ef51a4b90d14p+5},
        {0x1.342312p+2, 15, 0x1.0208e21ebf42fp+34},
        {0x1.ff7d88p-1, 139, 0x1.bdcfa838ca804p-1},
        {0x1.d8b38p-3, 14, 0x1.4ec2a60e98a56p-30},
        {3, 0, 1},
        {0.5, 1, 0.5},
        {2, 1023, 0x1p+1023},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(exato::potencia(caso.x, caso.e), caso.esperado)
            << std::hexfloat << caso.x << "^" << std::dec << caso.e;
    }
    // Beyond the normal range: infinite, zero.
    EXPECT_EQ(exato::potencia(2, 1100), std::numeric_limits<double>::infinity());
    EXPECT_EQ(exato::potencia(0.5, 1100), 0);
    // The exponent of the result, 3 times INT_MAX, overflows an int.
    EXPECT_EQ(exato::potencia(4, std::numeric_limits<int>::max()),
              std::numeric_limits<double>::infinity());
    EXPECT_EQ(exato::potencia(0.25, std::numeric_limits<int>::max()), 0);
}

TEST(Exato, LogarithmsAreTheNearestDoubles) {
    const struct {
        double u, esperado;
    } casos[] = {
        {0x1.1eaea4011e42bp-10, -0x1.b45e9e1acab2fp+2},
        {0x1.b6994401b5f42p-10, -0x1.9927f78d13a1fp+2},
        {0x1.363de04135c91p-6, -0x1.fbbd1d90b5dccp+1},
        {0x1.ce9d3321cdef1p-5, -0x1.6fdfe4da6d271p+1},
        {0x1p-1074, -0x1.74385446d71c3p+9},
        {0x1.fffffffffffffp+1023, 0x1.62e42fefa39efp+9},
        {0x1.0000000000001p+0, 0x1.fffffffffffffp-53},
        {0x1.fffffffffffffp-1, -0x1p-53},
        {1, 0},
        {2, 0x1.62e42fefa39efp-1},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(exato::logaritmo(caso.u), caso.esperado) << std::hexfloat << caso.u;
    }
    EXPECT_EQ(exato::logaritmo(0), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(exato::logaritmo(-1)));
}

// Both ends of the normal range, where the C libraries round differently, a
// base past 2^997 (beyond Veltkamp's split unless scaled) and negative bases;
// the nearest doubles from MPFR. 10^23 lies exactly halfway between two
// doubles: the tie goes to the even one.
TEST(Exato, PowersAreTheNearestDoublesOverTheWholeNormalRange) {
    const struct {
        double x;
        int e;
        double esperado;
    } casos[] = {
        {0x1.f7c98407f8d36p+0, 1000, 0x1.977a05db88d81p+976},
        {0x1.0548331838cf2p-1, 1000, 0x1.61239b329f9f7p-971},
        {0x1.ff9375bd8794ap-1, 852436, 0x1.2284f4c7e8f7bp-1019},
        {0x1.f7ced916872bp+0, 1024, 0x1.205d1e4c602edp+1000},
        {0x1.8p+0, 1750, 0x1.9b64d0768f358p+1023},
        {0x1.6a09e667f3bcdp+0, 2047, 0x1.6a09e667f3f48p+1023},
        {0x1.6a09e667f3bcdp-1, 2043, 0x1.6a09e667f3f46p-1022},
        {0x1p-1, 1022, 0x1p-1022},
        {0x1.fffffffffffffp-1, 1073741824, 0x1.fffffc000004p-1},
        {-10, 23, -0x1.52d02c7e14af6p+76},
        {-10, 22, 0x1.0f0cf064dd592p+73},
        {-0x1.fffffp-1, 1001, -0x1.ffc173d16244bp-1},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(exato::potencia(caso.x, caso.e), caso.esperado)
            << std::hexfloat << caso.x << "^" << std::dec << caso.e;
    }
}

// The extended format holds 11 more bits: its value, rounded to a double,
// is the nearest double unless it lies within a few of its own ulps of a
// midpoint between two doubles, which the sweep skips.
bool perto_do_meio(long double x) {
    const double d = static_cast<double>(x);
    const double vizinho = std::nextafter(d, x > d ? std::numeric_limits<double>::infinity()
                                                   : -std::numeric_limits<double>::infinity());
    const long double meio = (static_cast<long double>(d) + vizinho) / 2;
    return std::fabs(x - meio) < std::fabs(x) * 0x1p-60L;
}

TEST(Exato, SeededSweepAgainstTheExtendedFormat) {
    std::mt19937_64 gerador(20261222);
    std::uniform_real_distribution<double> expoente(-30, 30);
    std::uniform_int_distribution<int> potencias(1, 60);
    int comparados = 0;
    for (int i = 0; i < 200000; ++i) {
        const double u = std::exp2(expoente(gerador));
        const long double ln = std::log(static_cast<long double>(u));
        if (!perto_do_meio(ln)) {
            ASSERT_EQ(exato::logaritmo(u), static_cast<double>(ln)) << std::hexfloat << u;
            ++comparados;
        }
        // A float base and a small exponent: the power is exact in long
        // double up to the square, and within a few of its ulps beyond.
        const double x = static_cast<float>(std::exp2(expoente(gerador) / 8));
        const int e = potencias(gerador);
        const long double p = std::pow(static_cast<long double>(x), static_cast<long double>(e));
        if (!perto_do_meio(p)) {
            ASSERT_EQ(exato::potencia(x, e), static_cast<double>(p))
                << std::hexfloat << x << "^" << std::dec << e;
        }
    }
    EXPECT_GT(comparados, 190000);
}

} // namespace
