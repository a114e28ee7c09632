// Inside the console layer: the conversions between reals and their decimal
// text behind the number reader and escreve_fixo (console.h), the same on
// every platform: std::from_chars and std::to_chars where the C++ library
// has them for reals, and where it does not (Emscripten 3.1.6's libc++) the
// C library's strtof/strtod and snprintf, which round alike (correctly) in
// the "C" locale the programs never leave.
#pragma once

#include <system_error>

#include "console/console.h"

namespace console {

// As std::from_chars for a float or a double in the general format: errc{}
// and the nearest value, or result_out_of_range with the value untouched
// when the text overflows the type or rounds to zero from a nonzero digit.
// The text is a complete number (the caller checks its syntax).
std::errc le_real(const char* inicio, const char* fim, float& valor);
std::errc le_real(const char* inicio, const char* fim, double& valor);

// The same through the C library, on every platform (the fallback, tested
// beside the C++ library's).
std::errc le_real_c(const char* inicio, const char* fim, float& valor);
std::errc le_real_c(const char* inicio, const char* fim, double& valor);
char* escreve_fixo_c(char* texto, char* fim, double x, int decimais);

} // namespace console
