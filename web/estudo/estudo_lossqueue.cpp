// What lossqueue's study panel shows, from lossqueue's own model: the
// truncated Poisson p_n for n = 0..c and Erlang B from 1 to 2c servers, and
// the B that the run prints beside them.
// Linked only into the program of the web page; the page calls these in an
// instance of its own, never in the running program.
#include <cstddef>

#include <emscripten/emscripten.h>

#include "lossqueue/distribuicao.h"
#include "lossqueue/medidas.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE int filas_lossqueue_probabilidades(double lambda, double mi, int c,
                                                        double* saida, int capacidade) {
    return static_cast<int>(lossqueue::probabilidades(lambda, mi, static_cast<short>(c), saida,
                                                      static_cast<std::size_t>(capacidade)));
}

EMSCRIPTEN_KEEPALIVE int filas_lossqueue_bloqueio(double lambda, double mi, int c, int* servidores,
                                                  double* bigb, int capacidade) {
    return static_cast<int>(lossqueue::bloqueio_por_servidores(
        lambda, mi, static_cast<short>(c), servidores, bigb, static_cast<std::size_t>(capacidade)));
}

// The B that the run prints for these entries (acha_medidas): its float's
// digits where they print right, which may differ from the exact B in the
// sixth decimal.
EMSCRIPTEN_KEEPALIVE double filas_lossqueue_bigb_impresso(double lambda, double mi, int c) {
    long double u = 0;
    long double w = 0;
    double s = 0;
    double p0 = 0;
    float n = 0;
    double bigb = 0;
    double lambda_a = 0;
    double l = 0;
    double rho = 0;
    lossqueue::acha_medidas(lambda, mi, static_cast<short>(c), u, s, p0, n, bigb, lambda_a, l, w,
                            rho);
    return bigb;
}

} // extern "C"
