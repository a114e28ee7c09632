// M/M/c/c accuracy over the whole accepted range: every printed measure
// against the stationary distribution of the birth-death chain, summed in long
// double, at fixed entries and at a seeded random sample of entries.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lossqueue_calcula.h"
#include "precisao.h"
#include "sorteio.h"

namespace {

using real = long double;

struct Exato {
    real u, rho, p0, bigb, lambda_a, l, w;
};

// The chain: weights u^n / n! for n = 0..c.
Exato cadeia(double lambda, double mi, short c) {
    Exato x{};
    const real u = real{lambda} / mi;
    const std::vector<real> peso = pesos_erlang(u, c);
    real livres = 0, numero = 0;
    for (int n = 0; n < c; ++n) {
        livres += peso[n];
        numero += n * peso[n];
    }
    numero += c * peso[c];
    const real total = livres + peso[c];
    x.u = u;
    x.p0 = peso[0] / total;
    x.bigb = peso[c] / total;
    x.lambda_a = lambda * (livres / total);
    x.l = numero / total;
    x.w = x.l / x.lambda_a;
    x.rho = x.l / c;
    return x;
}

// Every printed measure right; no utilisation or probability above 1; the
// effective arrival rate at most lambda and at most c mi (up to the rounding
// of that product to a double).
::testing::AssertionResult confere(double lambda, double mi, short c) {
    const Exato x = cadeia(lambda, mi, c);
    const Medidas m = calcula(lambda, mi, c);
    char entradas[128];
    std::snprintf(entradas, sizeof entradas, "lambda %.17g, mi %.17g, c %d", lambda, mi, c);
    const auto r = todas({certo("u", m.u, x.u), certo("rho", m.rho, x.rho), certo("p0", m.p0, x.p0),
                          certo("bigb", m.bigb, x.bigb), certo("lambda_a", m.lambda_a, x.lambda_a),
                          certo("l", m.l, x.l), certo("w", m.w, x.w)},
                         entradas);
    if (!r) {
        return r;
    }
    const real cmi = static_cast<real>(c) * mi;
    if (!(m.rho >= 0 && m.rho <= 1 && m.p0 >= 0 && m.p0 <= 1 && m.bigb >= 0 && m.bigb <= 1 &&
          m.lambda_a >= 0 && m.lambda_a <= lambda &&
          m.lambda_a <= cmi * (1 + std::numeric_limits<double>::epsilon()) && m.l >= 0 &&
          m.l <= c && m.w > 0)) {
        return ::testing::AssertionFailure() << "a measure out of its bounds for " << entradas;
    }
    return ::testing::AssertionSuccess();
}

TEST(LossqueueAccuracy, FixedEntriesInEachRegion) {
    const struct {
        double lambda, mi;
        short c;
    } entradas[] = {
        // The worked values.
        {2, 1, 3},
        {1, 1, 1},
        {10, 1, 10},
        {7, 1, 5},
        {14, 3, 1},
        {0.001, 1, 5},
        {0.5, 1, 30},
        {100, 1, 170},
        // Traffic far above the servers: the float u^c / c! leaves few digits
        // of 1 - bigb.
        {16000000.5, 1, 1},
        {15000000.3, 1, 5},
        {2000, 1, 1},
        {5e4, 1, 3},
        {1e6, 1, 14},
        {3e7, 1, 1},
        {1e12, 1, 1},
        {1e300, 1, 1},
        // Classroom entries far above the servers: l prints 2.984136 for
        // 2.984129 with the float n.
        {19, 0.1, 3},
        {14.8, 0.1, 3},
        {18.3, 0.1, 9},
        {99.99, 0.07, 20},
        // u^c / c! beyond the float range, counts beyond 170.
        {1000, 1, 20},
        {100, 1, 70},
        {150, 1, 171},
        {950, 1, 1000},
        {30000, 1, 32767},
        {40000, 1, 32767},
        {1, 1, 32767},
        // Tiny and subnormal traffic and rates.
        {1e-320, 3, 1},
        {5e-324, 1, 1},
        {5e-324, 5e-324, 2},
        {1e-300, 1e-10, 4},
        {1, 5e-324, 1},
        {1e-310, 1e-310, 32767},
        // Traffic beyond the double range.
        {1e300, 1e-10, 1},
        {1.7e308, 5e-324, 3},
        {1e300, 1e-300, 32767},
    };
    for (const auto& e : entradas) {
        EXPECT_TRUE(confere(e.lambda, e.mi, e.c));
    }
}

TEST(LossqueueAccuracy, RandomSampleOverTheAcceptedRange) {
    std::mt19937_64 gerador(20261222);
    const double maior = std::numeric_limits<double>::max();
    Varredura varredura;
    while (varredura.pontos() < 3000) {
        const int forma = static_cast<int>(gerador() % 4);
        // Half the counts within the double factorial, the rest up to 32767,
        // both log-uniform.
        const double mais = gerador() % 2 ? 171 : 32768;
        const short c =
            static_cast<short>(std::min(mais - 1, std::floor(log_uniforme(gerador, 1, mais))));
        // Subnormal rates are reached through their logarithm.
        const double mi = forma == 3 ? std::exp2(-1074 + uniforme(gerador) * 2097)
                                     : log_uniforme(gerador, 1e-6, 1e6);
        double por_servidor;
        if (forma == 0) {
            por_servidor = uniforme(gerador) * 3; // around the servers' capacity
        } else if (forma == 1) {
            por_servidor = log_uniforme(gerador, 1, 0x1p30); // far above it
        } else {
            por_servidor = log_uniforme(gerador, 1e-30, 1e30); // anywhere
        }
        const double lambda = por_servidor * c * mi;
        if (!(lambda > 0) || !(lambda <= maior)) {
            continue;
        }
        varredura.conta(confere(lambda, mi, c));
    }
    // Where the formulas cancel: u next to c, u far above c with a few
    // servers, and classroom entries, rates with one or two decimals up to
    // 100 and up to 20 servers.
    const auto junta = [&](double lambda, double mi, short c) {
        varredura.conta(confere(lambda, mi, c));
    };
    for (int i = 0; i < 1000; ++i) {
        const short c = static_cast<short>(std::floor(log_uniforme(gerador, 1, 171)));
        const double mi = log_uniforme(gerador, 1e-3, 1e3);
        const double d = log_uniforme(gerador, 1e-7, 0.5);
        junta((gerador() % 2 ? 1 + d : 1 - d) * c * mi, mi, c);
    }
    for (int i = 0; i < 1000; ++i) {
        const short c = static_cast<short>(1 + gerador() % 20);
        const double mi = log_uniforme(gerador, 1e-3, 1e3);
        junta(log_uniforme(gerador, 5, 0x1p24) * c * mi, mi, c);
    }
    for (int i = 0; i < 1000; ++i) {
        const int casas = 1 + static_cast<int>(gerador() % 2);
        const long long ate = casas == 1 ? 1000 : 10000;
        const double lambda = std::strtod(
            decimal(1 + static_cast<long long>(gerador() % ate), casas).c_str(), nullptr);
        const double mi = std::strtod(
            decimal(1 + static_cast<long long>(gerador() % ate), casas).c_str(), nullptr);
        junta(lambda, mi, static_cast<short>(1 + gerador() % 20));
    }
    varredura.confere();
}

} // namespace
