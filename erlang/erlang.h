// Numerics shared by the calculators, in long double: the Erlang B recursion
// and the logarithm of the truncated exponential sum of the M/M/c and M/M/c/c
// measures, and, for all three calculators, the check of a printed measure
// against its accurate value and the choice between the two.
#pragma once

namespace erlang {

// Erlang B, B(c) = (a^c / c!) / sum_{i=0..c} a^i / i!, by the recursion
// B(0) = 1, B(k) = a B(k-1) / (k + a B(k-1)): every step adds and divides
// positive terms, so the relative error stays within some 2c units of the
// last place. Range: a >= 0 finite, any c (B = 1 for c <= 0); the result lies
// in [0, 1].
long double erlang_b(long double a, int c);

// 1 - B(c) formed without the subtraction: c / (c + a B(c-1)). Range as for
// erlang_b; 0 for c <= 0, in [0, 1] otherwise.
long double erlang_b_livre(long double a, int c);

// ln sum_{i=0..c} a^i / i!, from ln S = c ln a - ln c! - ln B(c), with b the
// value of erlang_b(a, c); where B(c) falls below the normal range, c lies far
// above a and S is e^a to the precision of the format. The absolute error is
// some units of the last place of c |ln a| + ln c!; the result is never
// below 0. Range: a > 0 finite, c >= 0 (0 for c = 0).
long double log_soma(long double a, int c, long double b);

// How far a printed measure may lie from its accurate value: this much for
// values below 1, this much times the value above, so max(1e-6, 1e-6 |exact|):
// about the seventh significant digit, the precision a float carries, or the
// sixth decimal below 1.
inline constexpr long double tolerancia = 1e-6L;

// Whether a measure prints right: valor is finite and, rounded to the six
// decimals that "%lf" shows, lies within tolerancia max(1, |exato|) of exato.
bool confere(long double valor, long double exato);

// The value to print: the formula's where it prints right (confere) and lies
// within [minimo, maximo], the accurate one elsewhere (also for a NaN).
long double escolhe(long double formula, long double exato, long double minimo, long double maximo);

} // namespace erlang
