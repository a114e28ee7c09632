// finqueue's run in the table of runs: its measures by finqueue's own model,
// its lines by finqueue's own printing.
#include "finqueue/linhas.h"
#include "finqueue/medidas.h"
#include "web/lado/resultados.h"

namespace lado {

std::string resultados_finqueue(const double* entradas, int n) {
    if (n != 3) {
        return "";
    }
    const auto lambda = static_cast<float>(entradas[0]);
    const auto mi = static_cast<float>(entradas[1]);
    const auto k = static_cast<short>(entradas[2]);
    float u = 0, p0 = 0, pk = 0, rho = 0, lambda_a = 0, l = 0, lq = 0;
    double w = 0, wq = 0;
    finqueue::acha_medidas(lambda, mi, k, u, p0, pk, rho, lambda_a, l, lq, w, wq);
    return json({finqueue::eco_lambda(lambda), finqueue::eco_mi(mi), finqueue::eco_k(k)},
                finqueue::linhas_do_resultado(u, p0, rho, lambda_a, l, lq, w, wq));
}

} // namespace lado

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

extern "C" EMSCRIPTEN_KEEPALIVE int filas_finqueue_resultados(const double* entradas, int n,
                                                              char* saida, int capacidade) {
    return lado::copia(lado::resultados_finqueue(entradas, n), saida, capacidade);
}
#endif
