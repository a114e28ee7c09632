// What tracequeue's study panel shows, from the run itself replayed from the
// generator's state at its start: each customer's times, the number in the
// system over time and its average, the mean wait in the queue, and the
// M/M/1 model's means. Linked only into the program of the web page; the
// page calls these in an instance of its own, never in the running program.
#include <cstddef>
#include <cstdint>

#include <emscripten/emscripten.h>

#include "tracequeue/trajetoria.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE int filas_tracequeue_clientes(int n, double chegada, double duracao, double s1,
                                                   double s2, double* tempo_chegada, double* inicio,
                                                   double* saida, double* espera, int capacidade) {
    return static_cast<int>(tracequeue::clientes(
        static_cast<short>(n), chegada, duracao, static_cast<std::uint32_t>(s1),
        static_cast<std::uint32_t>(s2), tempo_chegada, inicio, saida, espera,
        static_cast<std::size_t>(capacidade)));
}

EMSCRIPTEN_KEEPALIVE int filas_tracequeue_sistema(int n, double chegada, double duracao, double s1,
                                                  double s2, double* tempos, int* numero,
                                                  int capacidade) {
    return static_cast<int>(tracequeue::sistema(
        static_cast<short>(n), chegada, duracao, static_cast<std::uint32_t>(s1),
        static_cast<std::uint32_t>(s2), tempos, numero, static_cast<std::size_t>(capacidade)));
}

// The run's averages: saida[0] the time average of the number in the system,
// saida[1] the mean wait in the queue (the run's twt over its customers, the
// sum of the waits in the extended format).
EMSCRIPTEN_KEEPALIVE void filas_tracequeue_medias(int n, double chegada, double duracao, double s1,
                                                  double s2, double* saida) {
    const auto a = static_cast<std::uint32_t>(s1);
    const auto b = static_cast<std::uint32_t>(s2);
    saida[0] = tracequeue::media_no_sistema(static_cast<short>(n), chegada, duracao, a, b);
    const tracequeue::Trajetoria t =
        tracequeue::trajetoria(static_cast<short>(n), chegada, duracao, EstadoGerador{a, b});
    long double soma = 0;
    for (const double espera : t.espera) {
        soma += espera;
    }
    saida[1] = static_cast<double>(soma / n);
}

// The M/M/1 means l, lq, w, wq at the run's rates; 0 without a steady state.
EMSCRIPTEN_KEEPALIVE int filas_tracequeue_modelo(double chegada, double duracao, double* saida) {
    return tracequeue::medias_mm1(chegada, duracao, saida[0], saida[1], saida[2], saida[3]) ? 1 : 0;
}

} // extern "C"
