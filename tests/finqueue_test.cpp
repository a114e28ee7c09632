// M/M/1/K measures: the worked values digit for digit, the narrowing points,
// and the stable form against the birth-death chain summed.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "finqueue/medidas.h"
#include "finqueue_calcula.h"
#include "impressas.h"

namespace {

using finqueue::acha_l;
using finqueue::acha_p0;
using finqueue::acha_pk;
using finqueue::razao_finita;

// The nine measures as finqueue prints them, in the order of the tables.
std::string medidas_impressas(float lambda, float mi, short k) {
    const Medidas m = calcula(lambda, mi, k);
    return impressas({m.u, m.p0, m.pk, m.rho, m.lambda_a, m.l, m.lq, m.w, m.wq});
}

TEST(FinqueueMeasures, WorkedValuesDigitForDigit) {
    const Linha<float> tabela[] = {
        // clang-format off
        //            u        p0       pk       rho      lambda_a l         lq        w         wq
        {1, 2, 3,    "0.500000 0.533333 0.066667 0.466667 0.933333 0.733333 0.266667 0.785714 0.285714"},
        {3, 2, 5,    "1.500000 0.048120 0.365414 0.951880 1.903759 3.577444 2.625564 1.879147 1.379147"},
        {2, 2, 4,    "1.000000 0.200000 0.200000 0.800000 1.600000 2.000000 1.200000 1.250000 0.750000"},
        {2, 2, 3,    "1.000000 0.250000 0.250000 0.750000 1.500000 1.500000 0.750000 1.000000 0.500000"},
        {1, 3, 1,    "0.333333 0.750000 0.250000 0.250000 0.750000 0.250000 0.000000 0.333333 0.000000"},
        {1, 2, 1000, "0.500000 0.500000 0.000000 0.500000 1.000000 1.000000 0.500000 1.000000 0.500000"},
        {2, 1, 100,  "2.000000 0.000000 0.500000 1.000000 1.000000 99.000000 98.000000 99.000000 98.000000"},
        {7, 1, 9,    "7.000000 0.000000 0.857143 1.000000 1.000000 8.833334 7.833334 8.833335 7.833334"},
        // equal rates with K = 1
        {3, 3, 1,    "1.000000 0.500000 0.500000 0.500000 1.500000 0.500000 0.000000 0.333333 0.000000"},
        // clang-format on
    };
    confere_tabela(tabela, medidas_impressas);
}

TEST(FinqueueMeasures, NarrowedNumeratorAndDenominatorDecideTheLastDigit) {
    // n and d are stored as floats before their quotient: 8.833334, where
    // the quotient of the unnarrowed values would print 8.833333.
    EXPECT_EQ(seis(acha_l(7, 1, 9, 7)), "8.833334");
}

TEST(FinqueueMeasures, RatesOneUlpApartTakeTheGeneralFormulas) {
    const float mi = std::nextafter(1.0f, 2.0f);
    const Medidas m = calcula(1.0f, mi, 4);
    EXPECT_NE(m.u, 1.0f);
    EXPECT_EQ(seis(m.p0), "0.200000");
    EXPECT_EQ(seis(m.pk), "0.200000");
    EXPECT_EQ(seis(m.l), "2.000000");
}

TEST(FinqueueMeasures, SingleCapacityLeavesATinyNegativeQueue) {
    const Medidas m = calcula(1, 5, 1);
    EXPECT_LT(m.lq, 0.0f);
    EXPECT_NEAR(m.lq, -1.49e-8f, 0.01e-8f);
    EXPECT_EQ(seis(m.lq), "-0.000000");
    EXPECT_EQ(seis(m.wq), "-0.000000");
    EXPECT_EQ(seis(m.w), "0.200000");
}

TEST(FinqueueMeasures, TextbookDigitsStayWhereTheyAreRight) {
    // u = 1 - 2^-22, K = 3: l prints 1.500000 with the double power
    // function, and w keeps its textbook last digit, 2.000001, where the
    // model's 1.9999998 would print 2.000000: 1.2e-6 off, within 2e-6. The
    // textbook wq, 1.000001, is as far from the model's 0.9999998 but only
    // 1e-6 is allowed there, so the model's value prints.
    const Medidas m = calcula(0.99999976f, 1, 3);
    EXPECT_EQ(impressas({m.l, m.lq, m.w, m.wq}), "1.500000 0.750000 2.000001 1.000000");
}

TEST(FinqueueMeasures, TextbookDigitsComeFromTheNearestPowers) {
    // u one float step from 1 and a large capacity: the numerator of l
    // cancels down to the last bit of u^K, so a power one bit off the
    // nearest double moves the printed digits, though both stay within
    // 1e-6 |exact| of the model's value. The nearest powers here are (1 + 2^-23)^24991 =
    // 0x1.00c38885eeb21p+0 and (1 - 2^-24)^22089 = 0x1.ff538b118674dp-1,
    // where a C library's pow may give ...b22 and ...74e.
    const Linha<float> tabela[] = {
        // clang-format off
        {0x1.000002p+0f, 1, 24990, "1.000000 0.000040 0.000040 0.999960 0.999960 12501.195312 12500.195312 12501.694336 12500.694336"},
        {0x1.fffffep-1f, 1, 22089, "1.000000 0.000045 0.000045 0.999955 0.999955 11042.079102 11041.079102 11042.579102 11041.579102"},
        // clang-format on
    };
    confere_tabela(tabela, medidas_impressas);
}

TEST(FinqueueMeasures, WrongTextbookValuesGiveWayToTheModels) {
    const Linha<float> tabela[] = {
        // clang-format off
        // 1 - pk from the stored pk: utilisation and lambda_a above 1
        {1e5f, 1, 2,         "100000.000000 0.000000 0.999990 1.000000 1.000000 1.999990 0.999990 1.999990 0.999990"},
        {3.3e7f, 1, 3,       "33000000.000000 0.000000 1.000000 1.000000 1.000000 3.000000 2.000000 3.000000 2.000000"},
        {33554432, 1, 1,     "33554432.000000 0.000000 1.000000 1.000000 1.000000 1.000000 0.000000 1.000000 0.000000"},
        // u within 6e-8 of 1: the numerator of l cancels
        {0.99999994f, 1, 117, "1.000000 0.008475 0.008475 0.991525 0.991525 58.499931 57.508404 58.999932 57.999932"},
        // low traffic: lq over a small lambda_a; with K = 1 the queue is empty
        {1e-4f, 1, 2,        "0.000100 0.999900 0.000000 0.000100 0.000100 0.000100 -0.000000 1.000100 0.000100"},
        {1e-6f, 1, 1,        "0.000001 0.999999 0.000001 0.000001 0.000001 0.000001 -0.000000 1.000000 0.000000"},
        // a classroom entry, u = 0.9962: the numerator of l cancels and the
        // textbook l, 241.387100, is 5.5e-6 |l| off the model's 241.385766
        {13.25f, 13.3f, 1000, "0.996241 0.003848 0.000089 0.996152 13.248820 241.385773 240.389618 18.219416 18.144228"},
        // lambda_a rounded just past mi: the textbook 2.000001
        {50, 2, 5,           "25.000000 0.000000 0.960000 1.000000 2.000000 4.958333 3.958333 2.479165 1.979166"},
        // u > 1 with the largest capacity: the textbook powers overflow
        {2, 1, 32767,        "2.000000 0.000000 0.500000 1.000000 1.000000 32766.000000 32765.000000 32766.000000 32765.000000"},
        // clang-format on
    };
    confere_tabela(tabela, medidas_impressas);
}

TEST(FinqueueMeasures, TimesBeyondTheFloatRangeAreHeldAsDoubles) {
    // Equal tiny rates: w = (K + 1) / (2 lambda), wq = (K - 1) / (2 lambda).
    const Medidas m = calcula(1e-38f, 1e-38f, 100);
    EXPECT_EQ(impressas({m.p0, m.rho, m.l, m.lq}), "0.009901 0.990099 50.000000 49.009899");
    const double lambda = 1e-38f;
    EXPECT_NEAR(m.w / (101 / (2 * lambda)), 1, 1e-9);
    EXPECT_NEAR(m.wq / (99 / (2 * lambda)), 1, 1e-9);
    // The chain at 1e-39 and 2e-39 (subnormal floats), K = 10.
    const Medidas n = calcula(1e-39f, 2e-39f, 10);
    EXPECT_NEAR(n.w / 9.951122e38, 1, 1e-6);
    EXPECT_NEAR(n.wq / 4.951123e38, 1, 1e-6);
}

TEST(FinqueueMeasures, EqualRatesUseTheClosedValues) {
    EXPECT_EQ(acha_p0(2, 2, 3, 1), 0.25f);
    EXPECT_EQ(acha_pk(2, 2, 3, 1), 0.25f);
    EXPECT_EQ(acha_l(2, 2, 3, 1), 1.5f);
    // K = 32767: K + 1 must not wrap.
    EXPECT_FLOAT_EQ(acha_p0(1, 1, 32767, 1), 1.0f / 32768);
    EXPECT_EQ(acha_l(1, 1, 32767, 1), 16383.5f);
}

TEST(FinqueueMeasures, QuotientOutsideTheFloatRangeIsRefused) {
    EXPECT_TRUE(razao_finita(1, 2));
    EXPECT_TRUE(razao_finita(3e38f, 1));
    EXPECT_FALSE(razao_finita(1e30f, 1e-30f));
    EXPECT_FALSE(razao_finita(3e38f, 0.5f));
}

// The stationary distribution of the M/M/1/K birth-death chain, summed in
// long double from weights scaled so that the largest is 1.
Medidas cadeia(long double lambda, long double mi, int k) {
    const long double u = lambda / mi;
    std::vector<long double> peso(static_cast<size_t>(k) + 1);
    if (u <= 1) {
        peso[0] = 1;
        for (int n = 1; n <= k; ++n) {
            peso[n] = peso[n - 1] * u;
        }
    } else {
        peso[k] = 1;
        for (int n = k - 1; n >= 0; --n) {
            peso[n] = peso[n + 1] / u;
        }
    }
    long double soma = 0, abaixo_de_k = 0, numero = 0;
    for (int n = 0; n <= k; ++n) {
        soma += peso[n];
        numero += n * peso[n];
        if (n < k) {
            abaixo_de_k += peso[n];
        }
    }
    const long double p0 = peso[0] / soma, pk = peso[k] / soma, aceito = abaixo_de_k / soma;
    const long double l = numero / soma, lq = l - (1 - p0), lambda_a = aceito * lambda;
    return Medidas{static_cast<float>(u),
                   static_cast<float>(p0),
                   static_cast<float>(pk),
                   static_cast<float>(aceito * u),
                   static_cast<float>(lambda_a),
                   static_cast<float>(l),
                   static_cast<float>(lq),
                   static_cast<float>(l / lambda_a),
                   static_cast<float>(lq / lambda_a)};
}

// Right to the printed digits: within a unit of the sixth decimal, or a few
// units in the last place of a float where six decimals exceed its precision.
void perto(double obtido, double exato, const char* nome, float lambda, float mi, short k) {
    ASSERT_TRUE(std::isfinite(obtido)) << nome;
    const double folga = std::max(1e-6, 4 * std::abs(exato) * 1.2e-7);
    EXPECT_NEAR(obtido, exato, folga)
        << nome << " for lambda=" << lambda << " mi=" << mi << " k=" << k;
}

struct Entrada {
    float lambda, mi;
    short k;
};

TEST(FinqueueMeasures, TextbookDigitsOnTheEdgeOfTheRuleStand) {
    // Heavy traffic: the textbook utilisation prints 0.999999, exactly 10^-6
    // from the exact 1 - 1.95e-52 (which the extended format holds as 1): on
    // the edge of the rule, so the textbook digits stand.
    const Entrada entradas[] = {{74.00f, 0.9f, 27}, {46.5f, 1.16f, 35}, {83.9f, 3.30f, 44}};
    for (const auto& e : entradas) {
        EXPECT_EQ(seis(calcula(e.lambda, e.mi, e.k).rho), "0.999999")
            << e.lambda << " " << e.mi << " " << e.k;
    }
}

TEST(FinqueueMeasures, StableFormMatchesTheChainWhereTheFormulasOverflow) {
    const Entrada entradas[] = {
        {2, 1, 200},       {2, 1, 32767},    {1e8f, 1, 5},  {1e8f, 1, 32767},
        {1.25f, 1, 32767}, {3e38f, 1, 1},    {1e20f, 2, 3}, {1.0078125f, 1, 32767},
        {5, 4, 2000},      {33554432, 1, 1}, // u = 2^25
    };
    for (const auto& e : entradas) {
        const Medidas m = calcula(e.lambda, e.mi, e.k);
        const Medidas x = cadeia(e.lambda, e.mi, e.k);
        perto(m.p0, x.p0, "p0", e.lambda, e.mi, e.k);
        perto(m.pk, x.pk, "pk", e.lambda, e.mi, e.k);
        perto(m.rho, x.rho, "rho", e.lambda, e.mi, e.k);
        perto(m.lambda_a, x.lambda_a, "lambda_a", e.lambda, e.mi, e.k);
        perto(m.l, x.l, "l", e.lambda, e.mi, e.k);
        perto(m.lq, x.lq, "lq", e.lambda, e.mi, e.k);
        perto(m.w, x.w, "w", e.lambda, e.mi, e.k);
        perto(m.wq, x.wq, "wq", e.lambda, e.mi, e.k);
    }
}

TEST(FinqueueMeasures, FormulasAgreeWithTheChainInsideTheirRange) {
    const Entrada entradas[] = {{1, 2, 3},   {3, 2, 5},     {0.5f, 4, 50},
                                {2, 1, 100}, {1, 2, 32767}, {9, 10, 400}};
    for (const auto& e : entradas) {
        const Medidas m = calcula(e.lambda, e.mi, e.k);
        const Medidas x = cadeia(e.lambda, e.mi, e.k);
        perto(m.p0, x.p0, "p0", e.lambda, e.mi, e.k);
        perto(m.rho, x.rho, "rho", e.lambda, e.mi, e.k);
        perto(m.l, x.l, "l", e.lambda, e.mi, e.k);
        perto(m.w, x.w, "w", e.lambda, e.mi, e.k);
    }
}

} // namespace
