// The study panel's numbers as text, by the C library's printf as the
// programs print theirs: "%f" for the tables, "%.17g" (every double read back
// as itself) for the downloaded data, and an entry as the shortest number
// that the program reads back as the value it stored, for the teacher's link.
// Linked into each program of the web page, beside its model's exports.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <emscripten/emscripten.h>

extern "C" {

// The n values, each as "%f" (completo 0) or "%.17g" (completo 1), one a
// line. Writes at most capacidade bytes (no terminating zero) and returns the
// length of the whole text.
EMSCRIPTEN_KEEPALIVE int filas_estudo_textos(const double* valores, int n, int completo,
                                             char* saida, int capacidade) {
    int tamanho = 0;
    char texto[400];
    for (int i = 0; i < n; ++i) {
        const int escrito =
            std::snprintf(texto, sizeof texto, completo ? "%.17g\n" : "%f\n", valores[i]);
        for (int j = 0; j < escrito; ++j, ++tamanho) {
            if (tamanho < capacidade) {
                saida[tamanho] = texto[j];
            }
        }
    }
    return tamanho;
}

// The entry as the shortest "%.*g" that strtof (de_float 1) or strtod reads
// back as the value: the program's reader rounds a decimal once, to nearest,
// as they do. A whole number below 10^15 is written whole, without an
// exponent: so is every count, which the program reads as digits only.
// Returns its length (at most 31) in saida, zero-terminated.
EMSCRIPTEN_KEEPALIVE int filas_estudo_entrada(double valor, int de_float, char* saida) {
    if (valor == std::trunc(valor) && std::fabs(valor) < 1e15) {
        return std::snprintf(saida, 32, "%.0f", valor);
    }
    int tamanho = 0;
    for (int digitos = 1; digitos <= 17; ++digitos) {
        tamanho = std::snprintf(saida, 32, "%.*g", digitos, valor);
        const bool igual = de_float ? std::strtof(saida, nullptr) == static_cast<float>(valor)
                                    : std::strtod(saida, nullptr) == valor;
        if (igual) {
            break;
        }
    }
    return tamanho;
}

} // extern "C"
