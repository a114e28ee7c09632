// M/M/c measures: the worked values digit for digit, the float factorial,
// and the stable method against the birth-death chain summed.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "impressas.h"
#include "multiqueue/medidas.h"
#include "multiqueue_calcula.h"

namespace {

using namespace multiqueue;

// The six measures as multiqueue prints them, in the order of the tables;
// entries without a steady state print as such.
std::string medidas_impressas(float lambda, float mi, short c) {
    const Medidas m = calcula(lambda, mi, c);
    if (!m.estavel) {
        return "no steady state";
    }
    return impressas({m.rho, m.po, m.bigc, m.lq, m.wq, m.piq});
}

TEST(MultiqueueMeasures, WorkedValuesDigitForDigit) {
    const Linha<float> tabela[] = {
        // clang-format off
        //              rho      po       bigc     lq       wq       piq (clamped)
        {3, 2, 2,      "0.750000 0.142857 0.642857 1.928572 0.642857 1.860752"},
        {1, 3, 2,      "0.166667 0.714286 0.047619 0.009524 0.009524 0.000000"},
        {10, 3, 4,     "0.833333 0.021310 0.657722 3.288608 0.328861 0.941806"},
        {0.5f, 1, 1,   "0.500000 0.500000 0.500000 0.500000 1.000000 3.218876"},
        // Up to 34 servers the float factorial is finite and the textbook
        // formulas give the digits (a float of the exact value would print
        // 0.006879, 0.076577, 2.509105 and 0.775409).
        {22.4189529f, 1, 31,  "0.723192 0.000000 0.059025 0.154209 0.006878 0.000000"},
        {22.1845379f, 1, 32,  "0.693267 0.000000 0.033881 0.076578 0.003452 0.000000"},
        {28.8852863f, 1, 33,  "0.875312 0.000000 0.357423 2.509106 0.086865 0.309559"},
        {0.254364073f, 1, 34, "0.007481 0.775410 0.000000 0.000000 0.000000 0.000000"},
        // clang-format on
    };
    confere_tabela(tabela, medidas_impressas);
}

TEST(MultiqueueMeasures, WrongTextbookValuesGiveWayToTheExactOnes) {
    const Linha<float> tabela[] = {
        // clang-format off
        // rho = 0.9967: the textbook lq, wq and piq, 300.081726, 9.321045 and
        // 21.608982, lie 5.6e-6, 5.6e-6 and 5.8e-6 of their value from
        // 300.080054, 9.320993 and 21.608856
        {32.194f, 3.23f, 10, "0.996718 0.000001 0.988024 300.080048 9.320993 21.608856"},
        // clang-format on
    };
    confere_tabela(tabela, medidas_impressas);
}

TEST(MultiqueueMeasures, NegativeTenPercentTimeIsClampedToZero) {
    const float rho = find_rho(1, 3, 2);
    const float po = find_op(1, 3, 2, rho);
    const float bigc = find_bigc(1, 3, 2, rho, po);
    EXPECT_EQ(seis(find_piq(3, 2, rho, bigc)), "-0.148387");
    const Medidas m = calcula(1, 3, 2);
    ASSERT_TRUE(m.estavel);
    EXPECT_EQ(m.piq, 0.0);
}

TEST(MultiqueueMeasures, FactorialIsAChainOfFloatProducts) {
    EXPECT_EQ(fatorial(0), 1.0f);
    EXPECT_EQ(fatorial(-4), 1.0f);
    EXPECT_EQ(fatorial(13), 6227020800.0f);
    EXPECT_EQ(fatorial(15), 1307674279936.0f);
    EXPECT_NE(fatorial(15), static_cast<float>(1307674368000.0));
    EXPECT_TRUE(std::isfinite(fatorial(34)));
    EXPECT_TRUE(std::isinf(fatorial(35)));
    EXPECT_TRUE(std::isinf(fatorial(32767)));
}

TEST(MultiqueueMeasures, NoSteadyStateFromRhoOne) {
    for (const auto& e : {std::array<float, 3>{2, 1, 2}, std::array<float, 3>{3, 1, 2},
                          std::array<float, 3>{3e38f, 1e-38f, 1}}) {
        const Medidas m = calcula(e[0], e[1], static_cast<short>(e[2]));
        EXPECT_FALSE(m.estavel);
        EXPECT_GE(m.rho, 1.0);
    }
}

struct Exato {
    long double po, bigc, lq, wq, piq;
};

// The stationary distribution of the M/M/c chain: weights a^n / n! up to c,
// then a geometric tail in rho, summed from their logarithms until the tail
// is negligible.
Exato cadeia(long double lambda, long double mi, int c) {
    const long double a = lambda / mi, rho = a / c;
    const int ultimo = c + static_cast<int>(std::ceil(80 / -std::log(rho)));
    auto log_peso = [&](int n) {
        return n <= c ? n * std::log(a) - std::lgamma(static_cast<long double>(n) + 1)
                      : c * std::log(a) - std::lgamma(static_cast<long double>(c) + 1) +
                            (n - c) * std::log(rho);
    };
    long double maximo = log_peso(0);
    for (int n = 1; n <= ultimo; ++n) {
        maximo = std::max(maximo, log_peso(n));
    }
    long double soma = 0, espera = 0, fila = 0;
    for (int n = 0; n <= ultimo; ++n) {
        const long double p = std::exp(log_peso(n) - maximo);
        soma += p;
        if (n >= c) {
            espera += p;
            fila += (n - c) * p;
        }
    }
    Exato x;
    x.po = std::exp(log_peso(0) - maximo) / soma;
    x.bigc = espera / soma;
    x.lq = fila / soma;
    x.wq = x.lq / lambda;
    x.piq = std::max(0.0L, std::log(10 * x.bigc) / (c * mi - lambda));
    return x;
}

void perto(double obtido, long double exato, const char* nome, float lambda, float mi, short c) {
    ASSERT_TRUE(std::isfinite(obtido)) << nome;
    const long double folga = std::max(1e-12L, 4e-6L * std::fabs(exato));
    EXPECT_NEAR(obtido, static_cast<double>(exato), static_cast<double>(folga))
        << nome << " for lambda=" << lambda << " mi=" << mi << " c=" << c;
}

TEST(MultiqueueMeasures, StableMethodMatchesTheChain) {
    const struct {
        float lambda, mi;
        short c;
    } entradas[] = {
        {45, 1, 50},   {950, 1, 1000},  {30000, 1, 32767}, {32000, 1, 32767},
        {1, 1, 32767}, {0.001f, 1, 40}, {35, 1, 36},       {7, 0.25f, 35},
        {99, 1, 100},  {3, 2, 2},       {10, 3, 4},        {33, 1, 34},
    };
    for (const auto& e : entradas) {
        const Medidas m = calcula(e.lambda, e.mi, e.c);
        ASSERT_TRUE(m.estavel);
        const Exato x = cadeia(e.lambda, e.mi, e.c);
        perto(m.po, x.po, "po", e.lambda, e.mi, e.c);
        perto(m.bigc, x.bigc, "bigc", e.lambda, e.mi, e.c);
        perto(m.lq, x.lq, "lq", e.lambda, e.mi, e.c);
        perto(m.wq, x.wq, "wq", e.lambda, e.mi, e.c);
        // Printed right: within 1e-6 max(1, piq) once rounded to six decimals.
        EXPECT_NEAR(m.piq, static_cast<double>(x.piq), 1e-6 * std::max(1.0L, x.piq) + 5e-7)
            << "piq for " << e.lambda << ", " << e.mi << ", " << e.c;
    }
}

TEST(MultiqueueMeasures, StableMethodAgreesWithTheFormulasWhereBothApply) {
    for (short c : {1, 2, 5, 10, 20, 34}) {
        for (float carga : {0.05f, 0.5f, 0.9f, 0.99f}) {
            const float lambda = carga * c, mi = 1;
            const float rho = find_rho(lambda, mi, c);
            const float po = find_op(lambda, mi, c, rho);
            const float bigc = find_bigc(lambda, mi, c, rho, po);
            const long double bigb = find_bigb(lambda, mi, c);
            EXPECT_NEAR(find_op_exato(lambda, mi, c, bigb), po, 2e-6 * po) << c << ", " << carga;
            EXPECT_NEAR(find_bigc_exato(lambda, mi, c, bigb), bigc, 2e-6 * bigc)
                << c << ", " << carga;
        }
    }
}

TEST(MultiqueueMeasures, TenPercentTimeAtRatesNearTheBottomOfTheFloatRange) {
    // There c mi - lambda is some 1e-44, so piq = ln(10 bigc) / (c mi - lambda)
    // needs 10 bigc - 1 to far more digits than bigc itself carries.
    const float d = std::ldexp(1.0f, -149);
    const long double dl = std::ldexp(1.0L, -149);
    const struct {
        float lambda, mi;
        short c;
        long double esperado;
    } tabela[] = {
        // bigc = rho = 1/10 and, with two servers, bigc = 2 rho^2 / (1 + rho)
        // = 1/10 at rho = 1/4: no time at all.
        {d, 10 * d, 1, 0},
        {7 * d, 70 * d, 1, 0},
        {d, 2 * d, 2, 0},
        {1000 * d, 2000 * d, 2, 0},
        // Just above: bigc = 30/290 and bigc = 2 (0.255)^2 / 1.255.
        {3 * d, 29 * d, 1, std::log(30.0L / 29) / (26 * dl)},
        {51 * d, 100 * d, 2, std::log(20 * 0.255L * 0.255L / 1.255L) / (149 * dl)},
    };
    for (const auto& e : tabela) {
        const Medidas m = calcula(e.lambda, e.mi, e.c);
        ASSERT_TRUE(m.estavel);
        EXPECT_NEAR(m.piq, static_cast<double>(e.esperado), 1e-6 * static_cast<double>(e.esperado))
            << e.lambda << ", " << e.mi << ", " << e.c;
    }
}

TEST(MultiqueueMeasures, TinyTrafficGivesAnEmptySystem) {
    const Medidas cem = calcula(1e-30f, 1, 100);
    ASSERT_TRUE(cem.estavel);
    EXPECT_EQ(cem.po, 1.0f);
    EXPECT_EQ(cem.bigc, 0.0f);
    EXPECT_EQ(cem.piq, 0.0);
    const Medidas vinte = calcula(1e-30f, 1, 20);
    ASSERT_TRUE(vinte.estavel);
    EXPECT_EQ(vinte.po, 1.0f);
    EXPECT_EQ(seis(vinte.bigc), "0.000000");
}

} // namespace
