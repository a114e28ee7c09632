/*
 * Formats doubles through snprintf but long doubles through the project's extended format, so the
 * latter avoid the platform's own printf.
 */
#include "lossqueue/resultado.h"

#include <cstdio>

#include "exato/estendido.h"

namespace lossqueue {

std::string seis_decimais(double valor) {
    char texto[400]; // the largest double takes 316 characters
    std::snprintf(texto, sizeof texto, "%lf", valor);
    return texto;
}

std::string seis_decimais(long double valor) {
    return exato::decimal_fixo(exato::Estendido(valor), 6);
}

} // namespace lossqueue
