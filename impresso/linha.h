// A line that a program prints into its report (and, for a result, first on
// its screen): the line breaks and tabs before it, its label, its value as
// printed and what follows. The programs write texto(); what shows a run's
// entries and results beside the screen (the web page's table of runs) reads
// the label and the value apart, so that each is the program's own text.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

#include "console/console.h"

namespace impresso {

struct Linha {
    std::string antes;  // line breaks and tabs before the label
    std::string rotulo; // the label, as printed ("Utilizacao do Servidor: ")
    std::string valor;  // the value, as printed ("0.888889"); empty for a line without one
    std::string depois; // what follows the value (a line break), or nothing

    std::string texto() const {
        return antes + rotulo + valor + depois;
    }
};

// The text that printf writes for the format and its arguments.
__attribute__((format(CONSOLE_FORMATO_PRINTF, 1, 2))) inline std::string
formata(const char* formato, ...) {
    std::va_list args;
    va_start(args, formato);
    std::va_list copia;
    va_copy(copia, args);
    const int tamanho = std::vsnprintf(nullptr, 0, formato, args);
    va_end(args);
    std::string texto(tamanho > 0 ? static_cast<std::size_t>(tamanho) + 1 : 1, '\0');
    if (tamanho > 0) {
        std::vsnprintf(texto.data(), texto.size(), formato, copia);
    }
    va_end(copia);
    texto.resize(tamanho > 0 ? static_cast<std::size_t>(tamanho) : 0);
    return texto;
}

} // namespace impresso
