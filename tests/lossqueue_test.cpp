// M/M/c/c measures: the worked values digit for digit, the float rounding of
// n, and the stable method against the birth-death chain summed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "impressas.h"
#include "lossqueue/medidas.h"
#include "lossqueue_calcula.h"

namespace {

using namespace lossqueue;

// The seven shown measures as lossqueue prints them, in the order of the
// tables.
std::string medidas_impressas(double lambda, double mi, short c) {
    const Medidas m = calcula(lambda, mi, c);
    return impressas(
        {static_cast<double>(m.u), m.rho, m.p0, m.bigb, m.lambda_a, m.l, static_cast<double>(m.w)});
}

TEST(LossqueueMeasures, WorkedValuesDigitForDigit) {
    const Linha<double> tabela[] = {
        // clang-format off
        //                 u          rho      p0       bigb     lambda_a   l          w
        {2, 1, 3,        "2.000000 0.526316 0.157895 0.210526 1.578947 1.578947 1.000000"},
        {1, 1, 1,        "1.000000 0.500000 0.500000 0.500000 0.500000 0.500000 1.000000"},
        {10, 1, 10,      "10.000000 0.785418 0.000078 0.214582 7.854177 7.854177 1.000000"},
        // p0 = 1 / (1 + 7 + 49/2 + 343/6 + 2401/24 + 16807/120)
        {7, 1, 5,        "7.000000 0.805393 0.003032 0.424720 4.026963 4.026963 1.000000"},
        // p0 = 1 / (1 + 14/3)
        {14, 3, 1,       "4.666667 0.823530 0.176471 0.823529 2.470589 0.823530 0.333333"},
        {0.001, 1, 5,    "0.001000 0.000200 0.999000 0.000000 0.001000 0.001000 1.000000"},
        {0.5, 1, 30,     "0.500000 0.016667 0.606531 0.000000 0.500000 0.500000 1.000000"},
        {100, 1, 170,    "100.000000 0.588235 0.000000 0.000000 100.000000 100.000000 1.000000"},
        // clang-format on
    };
    confere_tabela(tabela, medidas_impressas);
}

TEST(LossqueueMeasures, WrongFormulaValuesGiveWayToTheExactOnes) {
    const Linha<double> tabela[] = {
        // clang-format off
        // u/c = 63: the float n leaves rho 0.994712, lambda_a 0.298414 and
        // l 2.984136, where the model has 0.994710, 0.298413 and 2.984129
        {19, 0.1, 3,     "190.000000 0.994710 0.000001 0.984294 0.298413 2.984129 10.000000"},
        // clang-format on
    };
    confere_tabela(tabela, medidas_impressas);
}

TEST(LossqueueMeasures, SinglePrecisionOfNShowsInTheLastDigit) {
    const Medidas m = calcula(7, 1, 5);
    // The same quotient without the float rounding of n prints otherwise.
    const double sem_float = std::pow(7.0, 5) / 120 / m.s;
    EXPECT_EQ(seis(sem_float), "0.424719");
    EXPECT_EQ(seis(m.bigb), "0.424720");
    EXPECT_EQ(m.n, static_cast<float>(std::pow(7.0L, 5) / 120));
    // With one server n is u rounded to float, and s = 1 + u.
    const Medidas um = calcula(14, 3, 1);
    EXPECT_EQ(um.n, static_cast<float>(14.0 / 3));
    EXPECT_EQ(um.s, 1 + 14.0 / 3);
}

TEST(LossqueueMeasures, SubnormalNAndPowersBeyondTheDoubleRange) {
    EXPECT_EQ(std::fpclassify(calcula(0.5, 1, 30).n), FP_SUBNORMAL);
    const Medidas m = calcula(100, 1, 170);
    EXPECT_TRUE(std::isfinite(m.n));
    EXPECT_NEAR(m.n, 1.38e33f, 0.01e33f);
}

TEST(LossqueueMeasures, FactorialAndSum) {
    EXPECT_EQ(fatorial(0), 1.0);
    EXPECT_EQ(fatorial(-3), 1.0);
    EXPECT_EQ(fatorial(5), 120.0);
    EXPECT_NEAR(fatorial(170) / 7.257415615307994e306, 1.0, 1e-14);
    EXPECT_TRUE(std::isinf(fatorial(171)));
    EXPECT_EQ(acha_s(0, 3.5), 1.0);
    EXPECT_EQ(acha_s(0, 1e300), 1.0);
    EXPECT_DOUBLE_EQ(acha_s(3, 2), 19.0 / 3);
    EXPECT_EQ(acha_s(-1, 2), 0.0);
}

TEST(LossqueueMeasures, TrafficAndTimeBeyondTheDoubleRangeAreHeldWider) {
    // u = 1e310 and w = 1e10: all servers busy, one customer at a time inside.
    const Medidas m = calcula(1e300, 1e-10, 1);
    EXPECT_NEAR(static_cast<double>(m.u / 1e310L), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(m.w), 1e10, 1e-5);
    EXPECT_EQ(seis(m.bigb), "1.000000");
    EXPECT_EQ(seis(m.l), "1.000000");
    EXPECT_EQ(seis(m.rho), "1.000000");
    // w = 1 / mi beyond the double range for a subnormal service rate.
    const Medidas lento = calcula(1, 5e-324, 2);
    EXPECT_NEAR(static_cast<double>(lento.w / (1 / 4.9406564584124654e-324L)), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(lento.u / (1 / 4.9406564584124654e-324L)), 1.0, 1e-15);
}

struct Exato {
    long double p0, bigb, lambda_a, l, w, rho;
};

// The stationary distribution of the M/M/c/c chain, weights u^n / n! for
// n = 0..c, summed from their logarithms.
Exato cadeia(long double lambda, long double mi, int c) {
    const long double u = lambda / mi;
    auto log_peso = [&](int n) {
        return n * std::log(u) - std::lgamma(static_cast<long double>(n) + 1);
    };
    long double maximo = log_peso(0);
    for (int n = 1; n <= c; ++n) {
        maximo = std::max(maximo, log_peso(n));
    }
    long double soma = 0, numero = 0;
    for (int n = 0; n <= c; ++n) {
        const long double p = std::exp(log_peso(n) - maximo);
        soma += p;
        numero += n * p;
    }
    Exato x;
    x.p0 = std::exp(log_peso(0) - maximo) / soma;
    x.bigb = std::exp(log_peso(c) - maximo) / soma;
    x.l = numero / soma;
    x.lambda_a = x.l * mi;
    x.w = x.l / x.lambda_a;
    x.rho = x.l / c;
    return x;
}

void perto(long double obtido, long double exato, const char* nome, double lambda, double mi,
           short c) {
    ASSERT_TRUE(std::isfinite(obtido)) << nome;
    const long double folga = std::max(1e-300L, 1e-9L * std::fabs(exato));
    EXPECT_NEAR(obtido, static_cast<double>(exato), static_cast<double>(folga))
        << nome << " for lambda=" << lambda << " mi=" << mi << " c=" << c;
}

TEST(LossqueueMeasures, StableMethodMatchesTheChain) {
    const struct {
        double lambda, mi;
        short c;
    } entradas[] = {
        {150, 1, 171}, {950, 1, 1000}, {30000, 1, 32767}, {1, 1, 32767},   {1000, 1, 20},
        {100, 1, 70},  {1e8, 1, 5},    {1e9, 2, 1},       {0.001, 1, 300}, {40000, 1, 32767},
    };
    for (const auto& e : entradas) {
        const Exato x = cadeia(e.lambda, e.mi, e.c);
        const long double livre = acha_livre_exato(e.lambda, e.mi, e.c);
        perto(acha_p0_exato(e.lambda, e.mi, e.c, acha_bigb_exato(e.lambda, e.mi, e.c)), x.p0, "p0",
              e.lambda, e.mi, e.c);
        perto(acha_bigb_exato(e.lambda, e.mi, e.c), x.bigb, "bigb", e.lambda, e.mi, e.c);
        perto(acha_lambda_a_exato(e.lambda, e.mi, e.c, livre), x.lambda_a, "lambda_a", e.lambda,
              e.mi, e.c);
        perto(acha_l_exato(e.lambda, e.mi, e.c, livre), x.l, "l", e.lambda, e.mi, e.c);
        perto(acha_w_exato(e.mi), x.w, "w", e.lambda, e.mi, e.c);
        perto(acha_rho_exato(e.lambda, e.mi, e.c, livre), x.rho, "rho", e.lambda, e.mi, e.c);
        // The run shows them too where the float rounding of n would leave
        // too few digits: l is right to 1e-6 max(1, l) once rounded to six
        // decimals.
        const Medidas m = calcula(e.lambda, e.mi, e.c);
        EXPECT_LE(std::fabs(m.l - x.l), 1e-6L * std::max(1.0L, x.l) + 5e-7L)
            << e.lambda << ", " << e.c;
    }
}

TEST(LossqueueMeasures, HugeTrafficKeepsLambdaAPositive) {
    // Here the float rounding of n would make bigb 1 or more.
    for (const double u : {3e7, 1e12, 1e300}) {
        const Medidas m = calcula(u, 1, 1);
        EXPECT_GT(m.lambda_a, 0);
        EXPECT_NEAR(m.lambda_a, 1.0, 1e-6) << u;
        EXPECT_EQ(seis(m.w), "1.000000") << u;
        EXPECT_EQ(seis(m.bigb), "1.000000") << u;
    }
}

TEST(LossqueueMeasures, StableMethodAgreesWithTheFormulasWhereBothApply) {
    for (short c : {1, 2, 5, 10, 50, 170}) {
        for (double carga : {0.01, 0.5, 1.0, 2.0}) {
            const double lambda = carga * c;
            const Medidas m = calcula(lambda, 1, c);
            const long double livre = acha_livre_exato(lambda, 1, c);
            const double p0 =
                static_cast<double>(acha_p0_exato(lambda, 1, c, acha_bigb_exato(lambda, 1, c)));
            const double bigb = static_cast<double>(acha_bigb_exato(lambda, 1, c));
            const double l = static_cast<double>(acha_l_exato(lambda, 1, c, livre));
            const double w = static_cast<double>(acha_w_exato(1));
            // bigb carries the float rounding of n, seven digits or so.
            EXPECT_NEAR(bigb, m.bigb, 1e-7 * m.bigb + 1e-38) << c << ", " << carga;
            EXPECT_NEAR(p0, m.p0, 1e-12 * m.p0) << c << ", " << carga;
            EXPECT_NEAR(l, m.l, 1e-7 * m.l) << c << ", " << carga;
            EXPECT_NEAR(w, m.w, 1e-12) << c << ", " << carga;
        }
    }
}

} // namespace
