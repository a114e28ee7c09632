// Measures of the M/M/c queue (Erlang C): lambda the arrival rate, mi the
// service rate of one server, c the number of servers, a = lambda / mi and
// rho = lambda / (c mi). The textbook functions store every value as a float
// at the points that decide the printed digits; the exact functions compute
// the same measures in long double from the entries themselves, and the run
// prints the textbook value wherever it is right and the exact one elsewhere.
#pragma once

#include <vector>

namespace multiqueue {

// n! as the chain of float products, fl(i fl((i-1)!)); 1 for n of 0 or less.
// Finite up to n = 34.
float fatorial(short n);

// rho = fl(lambda / (c mi)), the product c mi carried unrounded. Any positive
// entries; infinity where the quotient passes the float range (about 3.4e38).
float find_rho(float lambda, float mi, short c);

// The textbook functions. They take the stored float rho and are meant for
// 1 <= c <= 34 (c! a finite float) and rho < 1; each stores its result as a
// float, so a result below about 1.2e-38 loses digits or becomes 0 and one
// above 3.4e38 becomes infinity, and their error grows like 6e-8 / (1 - rho).
// po = 1 / (sum_{i<c} fl(a)^i / i! + fl(a)^c / (c! (1 - rho))), the sum
// rounded to float after every term.
float find_op(float lambda, float mi, short c, float rho);
// bigc = a^c po / (c! (1 - rho)).
float find_bigc(float lambda, float mi, short c, float rho, float po);
// lq = (bigc / (1 - rho)) rho.
float find_lq(float rho, float bigc);
// wq = bigc / (c mi (1 - rho)).
float find_wq(float mi, short c, float rho, float bigc);
// piq = ln(10 bigc) / (c mi (1 - rho)), not yet clamped at 0.
float find_piq(float mi, short c, float rho, float bigc);

// Whether the queue has a steady state: lambda < c mi, decided exactly (the
// product of a 16-bit count and a float is exact in long double). Any
// entries.
bool estavel(float lambda, float mi, short c);

// The exact functions, in long double from the entries as stored: a and rho
// are their exact ratios to 2^-64, and 1 - rho is formed as
// (c mi - lambda) / (c mi), which cancels nothing. Range: lambda > 0 and
// mi > 0 finite floats (subnormal ones too), 1 <= c <= 32767, and for all but
// find_rho_exato lambda < c mi. The relative error stays below 1e-12 (a few
// units of the last place times c), except where a result leaves the long
// double range (po below 1e-4900 gives 0).

// rho = lambda / (c mi); any positive entries (rho up to about 2.4e83).
long double find_rho_exato(float lambda, float mi, short c);
// Erlang B, B = (a^c / c!) / sum_{i<=c} a^i / i!, by its recursion; in [0, 1].
long double find_bigb(float lambda, float mi, short c);
// po = 1 / (S (1 + B rho / (1 - rho))), with S = sum_{i<=c} a^i / i! taken
// through its logarithm, since sum_{i<c} a^i / i! + a^c / (c! (1 - rho)) =
// S ((1 - B) + B / (1 - rho)); in [0, 1].
long double find_op_exato(float lambda, float mi, short c, long double bigb);
// B(0), B(1), ..., B(c) in one pass of find_bigb's recursion: element c is
// find_bigb(lambda, mi, c) bit for bit.
std::vector<long double> acha_recursao_b(float lambda, float mi, short c);
// Erlang C, bigc = B / ((1 - rho) + rho B), both terms of the denominator
// positive; in [0, 1].
long double find_bigc_exato(float lambda, float mi, short c, long double bigb);
// lq = bigc rho / (1 - rho); at most about 2.7e11 for float entries.
long double find_lq_exato(float lambda, float mi, short c, long double bigc);
// wq = bigc / (c mi - lambda); up to about 7e44 for subnormal rates, beyond
// the float range.
long double find_wq_exato(float lambda, float mi, short c, long double bigc);
// piq = max(0, ln(10 bigc) / (c mi - lambda)), clamped; up to about 1.7e45.
// The logarithm is log1p(10 bigc - 1), with 10 bigc - 1 formed exactly from
// the entries for c = 1 (10 lambda / mi - 1) and c = 2 ((10 lambda^2 -
// lambda mi - 2 mi^2) / (mi (2 mi + lambda))). For c >= 3 it carries the
// absolute error of bigc, some 1e-18 times c, which divided by a tiny
// c mi - lambda (rates near the bottom of the float range) can exceed the
// measure where 10 bigc lies within about 1e-14 of 1.
long double find_piq_exato(float lambda, float mi, short c, long double bigc);

// Every step of a run as acha_medidas takes it, in its order: rho; without
// a steady state nothing more. Then the exact measures, and the formulas in
// float where the float rho is below 1 (formulas): find_op and find_bigc
// for c <= 34 (fatorial_finito), above that po and bigc as the floats of
// the exact values; then find_lq, find_wq and find_piq. Each printed value
// is the formula's where it prints right, the exact one elsewhere.
struct Passos {
    bool estavel = false;
    bool formulas = false;
    bool fatorial_finito = false;
    float rho_f = 0;
    // find_op's sum: a = fl(lambda / mi); for i = 0..c, a^i as the power
    // function gives it, i! and the sum after the term of i (the last term
    // a^c / (c! (1 - rho))).
    float a = 0;
    std::vector<double> potencias;
    std::vector<float> fatoriais;
    std::vector<float> somas;
    // find_bigc's x = lambda / mi as a double and x^c; find_piq's
    // y = 10 bigc as a double and ln y.
    double x = 0, xc = 0, y = 0, ln_y = 0;
    // The formulas' values as stored (piq before the clamp), NaN where
    // they did not run.
    struct Formulas {
        float po = 0, bigc = 0, lq = 0, wq = 0, piq = 0;
    } formula;
    // The exact measures, and Erlang B beneath them.
    struct Exatos {
        long double rho = 0, bigb = 0, po = 0, bigc = 0, lq = 0, wq = 0, piq = 0;
    } exato;
    // What acha_medidas gives.
    double rho = 0;
    float po = 0, bigc = 0, lq = 0;
    double wq = 0, piq = 0;
};
Passos acha_passos(float lambda, float mi, short c);

// The whole run, for lambda > 0 and mi > 0 finite floats and
// 1 <= c <= 32767. rho is always set: the float rho where it prints right, the
// exact one otherwise (beyond the float range for unstable entries, so it is
// held as a double). Returns false, with only rho set, when the queue has no
// steady state (lambda >= c mi). Otherwise every measure is the textbook value
// (the textbook functions for c <= 34; above, their lq, wq and piq from the
// float of the exact bigc) wherever it is finite, prints within
// max(1e-6, 1e-6 |exact|) of the exact value and keeps a probability at most
// 1; elsewhere it is the exact value, stored in the same width, except wq and
// piq, held as doubles since they can pass the float range. piq is clamped at
// 0.
bool acha_medidas(float lambda, float mi, short c, double& rho, float& po, float& bigc, float& lq,
                  double& wq, double& piq);

} // namespace multiqueue
