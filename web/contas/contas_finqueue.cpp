// finqueue's steps for the page's "As contas desta simulação"
// (web/contas/texto_finqueue.h). Linked only into the program of the web
// page; the page calls it in an instance of its own, never in the running
// program.
#include <emscripten/emscripten.h>

#include "web/contas/contas_json.h"
#include "web/contas/texto_finqueue.h"

extern "C" {

// The run's entries (lambda, mi, k) as the program passes them on; returns
// the length of the whole text, writing at most capacidade bytes of it (no
// terminating zero): the page calls again with room enough where it was short.
EMSCRIPTEN_KEEPALIVE int filas_finqueue_contas(const double* entradas, int n, char* saida,
                                               int capacidade) {
    if (n < 3) {
        return contas::copia("null", saida, capacidade);
    }
    return contas::copia(contas::texto_finqueue(static_cast<float>(entradas[0]),
                                                static_cast<float>(entradas[1]),
                                                static_cast<short>(entradas[2])),
                         saida, capacidade);
}

} // extern "C"
