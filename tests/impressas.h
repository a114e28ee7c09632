// Measures as the programs print them, for tables of worked values.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>

// "%f": six decimals.
inline std::string seis(double x) {
    char texto[64];
    std::snprintf(texto, sizeof texto, "%f", x);
    return texto;
}

// Several values printed with "%f", separated by one blank.
inline std::string impressas(std::initializer_list<double> valores) {
    std::string texto;
    for (double x : valores) {
        texto += (texto.empty() ? "" : " ") + seis(x);
    }
    return texto;
}
