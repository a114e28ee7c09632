// lossqueue's run in the table of runs: its measures by lossqueue's own
// model, its lines by lossqueue's own printing.
#include "lossqueue/linhas.h"
#include "lossqueue/medidas.h"
#include "web/lado/resultados.h"

namespace lado {

std::string resultados_lossqueue(const double* entradas, int n) {
    if (n != 3) {
        return "";
    }
    const double lambda = entradas[0];
    const double mi = entradas[1];
    const auto c = static_cast<short>(entradas[2]);
    long double u, w;
    double s, p0, bigb, lambda_a, l, rho;
    float termo;
    lossqueue::acha_medidas(lambda, mi, c, u, s, p0, termo, bigb, lambda_a, l, w, rho);
    return json({lossqueue::eco_lambda(lambda), lossqueue::eco_mi(mi), lossqueue::eco_c(c)},
                lossqueue::linhas_do_resultado(u, p0, bigb, lambda_a, l, w, rho));
}

} // namespace lado

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

extern "C" EMSCRIPTEN_KEEPALIVE int filas_lossqueue_resultados(const double* entradas, int n,
                                                               char* saida, int capacidade) {
    return lado::copia(lado::resultados_lossqueue(entradas, n), saida, capacidade);
}
#endif
