// The M/M/1/K distribution of the study panel against the birth-death chain
// solved from its balance equations, and against the measures finqueue
// prints: p_n summing to 1, sum n p_n the printed l, p_k the printed pk,
// Little's law for the printed w, and the curve of l and w over lambda.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "distribuicao.h"
#include "finqueue/distribuicao.h"
#include "finqueue_calcula.h"
#include "impressas.h"
#include "precisao.h"

namespace {

using finqueue::bloqueio;
using finqueue::curva_lambda;
using finqueue::probabilidades;

// The chain solved directly: lambda p_(n-1) = mi p_n for n = 1..k, each
// weight from its neighbour in long double, starting with 1 at the more
// likely end so that none overflows, then divided by their sum.
std::vector<long double> cadeia(float lambda, float mi, short k) {
    const long double la = lambda, m = mi;
    std::vector<long double> peso(static_cast<std::size_t>(k) + 1);
    if (la <= m) {
        peso[0] = 1;
        for (int n = 1; n <= k; ++n) {
            peso[n] = peso[n - 1] * la / m;
        }
    } else {
        peso[k] = 1;
        for (int n = k; n >= 1; --n) {
            peso[n - 1] = peso[n] * m / la;
        }
    }
    const long double total = soma_compensada(peso);
    for (auto& p : peso) {
        p /= total;
    }
    return peso;
}

struct Entrada {
    float lambda, mi;
    short k;
};

std::string nome(const Entrada& e) {
    std::ostringstream texto;
    texto.precision(9);
    texto << "lambda=" << e.lambda << " mi=" << e.mi << " k=" << e.k;
    return texto.str();
}

const float menor = std::numeric_limits<float>::denorm_min();

// The known exercise, K = 1, K = 32767, equal rates, traffic next to 1 either
// side, low and high traffic, tiny and subnormal rates; and a K past the
// first run of products from exp, where p_K taken from exp alone lay a unit
// of its last place from the last value of the distribution.
const Entrada entradas[] = {
    {7, 1, 9},
    {1, 2, 3},
    {3, 2, 5},
    {2, 2, 4},
    {1, 3, 1},
    {1, 5, 1},
    {1e30f, 1, 1},
    {1, 2, 32767},
    {2, 1, 32767},
    {1, 1, 32767},
    {0.99999994f, 1, 32767},
    {1, 0.99999994f, 32767},
    {1, 1.00000012f, 4},
    {13.25f, 13.3f, 1000},
    {1e-6f, 1, 5},
    {3e38f, 1, 7},
    {3e38f, 1, 32767},
    {1e-38f, 1e-38f, 100},
    {menor, 2 * menor, 32767},
    {menor, 1e-20f, 5},
    {62.596184f, 62.6f, 187},
};

TEST(FinqueueDistribution, TheChainSolvedDirectly) {
    for (const auto& e : entradas) {
        const std::vector<double> p = probabilidades(e.lambda, e.mi, e.k);
        EXPECT_TRUE(perto_de(p, cadeia(e.lambda, e.mi, e.k), 2e-14L)) << nome(e);
        EXPECT_NEAR(static_cast<double>(soma_compensada(p) - 1), 0, 2.5e-16) << nome(e);
        EXPECT_EQ(bloqueio(e.lambda, e.mi, e.k), p.back()) << nome(e);
    }
}

TEST(FinqueueDistribution, MeansOfTheDistributionAreThePrintedMeasures) {
    for (const auto& e : entradas) {
        const std::vector<double> p = probabilidades(e.lambda, e.mi, e.k);
        const Medidas m = calcula(e.lambda, e.mi, e.k);
        const long double l = soma_compensada(p, [](std::size_t n) { return n; });
        const long double lq =
            soma_compensada(p, [](std::size_t n) { return n == 0 ? 0.0L : n - 1.0L; });
        // Little's law with the rate of the arrivals that enter, those that
        // find fewer than k.
        std::vector<double> abaixo(p.begin(), p.end() - 1);
        const long double lambda_a = e.lambda * soma_compensada(abaixo);
        EXPECT_TRUE(todas({certo("p0", m.p0, p.front()), certo("pk", m.pk, p.back()),
                           certo("lambda_a", m.lambda_a, lambda_a), certo("l", m.l, l),
                           certo("lq", m.lq, lq), certo("w", m.w, l / lambda_a),
                           certo("wq", m.wq, lq / lambda_a)},
                          nome(e)));
    }
}

TEST(FinqueueDistribution, SevenOneNineAsFractions) {
    // u = 7, K = 9: p_n = 7^n / (1 + 7 + ... + 7^9) = 7^n / 47079208, each
    // the double nearest to the fraction of two integers.
    const std::vector<double> p = probabilidades(7, 1, 9);
    ASSERT_EQ(p.size(), 10u);
    long double potencia = 1;
    for (int n = 0; n <= 9; ++n, potencia *= 7) {
        EXPECT_EQ(p[n], static_cast<double>(potencia / 47079208.0L)) << n;
    }
    EXPECT_EQ(seis(p.back()), "0.857143");
}

TEST(FinqueueDistribution, SingleCapacityAndEqualRates) {
    // K = 1: p_0 = mi / (lambda + mi), p_1 = lambda / (lambda + mi).
    const struct {
        float lambda, mi;
    } taxas[] = {{1, 3}, {5, 1}, {1e30f, 1}, {1, 1e30f}, {menor, 1}, {1e-20f, 3e-20f}};
    for (const auto& t : taxas) {
        const long double total = static_cast<long double>(t.lambda) + t.mi;
        const std::vector<double> p = probabilidades(t.lambda, t.mi, 1);
        EXPECT_TRUE(perto_de(p, {t.mi / total, t.lambda / total}, 1.2e-16L))
            << t.lambda << " " << t.mi;
    }
    // Equal rates: 1 / (K + 1) each, the same double.
    for (const short k : {1, 3, 32767}) {
        const std::vector<double> p = probabilidades(2.5f, 2.5f, k);
        ASSERT_EQ(p.size(), static_cast<std::size_t>(k) + 1);
        for (const double x : p) {
            ASSERT_EQ(x, 1.0 / (k + 1.0)) << k;
        }
    }
}

TEST(FinqueueDistribution, OnlyTheRoomGivenIsWritten) {
    // The count is the whole distribution's; the values written, the first
    // ones of it.
    double p[4] = {-1, -1, -1, -1};
    EXPECT_EQ(probabilidades(1, 2, 32767, nullptr, 0), 32768u);
    EXPECT_EQ(probabilidades(3, 2, 100, p, 3), 101u);
    const std::vector<double> todas = probabilidades(3, 2, 100);
    EXPECT_EQ(p[0], todas[0]);
    EXPECT_EQ(p[2], todas[2]);
    EXPECT_EQ(p[3], -1);
}

// The curve of l and w over lambda at the run's mi and k.
struct Curva {
    std::vector<double> lambda, l, w;
};

Curva curva(float lambda, float mi, short k, std::size_t pontos) {
    Curva c;
    const std::size_t n = curva_lambda(lambda, mi, k, pontos, nullptr, nullptr, nullptr, 0);
    c.lambda.resize(n);
    c.l.resize(n);
    c.w.resize(n);
    EXPECT_EQ(curva_lambda(lambda, mi, k, pontos, c.lambda.data(), c.l.data(), c.w.data(), n), n);
    return c;
}

TEST(FinqueueDistribution, CurveOverLambdaAgainstTheChain) {
    const Entrada casos[] = {{1, 2, 3}, {7, 1, 9}, {0.5f, 4, 50}, {1, 1, 32767}, {3e38f, 2, 6}};
    for (const auto& e : casos) {
        const Curva c = curva(e.lambda, e.mi, e.k, 40);
        ASSERT_EQ(c.lambda.size(), 40u) << nome(e);
        // From 2 max(lambda, mi) / 40 to 2 max(lambda, mi) (at most the
        // largest float), in steps of a fortieth.
        const double topo = std::fmin(2.0 * std::fmax(e.lambda, e.mi), FLT_MAX);
        EXPECT_EQ(c.lambda.back(), static_cast<float>(topo)) << nome(e);
        EXPECT_EQ(c.lambda.front(), static_cast<float>(topo / 40)) << nome(e);
        for (std::size_t j = 0; j < c.lambda.size(); ++j) {
            const auto taxa = static_cast<float>(c.lambda[j]);
            const std::vector<long double> x = cadeia(taxa, e.mi, e.k);
            std::vector<long double> abaixo(x.begin(), x.end() - 1);
            const long double l = soma_compensada(x, [](std::size_t n) { return n; });
            const long double w = l / (taxa * soma_compensada(abaixo));
            ASSERT_TRUE(
                todas({certo("l", c.l[j], l), certo("w", c.w[j], w)}, nome({taxa, e.mi, e.k})));
            if (j > 0) {
                // More arrivals, more customers in the system.
                ASSERT_GT(c.lambda[j], c.lambda[j - 1]);
                ASSERT_GE(c.l[j], c.l[j - 1]) << nome({taxa, e.mi, e.k});
            }
        }
    }
}

TEST(FinqueueDistribution, CurvePassesThroughThePrintedPoint) {
    // lambda = 1 lies on the grid of 2 max(1, 2) / 4 = 1: the curve holds
    // there the very values finqueue prints.
    const Curva c = curva(1, 2, 3, 4);
    ASSERT_EQ(c.lambda.size(), 4u);
    const Medidas m = calcula(1, 2, 3);
    EXPECT_EQ(c.lambda[0], 1);
    EXPECT_EQ(c.l[0], m.l);
    EXPECT_EQ(c.w[0], m.w);
    EXPECT_EQ(impressas({c.l[0], c.w[0]}), "0.733333 0.785714");
}

TEST(FinqueueDistribution, CurveAtTheEdgesOfTheFloatRange) {
    // 2 lambda / mi would pass the float range: the curve ends at lambda.
    const Curva alto = curva(3e30f, 1e-8f, 2, 10);
    ASSERT_EQ(alto.lambda.size(), 10u);
    EXPECT_EQ(alto.lambda.back(), 3e30f);
    // Subnormal rates: only the distinct positive floats of the grid.
    const Curva baixo = curva(menor, menor, 3, 10);
    ASSERT_EQ(baixo.lambda.size(), 2u);
    EXPECT_EQ(baixo.lambda[0], menor);
    EXPECT_EQ(baixo.lambda[1], 2 * menor);
    for (const double l : baixo.l) {
        EXPECT_TRUE(std::isfinite(l));
    }
}

} // namespace
