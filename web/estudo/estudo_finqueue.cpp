// What finqueue's study panel shows, from finqueue's own model: p_n for
// n = 0..K, the blocking probability, and l and w along the arrival rate at
// the run's service rate and capacity, with the run's own point and the
// exact l and w beside it. Linked only
// into the program of the web page; the page calls these in an instance of
// its own, never in the running program.
#include <cstddef>
#include <vector>

#include <emscripten/emscripten.h>

#include "finqueue/distribuicao.h"
#include "finqueue/medidas.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE int filas_finqueue_probabilidades(float lambda, float mi, int k, double* saida,
                                                       int capacidade) {
    return static_cast<int>(finqueue::probabilidades(lambda, mi, static_cast<short>(k), saida,
                                                     static_cast<std::size_t>(capacidade)));
}

EMSCRIPTEN_KEEPALIVE int filas_finqueue_curva(float lambda, float mi, int k, int pontos,
                                              double* lambdas, double* l, double* w,
                                              int capacidade) {
    return static_cast<int>(finqueue::curva_lambda(lambda, mi, static_cast<short>(k),
                                                   static_cast<std::size_t>(pontos), lambdas, l, w,
                                                   static_cast<std::size_t>(capacidade)));
}

// The run's own point, as finqueue prints it: lambda, l and w.
EMSCRIPTEN_KEEPALIVE void filas_finqueue_ponto(float lambda, float mi, int k, double* saida) {
    float u = 0, p0 = 0, pk = 0, rho = 0, lambda_a = 0, l = 0, lq = 0;
    double w = 0, wq = 0;
    finqueue::acha_medidas(lambda, mi, static_cast<short>(k), u, p0, pk, rho, lambda_a, l, lq, w,
                           wq);
    saida[0] = lambda;
    saida[1] = l;
    saida[2] = w;
}

// The exact mean number l and mean time w in the system at the run's
// entries, from the distribution (probabilidades): l = sum of n p_n, and w =
// l over the accepted rate, taken as mi (1 - p_0), the rate at which the
// busy server serves (equal to lambda (1 - p_k), and free of the difference
// that p_k next to 1 would make). The sums run in the extended format.
EMSCRIPTEN_KEEPALIVE void filas_finqueue_exatos(float lambda, float mi, int k, double* saida) {
    const std::vector<double> p = finqueue::probabilidades(lambda, mi, static_cast<short>(k));
    long double l = 0;
    long double ocupado = 0;
    for (std::size_t n = 1; n < p.size(); ++n) {
        l += static_cast<long double>(n) * p[n];
        ocupado += p[n];
    }
    saida[0] = static_cast<double>(l);
    saida[1] = static_cast<double>(l / (static_cast<long double>(mi) * ocupado));
}

} // extern "C"
