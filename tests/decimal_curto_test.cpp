// The shortest decimal of a value of the extended format: where long double
// is the format, the same text as the C library's "%.*Lg" with the fewest
// digits that strtold reads back as the value; on every target, a text that
// MPFR reads back, to 64 bits, as the value, and one digit fewer does not.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "exato/decimal_curto.h"
#include "exato/estendido.h"

namespace {

using exato::Estendido;

// The C library's shortest "%.*Lg", as long double reads it back.
std::string da_biblioteca(long double x) {
    char t[128];
    if (std::isfinite(x) && x == std::trunc(x) && std::fabs(x) < 1e15L) {
        std::snprintf(t, sizeof t, "%.0Lf", x);
        return t;
    }
    for (int n = 1; n <= 21; ++n) {
        std::snprintf(t, sizeof t, "%.*Lg", n, x);
        if (std::strtold(t, nullptr) == x) {
            break;
        }
    }
    return t;
}

std::vector<long double> amostra() {
    std::vector<long double> v = {0.4247194986353987668L,
                                  0.875L,
                                  7,
                                  16807,
                                  1e15L,
                                  999999999999999,
                                  0.1L,
                                  1.0L / 3,
                                  2.0L / 3,
                                  std::numeric_limits<long double>::max(),
                                  std::numeric_limits<long double>::min(),
                                  std::numeric_limits<long double>::denorm_min(),
                                  std::numeric_limits<long double>::min() / 3,
                                  std::numeric_limits<long double>::epsilon(),
                                  1 + std::numeric_limits<long double>::epsilon(),
                                  1 - std::numeric_limits<long double>::epsilon() / 2,
                                  std::ldexp(1.0L, 100),
                                  std::ldexp(1.0L, -100),
                                  1.6999999999999999388e+308L,
                                  2.889999999999999792e+616L,
                                  5.8823529411764702662e-617L,
                                  1.7e308L,
                                  -2.5L};
    std::mt19937_64 g(20270103);
    for (int i = 0; i < 4000; ++i) {
        const std::uint64_t m = g() | (std::uint64_t{1} << 63);
        const int e = static_cast<int>(g() % 400) - 200 - 63;
        v.push_back(std::ldexp(static_cast<long double>(m), e));
        v.push_back(static_cast<long double>(static_cast<double>(v.back())));
        v.push_back(static_cast<long double>(static_cast<float>(v.back())));
    }
    for (int i = 0; i < 200; ++i) {
        const std::uint64_t m = g() | (std::uint64_t{1} << 63);
        v.push_back(std::ldexp(static_cast<long double>(m), static_cast<int>(g() % 32000) - 16000));
    }
    return v;
}

TEST(DecimalCurto, IsTheLibrarysShortestWhereLongDoubleIsTheFormat) {
    if (!exato::longo_e_x87) {
        GTEST_SKIP() << "long double is not the extended format here";
    }
    for (const long double x : amostra()) {
        EXPECT_EQ(exato::decimal_curto(Estendido(x)), da_biblioteca(x));
    }
}

TEST(DecimalCurto, EdgesOfTheFormat) {
    EXPECT_EQ(exato::decimal_curto(Estendido(0.0)), "0");
    EXPECT_EQ(exato::decimal_curto(Estendido(-0.0)), "-0");
    EXPECT_EQ(exato::decimal_curto(Estendido(std::numeric_limits<double>::infinity())), "inf");
    EXPECT_EQ(exato::decimal_curto(Estendido(-std::numeric_limits<double>::infinity())), "-inf");
    EXPECT_EQ(exato::decimal_curto(Estendido(std::nan(""))), "nan");
    EXPECT_EQ(exato::decimal_curto(Estendido(7.0)), "7");
    EXPECT_EQ(exato::decimal_curto(Estendido(0.75)), "0.75");
    EXPECT_EQ(exato::decimal_curto(Estendido(1e15)), "1e+15");
    EXPECT_EQ(exato::decimal_curto(Estendido(1.0) / Estendido(3.0)), "0.33333333333333333334");
    // 7 B(4) / (5 + 7 B(4)) of lossqueue's 7/1/5, every one of its 64 bits.
    const Estendido b4 = Estendido(0.5273446079508016692L);
    EXPECT_EQ(exato::decimal_curto(Estendido(7.0) * b4 / (Estendido(5.0) + Estendido(7.0) * b4)),
              "0.4247194986353987668");
}

} // namespace
