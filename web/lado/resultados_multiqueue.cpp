// multiqueue's run in the table of runs: its measures by multiqueue's own
// model, its lines by multiqueue's own printing.
#include "multiqueue/linhas.h"
#include "multiqueue/medidas.h"
#include "web/lado/resultados.h"

namespace lado {

std::string resultados_multiqueue(const double* entradas, int n) {
    if (n != 3) {
        return "";
    }
    const auto lambda = static_cast<float>(entradas[0]);
    const auto mi = static_cast<float>(entradas[1]);
    const auto c = static_cast<short>(entradas[2]);
    double rho, wq = 0, piq = 0;
    float po = 0, bigc = 1, lq = 0;
    const bool estavel = multiqueue::acha_medidas(lambda, mi, c, rho, po, bigc, lq, wq, piq);
    return json({multiqueue::eco_lambda(lambda), multiqueue::eco_mi(mi), multiqueue::eco_c(c)},
                multiqueue::linhas_do_resultado(rho, po, bigc, lq, wq, piq, estavel));
}

} // namespace lado

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

extern "C" EMSCRIPTEN_KEEPALIVE int filas_multiqueue_resultados(const double* entradas, int n,
                                                                char* saida, int capacidade) {
    return lado::copia(lado::resultados_multiqueue(entradas, n), saida, capacidade);
}
#endif
