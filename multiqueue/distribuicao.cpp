#include "multiqueue/distribuicao.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

#include "erlang/erlang.h"
#include "exato/duplo.h"
#include "exato/estendido.h"
#include "exato/exato.h"
#include "exato/potencias.h"
#include "exato/soma_compensada.h"
#include "multiqueue/medidas.h"

namespace multiqueue {

namespace {

using real = exato::Estendido;

constexpr short mais_servidores = 32767;

using Soma = exato::SomaCompensada;

// The chain of a stable queue: the weights a^n / n! of n = 0..c relative to
// that of the most likely count, floor(a) (below c, since a < c), their sum
// with the geometric tail beyond c, w_c rho / (1 - rho), and the powers of
// rho from log rho.
struct Cadeia {
    real rho, um_rho, log_rho, soma;
    std::vector<real> peso; // n = 0..c
};

Cadeia cadeia(float lambda, float mi, short c) {
    Cadeia x;
    const real a = real{lambda} / mi;
    const real cmi = c * real{mi};
    // 1 - rho from the gap, without cancellation.
    x.um_rho = (cmi - lambda) / cmi;
    x.rho = lambda / cmi;
    x.log_rho = x.um_rho < 0.5 ? exato::log1p(-x.um_rho) : exato::log(x.rho);
    x.peso.assign(static_cast<std::size_t>(c) + 1, real{0});
    const int moda = std::min(static_cast<int>(static_cast<double>(exato::piso(a))), c - 1);
    x.peso[moda] = 1;
    for (int n = moda + 1; n <= c; ++n) {
        x.peso[n] = x.peso[n - 1] * a / n;
    }
    for (int n = moda - 1; n >= 0; --n) {
        x.peso[n] = x.peso[n + 1] * (n + 1) / a;
    }
    Soma soma;
    for (int n = 0; n < c; ++n) {
        soma.mais(x.peso[n]);
    }
    soma.mais(x.peso[c] / x.um_rho);
    x.soma = soma.valor();
    return x;
}

// P(number >= c), the Erlang C probability of the chain.
real espera_da_cadeia(const Cadeia& x, short c) {
    return x.peso[c] / x.um_rho / x.soma;
}

// P(number > n) for n >= c - 1: bigc rho^(n - c + 1).
real cauda_geometrica(const Cadeia& x, real bigc, real alem) {
    return bigc * exato::exp(alem * x.log_rho);
}

// The Erlang C probability as multiqueue's exact measures give it.
real bigc_exato(float lambda, float mi, short c) {
    return real(find_bigc_exato(lambda, mi, c, find_bigb(lambda, mi, c)));
}

} // namespace

std::size_t probabilidades(float lambda, float mi, short c, double limite, double* saida,
                           std::size_t capacidade) {
    if (!estavel(lambda, mi, c)) {
        return 0;
    }
    const Cadeia x = cadeia(lambda, mi, c);
    const real bigc = espera_da_cadeia(x, c);
    const real teto = limite;

    // N, the least n with P(number > n) below the limit.
    real ultimo; // N, in the format
    if (bigc < teto) {
        // Below c: P(number > n - 1) = P(number > n) + p_n.
        int n = c - 1;
        real cauda = bigc;
        while (n >= 1) {
            const real antes = cauda + x.peso[n] / x.soma;
            if (!(antes < teto)) {
                break;
            }
            cauda = antes;
            --n;
        }
        ultimo = n;
    } else {
        // Beyond c: the least k >= 1 with bigc rho^k below the limit, from
        // its logarithm, then checked on either side.
        real k = exato::piso(exato::log(teto / bigc) / x.log_rho) + real{1};
        while (k > real{1} && cauda_geometrica(x, bigc, k - real{1}) < teto) {
            k = k - real{1};
        }
        while (!(cauda_geometrica(x, bigc, k) < teto)) {
            k = k + real{1};
        }
        ultimo = real{c - 1} + k;
    }
    const real maior_total = static_cast<double>(std::numeric_limits<std::size_t>::max());
    if (!(ultimo + real{1} < maior_total)) {
        return std::numeric_limits<std::size_t>::max();
    }
    const auto total = static_cast<std::size_t>(static_cast<double>(ultimo + real{1}));
    const std::size_t escritas = std::min(total, capacidade);

    const std::size_t ate_c = std::min(escritas, static_cast<std::size_t>(c) + 1);
    for (std::size_t n = 0; n < ate_c; ++n) {
        saida[n] = static_cast<double>(x.peso[n] / x.soma);
    }
    const real pc = x.peso[c] / x.soma;
    // rho^(n - c) beyond c.
    exato::Potencias potencia(x.rho, x.log_rho, 0);
    for (std::size_t n = ate_c; n < escritas; ++n) {
        potencia.avanca();
        saida[n] = static_cast<double>(pc * potencia.valor());
    }
    return total;
}

std::vector<double> probabilidades(float lambda, float mi, short c, double limite,
                                   std::size_t maximo) {
    std::vector<double> p(std::min(maximo, probabilidades(lambda, mi, c, limite, nullptr, 0)));
    probabilidades(lambda, mi, c, limite, p.data(), p.size());
    return p;
}

double cauda(float lambda, float mi, short c, std::size_t n) {
    if (!estavel(lambda, mi, c)) {
        return 0;
    }
    const Cadeia x = cadeia(lambda, mi, c);
    const real bigc = espera_da_cadeia(x, c);
    if (n + 1 >= static_cast<std::size_t>(c)) {
        return static_cast<double>(cauda_geometrica(x, bigc, real{static_cast<double>(n + 1 - c)}));
    }
    real acima = 0;
    for (int j = c - 1; j > static_cast<int>(n); --j) {
        acima = acima + x.peso[j];
    }
    return static_cast<double>(acima / x.soma + bigc);
}

double espera_excede(float lambda, float mi, short c, double t) {
    if (!(t >= 0) || !estavel(lambda, mi, c)) {
        return 1;
    }
    const real folga = c * real{mi} - lambda;
    return static_cast<double>(bigc_exato(lambda, mi, c) * exato::exp(-(folga * t)));
}

std::size_t espera_excedida(float lambda, float mi, short c, std::size_t pontos, double* tempos,
                            double* probabilidades, std::size_t capacidade) {
    if (!estavel(lambda, mi, c)) {
        return 0;
    }
    const real folga = c * real{mi} - lambda;
    const real bigc = bigc_exato(lambda, mi, c);
    // Each t_j = j ln(1000) / ((c mi - lambda) (pontos - 1)) in double-double
    // arithmetic, within some 2^-96 of it, so that its rounding is the
    // nearest double's: c mi is a double (15 bits by 24), its difference from
    // lambda two exactly, ln(1000) within 2^-97.
    const exato::Duplo diferenca =
        exato::soma_exata(static_cast<double>(c) * static_cast<double>(mi), -lambda);
    const exato::Duplo ln_mil = exato::logaritmo_duplo(1000);
    const std::size_t escritas = std::min(pontos, capacidade);
    for (std::size_t j = 0; j < escritas; ++j) {
        const double t =
            j == 0
                ? 0
                : exato::quociente(exato::produto(ln_mil, {static_cast<double>(j), 0}),
                                   exato::produto(diferenca, {static_cast<double>(pontos - 1), 0}))
                      .alto;
        tempos[j] = t;
        probabilidades[j] = static_cast<double>(bigc * exato::exp(-(folga * t)));
    }
    return pontos;
}

short menor_estavel(float lambda, float mi) {
    const real a = real{lambda} / mi;
    if (!(a < real{mais_servidores})) {
        return estavel(lambda, mi, mais_servidores) ? mais_servidores : 0;
    }
    int c = static_cast<int>(static_cast<double>(exato::piso(a))) + 1;
    while (c > 1 && estavel(lambda, mi, static_cast<short>(c - 1))) {
        --c;
    }
    while (c <= mais_servidores && !estavel(lambda, mi, static_cast<short>(c))) {
        ++c;
    }
    return c <= mais_servidores ? static_cast<short>(c) : 0;
}

std::size_t por_servidores(float lambda, float mi, short c, int* servidores, double* wq,
                           double* espera, std::size_t capacidade) {
    const short de = menor_estavel(lambda, mi);
    if (de == 0) {
        return 0;
    }
    const int ate = std::min<int>(mais_servidores, std::max(c, de) + 10);
    const auto total = static_cast<std::size_t>(ate - de + 1);
    const std::size_t escritas = std::min(total, capacidade);
    if (escritas == 0) {
        return total;
    }
    // Erlang B of every count up to the last written, as find_bigb gives it.
    const int ultimo = de + static_cast<int>(escritas) - 1;
    const std::vector<long double> bigb =
        erlang::erlang_b_serie(exato::longo(real{lambda} / mi), ultimo);
    for (std::size_t j = 0; j < escritas; ++j) {
        const auto n = static_cast<short>(de + static_cast<int>(j));
        const long double bigc = find_bigc_exato(lambda, mi, n, bigb[n]);
        servidores[j] = n;
        espera[j] = static_cast<double>(bigc);
        wq[j] = static_cast<double>(find_wq_exato(lambda, mi, n, bigc));
    }
    return total;
}

} // namespace multiqueue
