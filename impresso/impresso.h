// The printed value of a measure. The calculators work a measure out twice,
// by its textbook formula and by an accurate method, and print the formula's
// value wherever it prints right, the accurate one elsewhere: this is the
// rule that decides, and the tolerance it allows.
#pragma once

namespace impresso {

// How far a printed measure may lie from its accurate value: this much for
// values below 1, this much times the value above, so max(1e-6, 1e-6 |exact|):
// about the seventh significant digit, the precision a float carries, or the
// sixth decimal below 1.
inline constexpr long double tolerancia = 1e-6L;

// Whether a measure prints right: valor is finite and, rounded to the six
// decimals that "%lf" shows, lies within tolerancia max(1, |exato|) of exato
// (of an infinite exato, every finite valor does; of a NaN, none). Decided
// exactly, on the printed digits and exact multiples of exato, with
// tolerancia the decimal 10^-6 itself: a value on the very edge of the
// tolerance is taken, alike on every processor.
bool confere(long double valor, long double exato);

// The value to print: the formula's where it prints right (confere) and lies
// within [minimo, maximo], the accurate one elsewhere (also for a NaN).
long double escolhe(long double formula, long double exato, long double minimo, long double maximo);

} // namespace impresso
