// What multiqueue's study panel shows, from multiqueue's own model: p_n up
// to where the tail falls below 0.1 %, P(Wq > t) along t, and Wq and
// P(Wq > 0) against the number of servers, and the P(Wq > 0) and Wq that the
// run prints beside them. Linked only into the program of
// the web page; the page calls these in an instance of its own, never in the
// running program.
#include <cstddef>
#include <cstdint>
#include <limits>

#include <emscripten/emscripten.h>

#include "multiqueue/distribuicao.h"
#include "multiqueue/medidas.h"

extern "C" {

// The number of values, at most the largest int (a rho next to 1).
EMSCRIPTEN_KEEPALIVE int filas_multiqueue_probabilidades(float lambda, float mi, int c,
                                                         double* saida, int capacidade) {
    const std::size_t n =
        multiqueue::probabilidades(lambda, mi, static_cast<short>(c), multiqueue::cauda_do_painel,
                                   saida, static_cast<std::size_t>(capacidade));
    const std::size_t maximo = static_cast<std::size_t>(std::numeric_limits<int>::max());
    return static_cast<int>(n < maximo ? n : maximo);
}

EMSCRIPTEN_KEEPALIVE double filas_multiqueue_cauda(float lambda, float mi, int c, int n) {
    return multiqueue::cauda(lambda, mi, static_cast<short>(c), static_cast<std::size_t>(n));
}

EMSCRIPTEN_KEEPALIVE int filas_multiqueue_espera(float lambda, float mi, int c, int pontos,
                                                 double* tempos, double* probabilidades,
                                                 int capacidade) {
    return static_cast<int>(multiqueue::espera_excedida(
        lambda, mi, static_cast<short>(c), static_cast<std::size_t>(pontos), tempos, probabilidades,
        static_cast<std::size_t>(capacidade)));
}

EMSCRIPTEN_KEEPALIVE int filas_multiqueue_servidores(float lambda, float mi, int c, int* servidores,
                                                     double* wq, double* espera, int capacidade) {
    return static_cast<int>(multiqueue::por_servidores(lambda, mi, static_cast<short>(c),
                                                       servidores, wq, espera,
                                                       static_cast<std::size_t>(capacidade)));
}

// The P(Wq > 0) and Wq that the run prints for these entries (acha_medidas):
// the float formulas' digits where they print right, which may differ from
// the exact values in the sixth decimal. Into saida[0] and saida[1]; returns
// 0, leaving them alone, where the queue has no steady state.
EMSCRIPTEN_KEEPALIVE int filas_multiqueue_impressos(float lambda, float mi, int c, double* saida) {
    double rho = 0;
    float po = 0;
    float bigc = 0;
    float lq = 0;
    double wq = 0;
    double piq = 0;
    if (!multiqueue::acha_medidas(lambda, mi, static_cast<short>(c), rho, po, bigc, lq, wq, piq)) {
        return 0;
    }
    saida[0] = bigc;
    saida[1] = wq;
    return 1;
}

} // extern "C"
