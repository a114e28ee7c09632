// Steady-state measures of the M/M/1/K queue: arrival rate lambda, service
// rate mi, system capacity k, traffic intensity u = lambda / mi.
#pragma once

namespace finqueue {

// The three textbook functions, each stored as a float where the formula
// says, with u the caller's narrowed lambda / mi and the powers of u from the
// double power function. Rates equal as floats select the u = 1 values.
// Defined for lambda, mi > 0 and k from 1 to 32767; the range given with
// each is where its printed value is right to max(1e-6, 1e-6 |exact|) (see
// impresso::tolerancia).

// p0 = (1 - u) / (1 - u^(k+1)), narrowed once; 1 / (k + 1) for equal rates.
// Right over the whole range: where u^(k+1) rounds to 0 or overflows, p0
// comes out as 1 - u or 0, the right values to six decimals.
float acha_p0(float lambda, float mi, short k, float u);

// pk = (1 - u) u^k / (1 - u^(k+1)), the product held unnarrowed until the
// division, narrowed once; 1 / (k + 1) for equal rates. Right except for
// u > 1 once u^(k+1) overflows a double: u = 2 gives 0 at k = 1023 and NaN
// from k = 1024 on. Right as printed, pk is still a float next to 1 for a
// large u, and 1 minus it loses the digits of the complement.
float acha_pk(float lambda, float mi, short k, float u);

// l = n / d with n = u (1 - (k+1) u^k + k u^(k+1)) and
// d = (1 - u^(k+1)) (1 - u) each narrowed, and the quotient narrowed; k / 2
// for equal rates. Wrong where u is within a few millionths of 1 with k from
// 2 to a few thousand, since the bracket of n cancels (u = 1 - 2^-24, k = 117:
// 58.469 for 58.500); where u is within about 1e-2 of 1 with k from about
// 100 on, since l is so steep there that the rounding of lambda / mi to u
// moves it (13.25 / 13.3, k = 1000: 241.3871 for 241.3858); and where n
// overflows a float for u > 1 with a large k (u = 2 from k = 121 on,
// u = 1.01 from k = 8471 on).
float acha_l(float lambda, float mi, short k, float u);

// l's numerator n and denominator d as acha_l stores them, for unequal rates.
void termos_de_l(float u, short k, float& n, float& d);

// Whether lambda / mi is finite as a float; the traffic intensity is stored
// as one, so the dialogue asks again for a service rate where it is not.
bool razao_finita(float lambda, float mi);

// The whole set in the driver's order, for lambda, mi > 0 with a finite
// float u and k from 1 to 32767: u = fl(lambda / mi), p0, pk, rho, lambda_a,
// l, lq, w, wq. Each measure is first formed by the textbook arithmetic,
// every step reading the stored values before it:
//   p0, pk, l  the functions above
//   rho        (1 - pk) u        wrong from u = 20 or so up (the stored pk
//   lambda_a   (1 - pk) lambda   leaves 1 - pk a relative error of up to
//                                2^-25 u), above 1 or mi by a rounding for
//                                larger k and u from 2 to 500
//   lq         l - (1 - p0)      about 3e-8 off in low traffic, where p0 is
//                                next to 1
//   w          l / lambda_a      wrong wherever lambda_a or l is, and beyond
//   wq         lq / lambda_a     the float range for tiny rates; wq also for
//                                lambda_a below about 0.03 in low traffic,
//                                where it divides the error of lq
// and kept where its printed value ("%f") is within max(1e-6, 1e-6 |exact|)
// of the exact value of the model at the stored rates (their ratio
// unrounded) and, for p0, pk and rho, within [0, 1], for lambda_a within
// [0, min(lambda, mi)], for l within [0, k]. Elsewhere the measure is the
// exact value, formed in the extended format from the rates themselves and
// narrowed only when stored, right to about 1e-11 over the whole range:
//   with r = min(lambda, mi) / max(lambda, mi), 1 - r = |lambda - mi| / max,
//   log r = log1p(-(1 - r)) near r = 1, every power of r an exp and every
//   complement 1 - r^n an expm1 of a multiple of log r; then
//   a = (1 - r^k) / (1 - r^(k+1)), q0 = (1 - r) / (1 - r^(k+1)), qk = q0 r^k,
//   lr = r / (1 - r) - (k + 1) r^(k+1) / (1 - r^(k+1)).
//   u < 1: p0 = q0, pk = qk, rho = r a, lambda_a = lambda a, l = lr,
//          lq = q0 r^2 (1 - k r^(k-1) + (k-1) r^k) / (1 - r)^2 for r <= 1/2,
//          lr - rho above;
//   u > 1: p0 = qk, pk = q0, rho = a, lambda_a = mi a, l = k - lr,
//          lq = k - lr - a;
//   equal rates: p0 = pk = 1 / (k + 1), rho = k / (k + 1), l = k / 2,
//          lq = k (k - 1) / (2 (k + 1)), lambda_a = lambda k / (k + 1);
//   lq = 0 for k = 1; w = l / lambda_a and wq = lq / lambda_a from the
//   unnarrowed values.
// w and wq are doubles: for tiny rates they lie beyond the float range (up
// to about 5e49 for the smallest subnormal rates). Every output is set.
void acha_medidas(float lambda, float mi, short k, float& u, float& p0, float& pk, float& rho,
                  float& lambda_a, float& l, float& lq, double& w, double& wq);

// Every step of acha_medidas, for the same entries: what it forms and what
// it keeps, so that each printed digit can be followed to its source.
struct Passos {
    // The rates are equal as floats: the u = 1 values.
    bool iguais = false;
    float u = 0;
    // u^k and u^(k+1) as the power function gives them, and l's numerator
    // and denominator as stored (all 0 for equal rates).
    double uk = 0, uk1 = 0;
    float l_n = 0, l_d = 0;
    // Each measure by the textbook arithmetic, as stored (w and wq too are
    // floats there), and the exact value of the model.
    struct Formulas {
        float p0 = 0, pk = 0, rho = 0, lambda_a = 0, l = 0, lq = 0, w = 0, wq = 0;
    } formula;
    struct Exatos {
        long double p0 = 0, pk = 0, rho = 0, lambda_a = 0, l = 0, lq = 0, w = 0, wq = 0;
    } exato;
    // What acha_medidas gives: the textbook value where it prints right and
    // keeps its bounds, the exact one elsewhere.
    float p0 = 0, pk = 0, rho = 0, lambda_a = 0, l = 0, lq = 0;
    double w = 0, wq = 0;
};
Passos acha_passos(float lambda, float mi, short k);

} // namespace finqueue
