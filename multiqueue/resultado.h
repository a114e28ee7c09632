// The text of one result line's value, as the screen and the report show
// it: six decimals ("%lf"), or the word "infinito" for a value without a
// finite number.
#pragma once

#include <string>

namespace multiqueue {

// "%lf" of valor where finito and valor is finite, "infinito" elsewhere.
std::string texto_do_resultado(double valor, bool finito);

} // namespace multiqueue
