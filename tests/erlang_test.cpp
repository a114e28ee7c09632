// The shared numerics: Erlang B and its complement against the sum of the
// terms a^i / i!, the log-sum, and the check of a printed measure.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "erlang.h"

namespace {

// The terms a^i / i! for i = 0..c, summed directly; fine for small counts.
// The log-sum, taken from three large terms, is good to some units of the
// last place of the largest.
struct Soma {
    long double total, ultimo;
};

Soma soma(long double a, int c) {
    Soma s{1, 1};
    for (int i = 1; i <= c; ++i) {
        s.ultimo = s.ultimo * a / i;
        s.total += s.ultimo;
    }
    return s;
}

TEST(Erlang, RecursionAgainstTheDirectSum) {
    for (int c : {0, 1, 2, 5, 10, 40, 150}) {
        for (long double a : {1e-3L, 0.5L, 1.0L, 7.0L, 10.0L, 99.5L, 1e4L}) {
            const Soma s = soma(a, c);
            const long double b = s.ultimo / s.total;
            EXPECT_NEAR(static_cast<double>(erlang::erlang_b(a, c) / b), 1.0, 1e-15)
                << a << ", " << c;
            const long double livre = (s.total - s.ultimo) / s.total;
            if (c == 0) {
                EXPECT_EQ(erlang::erlang_b_livre(a, c), 0.0L);
            } else {
                EXPECT_NEAR(static_cast<double>(erlang::erlang_b_livre(a, c) / livre), 1.0, 1e-15)
                    << a << ", " << c;
            }
            EXPECT_NEAR(static_cast<double>(erlang::log_soma(a, c, erlang::erlang_b(a, c))),
                        static_cast<double>(std::log(s.total)),
                        static_cast<double>(
                            1e-18L * (c * std::fabs(std::log(a)) + std::lgamma(c + 1.0L) + 1)))
                << a << ", " << c;
        }
    }
    EXPECT_NEAR(static_cast<double>(erlang::erlang_b(10, 10)), 0.2145823, 1e-7);
}

TEST(Erlang, ComplementWithoutCancellation) {
    // 1 - B = 1 / (1 + a) for one server: 1e-30 here, where 1 - erlang_b
    // leaves nothing.
    EXPECT_NEAR(static_cast<double>(erlang::erlang_b_livre(1e30L, 1) / 1e-30L), 1.0, 1e-15);
    EXPECT_EQ(1 - erlang::erlang_b(1e30L, 1), 0.0L);
    // Two servers: 1 - B = (1 + a) / (1 + a + a^2 / 2).
    const long double a = 1e12L;
    EXPECT_NEAR(static_cast<double>(erlang::erlang_b_livre(a, 2) / ((1 + a) / (1 + a + a * a / 2))),
                1.0, 1e-15);
}

TEST(Erlang, LogSumBelowTheNormalRangeOfB) {
    // B(32767) for a = 0.5 is far below the long double range: S = e^a.
    const int c = 32767;
    const long double b = erlang::erlang_b(0.5L, c);
    EXPECT_FALSE(std::isnormal(b));
    EXPECT_EQ(erlang::log_soma(0.5L, c, b), 0.5L);
    // Tiny traffic: the logarithm of a sum just above 1 is never negative.
    for (int servidores : {1, 3, 200, 1000}) {
        const long double x = 1e-20L;
        EXPECT_GE(erlang::log_soma(x, servidores, erlang::erlang_b(x, servidores)), 0.0L);
    }
    EXPECT_EQ(erlang::log_soma(3, 0, 1), 0.0L);
}

TEST(Erlang, CheckReadsThePrintedValue) {
    const struct {
        long double valor, exato;
        bool certo;
    } tabela[] = {
        {0.0500004L, 0.05L, true},       // prints 0.050000
        {0.050002L, 0.05L, false},       // 2e-6 off
        {0.500002L, 0.5L, false},        // below 1 the sixth decimal counts
        {1.0000016L, 1.0L, false},       // prints 1.000002
        {8.833335L, 8.8333336L, true},   // 1.4e-6 off, within 1e-6 |exact|
        {241.3871L, 241.385766L, false}, // 5.5e-6 |exact| off
        {1e6L + 0.9L, 1e6L, true},
        {1e6L + 1.1L, 1e6L, false},
        {0.0000014L, 0.0000023L, false}, // 0.9e-6 off, but prints 0.000001
        {0.0000016L, 0.0000023L, true},  // prints 0.000002
        {-0.0000004L, 0, true},          // prints -0.000000
        {1e40L * (1 + 9e-7L), 1e40L, true},
        {1e40L * (1 + 1.1e-6L), 1e40L, false},
        {std::numeric_limits<long double>::infinity(), 1e300L, false},
        {std::numeric_limits<long double>::quiet_NaN(), 0, false},
    };
    for (const auto& linha : tabela) {
        EXPECT_EQ(erlang::confere(linha.valor, linha.exato), linha.certo)
            << static_cast<double>(linha.valor) << " for " << static_cast<double>(linha.exato);
    }
}

TEST(Erlang, ATextbookValueOnItsBoundIsKept) {
    // Both print 0.500000 and 1.000000: the textbook value stands, also
    // exactly on the lower or the upper bound.
    EXPECT_EQ(erlang::escolhe(0.5L, 0.5000001L, 0.5L, 1), 0.5L);
    EXPECT_EQ(erlang::escolhe(1, 0.9999999L, 0, 1), 1.0L);
    // Beyond a bound, the exact value.
    EXPECT_EQ(erlang::escolhe(1.0000001L, 0.9999999L, 0, 1), 0.9999999L);
    EXPECT_EQ(erlang::escolhe(0.4999999L, 0.5000001L, 0.5L, 1), 0.5000001L);
}

} // namespace
