// The text of a result's value as the screen and the report show it: six
// decimals, "%lf" for a double and every digit of a value held wider than a
// double (u and w), as "%Lf" writes it, on every platform.
#pragma once

#include <string>

namespace lossqueue {

std::string seis_decimais(double valor);
std::string seis_decimais(long double valor);

} // namespace lossqueue
