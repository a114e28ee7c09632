#include "console/conversao.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace console {

namespace {

// strtof or strtod on a copy that ends in a NUL, read as from_chars reads.
template <typename Real>
std::errc le_c(const char* inicio, const char* fim, Real& valor,
               Real (*converte)(const char*, char**)) {
    // The number reader's canonical form: at most some 840 characters.
    char texto[1024];
    const size_t n = std::min(static_cast<size_t>(fim - inicio), sizeof texto - 1);
    std::copy(inicio, inicio + n, texto);
    texto[n] = '\0';
    const Real lido = converte(texto, nullptr);
    if (std::isinf(lido)) {
        return std::errc::result_out_of_range;
    }
    if (lido == 0 && std::any_of(inicio, fim, [](char c) { return c >= '1' && c <= '9'; })) {
        // A nonzero mantissa rounded to zero, unless the digits are those of
        // an exponent only.
        const char* e = std::find_if(inicio, fim, [](char c) { return c == 'e' || c == 'E'; });
        if (std::any_of(inicio, e, [](char c) { return c >= '1' && c <= '9'; })) {
            return std::errc::result_out_of_range;
        }
    }
    valor = lido;
    return std::errc{};
}

#if defined(FILAS_SEM_CHARCONV_REAL)
constexpr bool charconv_real = false;
#else
constexpr bool charconv_real = true;
#endif

template <typename Real>
std::errc le(const char* inicio, const char* fim, Real& valor) {
    if constexpr (charconv_real) {
        return std::from_chars(inicio, fim, valor).ec;
    } else {
        return le_real_c(inicio, fim, valor);
    }
}

} // namespace

std::errc le_real_c(const char* inicio, const char* fim, float& valor) {
    return le_c<float>(inicio, fim, valor, std::strtof);
}

std::errc le_real_c(const char* inicio, const char* fim, double& valor) {
    return le_c<double>(inicio, fim, valor, std::strtod);
}

char* escreve_fixo_c(char* texto, char* fim, double x, int decimais) {
    const int n = std::snprintf(texto, static_cast<size_t>(fim - texto), "%.*f", decimais, x);
    return texto + std::min<long>(n, fim - texto);
}

std::errc le_real(const char* inicio, const char* fim, float& valor) {
    return le(inicio, fim, valor);
}

std::errc le_real(const char* inicio, const char* fim, double& valor) {
    return le(inicio, fim, valor);
}

char* escreve_fixo(char* texto, char* fim, double x, int decimais) {
#if defined(FILAS_SEM_CHARCONV_REAL)
    return escreve_fixo_c(texto, fim, x, decimais);
#else
    return std::to_chars(texto, fim, x, std::chars_format::fixed, decimais).ptr;
#endif
}

} // namespace console
