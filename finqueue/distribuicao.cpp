#include "finqueue/distribuicao.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

#include "exato/estendido.h"
#include "exato/potencias.h"
#include "finqueue/medidas.h"

namespace finqueue {

namespace {

using real = exato::Estendido;

// The chain at the stored rates: r the smaller rate over the larger, log r
// without cancellation next to equal rates, and q0 the probability of the
// end where the weights r^j start (n = 0 for lambda < mi, n = k for
// lambda > mi).
struct Cadeia {
    bool iguais;
    bool cresce; // lambda > mi: p_n grows with n
    real r, log_r, q0;
};

Cadeia cadeia(float lambda, float mi, short k) {
    Cadeia c{};
    const real k1 = real{k} + 1;
    if (lambda == mi) {
        c.iguais = true;
        c.q0 = 1 / k1;
        return c;
    }
    const real maior = std::max(lambda, mi);
    const real menor = std::min(lambda, mi);
    c.cresce = lambda > mi;
    c.r = menor / maior;
    const real um_r = (maior - menor) / maior;
    c.log_r = um_r < 0.5 ? exato::log1p(-um_r) : exato::log(c.r);
    c.q0 = um_r / -exato::expm1(k1 * c.log_r);
    return c;
}

} // namespace

std::size_t probabilidades(float lambda, float mi, short k, double* saida, std::size_t capacidade) {
    const std::size_t total = static_cast<std::size_t>(k) + 1;
    const std::size_t escritas = std::min(total, capacidade);
    if (escritas == 0) {
        return total;
    }
    const Cadeia c = cadeia(lambda, mi, k);
    if (c.iguais) {
        std::fill(saida, saida + escritas, static_cast<double>(c.q0));
        return total;
    }
    // The powers r^j in the order of j, so that one that falls below the
    // format's range is followed only by smaller ones: j = n from n = 0 for
    // lambda < mi, j = k - n from the last written n down for lambda > mi.
    exato::Potencias potencia(c.r, c.log_r, c.cresce ? total - escritas : 0);
    for (std::size_t passo = 0; passo < escritas; ++passo, potencia.avanca()) {
        const std::size_t n = c.cresce ? escritas - 1 - passo : passo;
        saida[n] = static_cast<double>(c.q0 * potencia.valor());
    }
    return total;
}

std::vector<double> probabilidades(float lambda, float mi, short k) {
    std::vector<double> p(probabilidades(lambda, mi, k, nullptr, 0));
    probabilidades(lambda, mi, k, p.data(), p.size());
    return p;
}

double bloqueio(float lambda, float mi, short k) {
    // The distribution's own last value: p_k from exp alone would round the
    // powers otherwise than the run of products that reaches it.
    return probabilidades(lambda, mi, k).back();
}

std::size_t curva_lambda(float lambda, float mi, short k, std::size_t pontos, double* lambdas,
                         double* l, double* w, std::size_t capacidade) {
    const real dobro = 2 * real{std::max(lambda, mi)};
    float topo = dobro < real{std::numeric_limits<float>::max()}
                     ? static_cast<float>(dobro)
                     : std::numeric_limits<float>::max();
    if (!razao_finita(topo, mi)) {
        topo = lambda;
    }
    std::size_t contados = 0;
    float anterior = 0;
    for (std::size_t j = 1; j <= pontos; ++j) {
        const auto taxa =
            static_cast<float>(real{topo} * static_cast<double>(j) / static_cast<double>(pontos));
        if (!(taxa > anterior)) {
            continue;
        }
        anterior = taxa;
        if (contados < capacidade) {
            float u, p0, pk, rho, lambda_a, numero, lq;
            double tempo, wq;
            acha_medidas(taxa, mi, k, u, p0, pk, rho, lambda_a, numero, lq, tempo, wq);
            lambdas[contados] = taxa;
            l[contados] = numero;
            w[contados] = tempo;
        }
        ++contados;
    }
    return contados;
}

} // namespace finqueue
