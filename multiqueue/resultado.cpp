#include "multiqueue/resultado.h"

#include <cmath>
#include <cstdio>

namespace multiqueue {

std::string texto_do_resultado(double valor, bool finito) {
    if (!finito || !std::isfinite(valor)) {
        return "infinito";
    }
    char texto[400]; // the largest double takes 316 characters
    std::snprintf(texto, sizeof texto, "%lf", valor);
    return texto;
}

} // namespace multiqueue
