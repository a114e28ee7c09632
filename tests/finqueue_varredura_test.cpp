// finqueue accuracy sweep: every printed measure against the M/M/1/K
// birth-death chain summed in the extended format, over fixed entries in the
// hard regions and a seeded sample of the whole accepted range.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "finqueue_calcula.h"
#include "precisao.h"
#include "sorteio.h"

namespace {

using real = long double;

struct Exato {
    real u, p0, pk, rho, lambda_a, l, lq, w, wq;
};

// The stationary distribution of the chain at the stored rates, their ratio
// unrounded: weights u^n (or (1/u)^(K-n) above 1, so that the largest is 1),
// every measure a sum of non-negative terms. Weights below 1e-300 of the
// largest add nothing at this precision and end the walk.
Exato cadeia(float lambda, float mi, short k) {
    const real la = lambda;
    const real u = la / mi;
    const real passo = u <= 1 ? u : 1 / u;
    std::vector<real> peso(static_cast<size_t>(k) + 1, 0);
    real p = 1;
    for (int i = 0; i <= k && p > 1e-300L; ++i) {
        peso[u <= 1 ? i : k - i] = p;
        p *= passo;
    }
    real soma = 0, livre = 0, ocupado = 0, sistema = 0, fila = 0;
    for (int n = 0; n <= k; ++n) {
        soma += peso[n];
        if (n < k) {
            livre += peso[n];
        }
        if (n >= 1) {
            ocupado += peso[n];
            sistema += n * peso[n];
            fila += (n - 1) * peso[n];
        }
    }
    const real entra = la * livre / soma;
    return Exato{u,
                 peso[0] / soma,
                 peso[k] / soma,
                 ocupado / soma,
                 entra,
                 sistema / soma,
                 fila / soma,
                 sistema / soma / entra,
                 fila / soma / entra};
}

// Checks one entry: every measure printed right, the probabilities within
// [0, 1], lambda_a at most the lesser rate.
::testing::AssertionResult confere(float lambda, float mi, short k) {
    const Medidas m = calcula(lambda, mi, k);
    const Exato x = cadeia(lambda, mi, k);
    const auto limite = [&](const char* nome, float valor, float maximo) {
        if (!(valor >= 0 && valor <= maximo)) {
            return ::testing::AssertionFailure()
                   << nome << " " << valor << " out of [0, " << maximo << "]";
        }
        return ::testing::AssertionSuccess();
    };
    std::ostringstream entrada;
    entrada.precision(9);
    entrada << "lambda=" << lambda << " mi=" << mi << " k=" << k;
    return todas({certo("u", m.u, x.u), certo("p0", m.p0, x.p0), certo("pk", m.pk, x.pk),
                  certo("rho", m.rho, x.rho), certo("lambda_a", m.lambda_a, x.lambda_a),
                  certo("l", m.l, x.l), certo("lq", m.lq, x.lq), certo("w", m.w, x.w),
                  certo("wq", m.wq, x.wq), limite("p0", m.p0, 1), limite("pk", m.pk, 1),
                  limite("rho", m.rho, 1), limite("lambda_a", m.lambda_a, std::min(lambda, mi))},
                 entrada.str());
}

struct Entrada {
    float lambda, mi;
    short k;
};

// Runs the entries, reports the first faults and the count.
void varre(const std::vector<Entrada>& entradas) {
    Varredura varredura;
    for (const auto& e : entradas) {
        varredura.conta(confere(e.lambda, e.mi, e.k));
    }
    varredura.confere();
}

float abaixo(float x, int passos) {
    for (int i = 0; i < passos; ++i) {
        x = std::nextafter(x, 0.0f);
    }
    return x;
}

float acima(float x, int passos) {
    for (int i = 0; i < passos; ++i) {
        x = std::nextafter(x, FLT_MAX);
    }
    return x;
}

TEST(FinqueueSweep, FixedEntriesInEveryRegion) {
    const float menor = std::numeric_limits<float>::denorm_min();
    varre({
        // the worked values and the edge cases
        {1, 2, 3},
        {3, 2, 5},
        {2, 2, 4},
        {2, 2, 3},
        {1, 3, 1},
        {1, 2, 1000},
        {2, 1, 100},
        {7, 1, 9},
        {1, 5, 1},
        {1, acima(1, 1), 4},
        {0.99999976f, 1, 3},
        {1, 1, 32767},
        // high traffic: 1 - pk from the stored pk
        {1e5f, 1, 2},
        {3.3e7f, 1, 3},
        {300, 1, 1},
        {1e4f, 1, 4},
        {33554430, 1, 2},
        {33554432, 1, 1},
        {1e9f, 1, 3},
        {3e38f, 1, 32767},
        // utilisation above 1, lambda_a above mi, by a rounding alone
        {4.99189711f, 1, 10},
        {2.34220505f, 1, 100},
        {1.87466967e34f, 1.29927465e32f, 59},
        // traffic next to 1: the numerator of l cancels
        {0.99999994f, 1, 117},
        {abaixo(1, 1), 1, 5},
        {abaixo(1, 3), 1, 4999},
        {acima(1, 1), 1, 300},
        {1, acima(1, 1), 32767},
        {abaixo(1, 1), 1, 32767},
        {acima(3, 2), 3, 20000},
        // classroom entries next to u = 1: the textbook l reads 241.387100
        // for 241.385766
        {13.25f, 13.3f, 1000},
        {9.9f, 10, 200},
        {4.99f, 5, 50},
        {19.5f, 19.4f, 300},
        // lambda_a rounded just past mi, the lesser rate
        {50, 2, 5},
        {30, 1, 10},
        {25, 7, 15},
        {90, 1, 4},
        // low traffic: lq from two stored values, over a small lambda_a
        {1e-4f, 1, 2},
        {1e-6f, 1, 1},
        {1e-3f, 1, 3},
        {1e-20f, 1e-15f, 2},
        {menor, 1e-20f, 5},
        // equal tiny rates, and measures beyond the float range
        {1e-38f, 1e-38f, 100},
        {menor, menor, 1},
        {menor, menor, 32767},
        {1e-39f, 2e-39f, 10},
        {menor, 2 * menor, 32767},
        {2 * menor, menor, 2},
        {menor, FLT_MAX, 32767},
        {FLT_MAX, FLT_MAX, 7},
        {1e-30f, 1e-38f, 3},
    });
}

// A seeded sample over the whole accepted range: rates of any size, traffic
// next to 1 with large capacities, traffic up to and beyond 2^25, low traffic
// and subnormal rates.
TEST(FinqueueSweep, SeededSampleOverTheAcceptedRange) {
    std::mt19937_64 gerador(20261222);
    const auto fracao = [&] { return static_cast<double>(gerador() >> 11) * 0x1p-53; };
    const auto inteiro = [&](uint64_t n) { return static_cast<int64_t>(gerador() % n); };
    // Any positive finite float, every bit pattern alike (log-uniform).
    const auto qualquer = [&] {
        const uint32_t bits = 1 + static_cast<uint32_t>(inteiro(0x7f7fffff));
        float x;
        std::memcpy(&x, &bits, sizeof x);
        return x;
    };
    const auto subnormal = [&] {
        const uint32_t bits = 1 + static_cast<uint32_t>(inteiro(0x7fffff));
        float x;
        std::memcpy(&x, &bits, sizeof x);
        return x;
    };
    // Capacities log-uniform over 1 to 32767, the largest one now and then.
    const auto capacidade = [&] {
        if (inteiro(16) == 0) {
            return short{32767};
        }
        return static_cast<short>(std::clamp(std::exp(fracao() * std::log(32767.0)), 1.0, 32767.0));
    };
    const auto escala = [&](float x, double fator) { return static_cast<float>(x * fator); };

    std::vector<Entrada> entradas;
    const auto junta = [&](float lambda, float mi, short k) {
        if (lambda > 0 && mi > 0 && std::isfinite(lambda) && std::isfinite(mi) &&
            std::isfinite(static_cast<float>(static_cast<real>(lambda) / mi))) {
            entradas.push_back({lambda, mi, k});
        }
    };
    for (int i = 0; i < 800; ++i) {
        junta(qualquer(), qualquer(), capacidade());
    }
    for (int i = 0; i < 800; ++i) {
        // a few units in the last place apart, either side
        const float mi = inteiro(4) == 0 ? qualquer() : escala(1, std::exp2(fracao() * 40 - 20));
        const int passos = 1 + static_cast<int>(std::exp2(fracao() * 12));
        junta(inteiro(2) ? acima(mi, passos) : abaixo(mi, passos), mi, capacidade());
    }
    for (int i = 0; i < 200; ++i) {
        const float x = inteiro(2) ? qualquer() : subnormal();
        junta(x, x, capacidade());
    }
    for (int i = 0; i < 600; ++i) {
        // u from 2^8 to 2^40, mostly with a small capacity
        const float mi = inteiro(4) == 0 ? qualquer() : escala(1, std::exp2(fracao() * 20 - 10));
        const short k = inteiro(4) == 0 ? capacidade() : static_cast<short>(1 + inteiro(6));
        junta(escala(mi, std::exp2(8 + fracao() * 32)), mi, k);
    }
    for (int i = 0; i < 600; ++i) {
        // u from 2^-40 to 2^-4, rates of any size
        const float mi = inteiro(2) ? qualquer() : escala(1, std::exp2(fracao() * 20 - 10));
        const short k = inteiro(4) == 0 ? capacidade() : static_cast<short>(1 + inteiro(4));
        junta(escala(mi, std::exp2(-40 + fracao() * 36)), mi, k);
    }
    for (int i = 0; i < 400; ++i) {
        // one rate or both subnormal
        const int qual = static_cast<int>(inteiro(3));
        junta(qual == 1 ? qualquer() : subnormal(), qual == 2 ? qualquer() : subnormal(),
              capacidade());
    }
    for (int i = 0; i < 800; ++i) {
        // u from 1e-7 to 1e-1 either side of 1 with a larger capacity, where
        // the bracket of n cancels and l is so steep that the rounding of
        // lambda / mi to u moves it
        const float mi = inteiro(4) == 0 ? qualquer() : escala(1, std::exp2(fracao() * 20 - 10));
        const double d = std::exp(std::log(1e-7) + fracao() * std::log(1e6));
        const short k = static_cast<short>(
            std::clamp(std::exp(std::log(10.0) + fracao() * std::log(3276.7)), 10.0, 32767.0));
        junta(escala(mi, inteiro(2) ? 1 + d : 1 - d), mi, k);
    }
    for (int i = 0; i < 800; ++i) {
        // classroom entries: rates with one or two decimals up to 100, K up
        // to 50, half of them with the two rates close together
        const int casas = 1 + static_cast<int>(inteiro(2));
        const int64_t ate = casas == 1 ? 1000 : 10000;
        const int64_t mi_n = 1 + inteiro(ate);
        const int64_t lambda_n =
            inteiro(2) ? 1 + inteiro(ate) : std::clamp<int64_t>(mi_n + inteiro(41) - 20, 1, ate);
        junta(std::strtof(decimal(lambda_n, casas).c_str(), nullptr),
              std::strtof(decimal(mi_n, casas).c_str(), nullptr),
              static_cast<short>(1 + inteiro(50)));
    }
    ASSERT_GT(entradas.size(), 4600u);
    varre(entradas);
}

} // namespace
