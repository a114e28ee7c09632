// The Erlang numerics: Erlang B and its complement against the sum of the
// terms a^i / i!, and the log-sum.
#include <cmath>

#include <gtest/gtest.h>

#include "erlang/erlang.h"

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

} // namespace
