// A value of the extended format as the shortest decimal that reads back as
// itself: the text of "%.*Lg" with the fewest digits (1 to 21) whose value
// rounds to the same value of the format, from the exact value, alike on
// every target (Emscripten's printf takes a long double through a double,
// and a binary128 long double reads a decimal back into other bits).
#pragma once

#include <string>

#include "exato/estendido.h"

namespace exato {

// "%.*Lg" of x with the least number of significant digits whose decimal,
// read to the nearest value of the format (ties to even), is x: "0", "-0",
// "inf", "-inf" and "nan" as they are; a whole number below 10^15 in
// magnitude written whole, without an exponent.
std::string decimal_curto(Estendido x);

} // namespace exato
