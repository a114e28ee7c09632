// Powers and logarithms as the doubles nearest to their exact values, the
// same bits on every platform. The C libraries' pow and log miss the nearest
// double now and then, each library in other places, and some formulas
// carry that last bit up to the printed digits; these are formed in
// double-double arithmetic from exact sums and products, some 2^-98
// relative, and rounded once.
#pragma once

namespace exato {

// x^e for x > 0 and e >= 0. Where the result leaves the normal double range
// it is the C library's: infinite, zero, or far below every printed digit.
double potencia(double x, int e);

// ln u for u > 0 finite; NaN for 0, a negative u or NaN.
double logaritmo(double u);

} // namespace exato
