// M/M/c accuracy over the whole accepted range: every printed measure against
// the stationary distribution of the birth-death chain, summed in long double
// with its geometric tail in closed form, at fixed entries and at a seeded
// random sample of entries.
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

#include "multiqueue_calcula.h"
#include "precisao.h"
#include "sorteio.h"

namespace {

using real = long double;

struct Exato {
    bool estavel;
    real rho, po, bigc, lq, wq, piq;
    // The absolute error of the reference's piq: that of ln(10 bigc), some
    // units of the last place times c, over c mi - lambda, which is large
    // for rates near the bottom of the float range.
    real duvida_piq;
};

// The chain: weights a^n / n! for n = 0..c, then w_c rho^(n-c) beyond c; the
// tail sums to w_c / (1 - rho), its queue to w_c rho / (1 - rho)^2, with
// 1 - rho = (c mi - lambda) / (c mi) from the entries.
Exato cadeia(float lambda, float mi, short c) {
    Exato x{};
    const real cmi = static_cast<real>(c) * mi;
    x.rho = lambda / cmi;
    x.estavel = lambda < cmi;
    if (!x.estavel) {
        return x;
    }
    const real a = real{lambda} / mi;
    const real folga = (cmi - lambda) / cmi;
    const std::vector<real> peso = pesos_erlang(a, c);
    real soma = 0;
    for (int n = 0; n < c; ++n) {
        soma += peso[n];
    }
    const real w0 = peso[0], wc = peso[c];
    const real cauda = wc / folga;
    const real total = soma + cauda;
    x.po = w0 / total;
    x.bigc = cauda / total;
    x.lq = wc * x.rho / (folga * folga) / total;
    x.wq = x.lq / lambda;
    x.piq = std::max(real{0}, std::log(10 * x.bigc) / (cmi - lambda));
    x.duvida_piq = 1e-17L * (c + 10) / (cmi - lambda);
    return x;
}

// Every printed measure right, and no utilisation or probability above 1.
::testing::AssertionResult confere(float lambda, float mi, short c) {
    const Exato x = cadeia(lambda, mi, c);
    const Medidas m = calcula(lambda, mi, c);
    char entradas[128];
    std::snprintf(entradas, sizeof entradas, "lambda %.9g, mi %.9g, c %d",
                  static_cast<double>(lambda), static_cast<double>(mi), c);
    if (m.estavel != x.estavel) {
        return ::testing::AssertionFailure()
               << (x.estavel ? "stable queue called unstable" : "unstable queue called stable")
               << " for " << entradas;
    }
    if (!x.estavel) {
        return todas({certo("rho", m.rho, x.rho)}, entradas);
    }
    const auto r = todas({certo("rho", m.rho, x.rho), certo("po", m.po, x.po),
                          certo("bigc", m.bigc, x.bigc), certo("lq", m.lq, x.lq),
                          certo("wq", m.wq, x.wq), certo("piq", m.piq, x.piq, x.duvida_piq)},
                         entradas);
    if (!r) {
        return r;
    }
    if (!(m.rho <= 1 && m.po >= 0 && m.po <= 1 && m.bigc >= 0 && m.bigc <= 1 && m.lq >= 0 &&
          m.wq >= 0 && m.piq >= 0)) {
        return ::testing::AssertionFailure() << "a measure out of its bounds for " << entradas;
    }
    return ::testing::AssertionSuccess();
}

TEST(MultiqueueAccuracy, FixedEntriesInEachRegion) {
    const struct {
        float lambda, mi;
        short c;
    } entradas[] = {
        // The worked values.
        {3, 2, 2},
        {1, 3, 2},
        {10, 3, 4},
        {0.5f, 1, 1},
        // rho close to 1: the float rho leaves few digits of 1 - rho.
        {29.99996f, 1, 30},
        {2.9999998f, 1, 3},
        {0.99999994f, 1, 1},
        {33.99999f, 1, 34},
        {32766.99f, 1, 32767},
        {9.999999f, 0.5f, 20},
        // Classroom entries with rho near 1: lq prints 300.081726 for
        // 300.080054.
        {32.194f, 3.23f, 10},
        {9.9f, 1, 10},
        {19.5f, 6.6f, 3},
        {99.5f, 5, 20},
        // The exact rho in [1 - 2^-25, 1), which the float rounds to 1.
        {1, 0.33333334f, 3},
        {16777215, 16777216, 1},
        {2, 0.6666667f, 3},
        // 10 bigc close to 1.
        {1.0000005e-7f, 1e-6f, 1},
        {0.1000001f, 1, 1},
        {0.09999999f, 1, 1},
        // Tiny and subnormal rates, measures beyond the float range.
        {1e-45f, 2e-45f, 1},
        {3e-45f, 1.4e-45f, 3},
        {1e-39f, 2e-39f, 10},
        {1e-30f, 1, 100},
        {1e-30f, 1, 20},
        {1e-38f, 1e-38f, 2},
        // Large rates and many servers.
        {3e38f, 3.1e38f, 1},
        {1e38f, 1e34f, 32767},
        {45, 1, 50},
        {30000, 1, 32767},
        {32000, 1, 32767},
        {1, 1, 32767},
        {35, 1, 36},
        {99, 1, 100},
        // No steady state.
        {2, 1, 2},
        {3, 1, 2},
        {3e38f, 1e-38f, 1},
        {1, 1.4e-45f, 32767},
    };
    for (const auto& e : entradas) {
        EXPECT_TRUE(confere(e.lambda, e.mi, e.c));
    }
}

TEST(MultiqueueAccuracy, RandomSampleOverTheAcceptedRange) {
    std::mt19937_64 gerador(20261222);
    const double menor = std::numeric_limits<float>::denorm_min();
    const double maior = std::numeric_limits<float>::max();
    Varredura varredura;
    while (varredura.pontos() < 3000) {
        const int forma = static_cast<int>(gerador() % 4);
        // Half the counts within the float factorial, the rest up to 32767.
        const short c = static_cast<short>(
            gerador() % 2 ? 1 + gerador() % 34
                          : std::min(32767.0, std::floor(log_uniforme(gerador, 1, 32768))));
        const float mi = static_cast<float>(forma == 3 ? log_uniforme(gerador, menor, maior)
                                                       : log_uniforme(gerador, 1e-6, 1e6));
        double rho;
        if (forma == 0) {
            rho = uniforme(gerador); // any load
        } else if (forma == 1) {
            rho = 1 - log_uniforme(gerador, 0x1p-40, 1); // close to 1
        } else if (forma == 2) {
            rho = log_uniforme(gerador, 1e-40, 1); // light traffic
        } else {
            rho = uniforme(gerador) * 1.2; // the whole range of rates
        }
        const float lambda = static_cast<float>(rho * c * mi);
        if (!(lambda > 0) || !std::isfinite(lambda)) {
            continue;
        }
        varredura.conta(confere(lambda, mi, c));
    }
    // Where the formulas cancel: rho from 1e-7 to 1e-1 below 1 with up to
    // 34 servers, and classroom entries, rates with one or two decimals up
    // to 100 and up to 20 servers, half of them with rho above 0.9.
    for (int i = 0; i < 1500; ++i) {
        const short c = static_cast<short>(1 + gerador() % 34);
        const float mi = static_cast<float>(log_uniforme(gerador, 1e-3, 1e3));
        const float lambda = static_cast<float>((1 - log_uniforme(gerador, 1e-7, 0.1)) * c * mi);
        varredura.conta(confere(lambda, mi, c));
    }
    for (int i = 0; i < 1500; ++i) {
        const int casas = 1 + static_cast<int>(gerador() % 2);
        const long long ate = casas == 1 ? 1000 : 10000;
        const short c = static_cast<short>(1 + gerador() % 20);
        const long long mi_n = 1 + static_cast<long long>(gerador() % ate);
        long long lambda_n = 1 + static_cast<long long>(gerador() % ate);
        if (gerador() % 2) {
            lambda_n = std::clamp(
                static_cast<long long>(c * mi_n * (0.9 + 0.1 * uniforme(gerador))), 1LL, ate);
        }
        const float lambda = std::strtof(decimal(lambda_n, casas).c_str(), nullptr);
        const float mi = std::strtof(decimal(mi_n, casas).c_str(), nullptr);
        varredura.conta(confere(lambda, mi, c));
    }
    varredura.confere();
}

} // namespace
