// Powers and logarithms as the doubles nearest to their exact values, the
// same bits on every platform. The C libraries' pow and log miss the nearest
// double now and then, each library in other places, and some formulas
// carry that last bit up to the printed digits. These are formed in
// double-double arithmetic (duplo.h) from exact sums and products, with the
// error bounds below, and rounded once: the result is the nearest double
// unless the exact value lies within that bound of halfway between two
// doubles (ties, where x^e is exactly halfway, go to even).
#pragma once

#include "exato/duplo.h"

namespace exato {

// x^e for finite x and e >= 0, also for a negative x. Wherever x^e lies in
// the normal double range it is rounded from potencia_duplo; beyond that
// range (infinite, zero or subnormal), for e < 0, an infinite or NaN x, it is
// the C library's pow.
double potencia(double x, int e);

// x^e = p 2^expoente for 0 < x finite and e >= 0, with the high part of p in
// (2^-400, 1]. Relative error below e 2^-102 (each of the at most 2 log2 e
// double-double products errs by less than 7 2^-106, and squaring doubles
// the error a base already carries, so the errors sum to less than e times
// one product's); exact where every partial product fits in 106 bits.
Duplo potencia_duplo(double x, int e, long long& expoente);

// ln u for u > 0 finite; -infinity for 0, NaN for a negative u or NaN,
// infinity for infinity.
double logaritmo(double u);

// ln u for u > 0 finite, with relative error below 2^-97 (0 for u = 1): a
// table of 363 logarithms to 2^-107 reduces u to 1 + r with |r| < 2^-9.4,
// the series of ln(1 + r) is cut after r^12 (below 2^-113) and its tail
// from r^5 on is summed in doubles (below 2^-100); adding the table's value
// and k ln 2 at most triples the relative error of the parts.
Duplo logaritmo_duplo(double u);

// ln u for u > 0 finite, quickly, with relative error below 2^-67: the same
// reduction, k ln 2 - ln v + r - r^2/2 in exact sums and products, the rest
// in doubles. logaritmo takes its high part where its rounding is decided.
Duplo logaritmo_rapido(double u);

} // namespace exato
