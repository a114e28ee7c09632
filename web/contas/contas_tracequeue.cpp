// tracequeue's steps for the page's "As contas desta simulação"
// (web/contas/texto_tracequeue.h). Linked only into the program of the web
// page; the page calls it in an instance of its own, never in the running
// program.
#include <cstdint>

#include <emscripten/emscripten.h>

#include "tracequeue/gerador.h"
#include "web/contas/contas_json.h"
#include "web/contas/texto_tracequeue.h"

extern "C" {

// The run's entries (the number of arrivals, the two rates, the generator's
// state at the run's start s1, s2) as the program passes them on; returns
// the length of the whole text, writing at most capacidade bytes of it (no
// terminating zero): the page calls again with room enough where it was short.
EMSCRIPTEN_KEEPALIVE int filas_tracequeue_contas(const double* entradas, int n, char* saida,
                                                 int capacidade) {
    if (n < 5) {
        return contas::copia("null", saida, capacidade);
    }
    const EstadoGerador estado{static_cast<std::uint32_t>(entradas[3]),
                               static_cast<std::uint32_t>(entradas[4])};
    return contas::copia(
        contas::texto_tracequeue(static_cast<short>(entradas[0]), entradas[1], entradas[2], estado),
        saida, capacidade);
}

} // extern "C"
