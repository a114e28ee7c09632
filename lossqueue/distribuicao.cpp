#include "lossqueue/distribuicao.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "erlang/erlang.h"
#include "exato/estendido.h"
#include "exato/soma_compensada.h"
#include "lossqueue/medidas.h"

namespace lossqueue {

namespace {

using real = exato::Estendido;

constexpr int mais_servidores = 32767;

using Soma = exato::SomaCompensada;

} // namespace

std::size_t probabilidades(double lambda, double mi, short c, double* saida,
                           std::size_t capacidade) {
    const std::size_t total = static_cast<std::size_t>(c) + 1;
    const std::size_t escritas = std::min(total, capacidade);
    if (escritas == 0) {
        return total;
    }
    const real u(acha_u_exato(lambda, mi));
    // The most likely count: min(c, floor(u)).
    int moda = c;
    if (u < real{c}) {
        moda = static_cast<int>(static_cast<double>(exato::piso(u)));
    }
    std::vector<real> peso(total, real{0});
    peso[moda] = 1;
    for (int n = moda + 1; n <= c; ++n) {
        peso[n] = peso[n - 1] * u / n;
    }
    for (int n = moda - 1; n >= 0; --n) {
        peso[n] = peso[n + 1] * (n + 1) / u;
    }
    Soma soma;
    for (const real w : peso) {
        soma.mais(w);
    }
    const real s = soma.valor();
    for (std::size_t n = 0; n < escritas; ++n) {
        saida[n] = static_cast<double>(peso[n] / s);
    }
    return total;
}

std::vector<double> probabilidades(double lambda, double mi, short c) {
    std::vector<double> p(probabilidades(lambda, mi, c, nullptr, 0));
    probabilidades(lambda, mi, c, p.data(), p.size());
    return p;
}

std::size_t bloqueio_por_servidores(double lambda, double mi, short c, int* servidores,
                                    double* bigb, std::size_t capacidade) {
    const int ate = std::min(mais_servidores, 2 * c);
    const auto total = static_cast<std::size_t>(ate);
    const std::size_t escritas = std::min(total, capacidade);
    if (escritas == 0) {
        return total;
    }
    const std::vector<long double> serie =
        erlang::erlang_b_serie(acha_u_exato(lambda, mi), static_cast<int>(escritas));
    for (std::size_t j = 0; j < escritas; ++j) {
        servidores[j] = static_cast<int>(j) + 1;
        bigb[j] = static_cast<double>(serie[j + 1]);
    }
    return total;
}

} // namespace lossqueue
