// Steady-state measures of the M/M/1/K queue, each stored as a float at the
// points that decide the printed digits.
#pragma once

// The three measure functions, with u the caller's narrowed lambda / mi.
float acha_p0(float lambda, float mi, short k, float u);
float acha_pk(float lambda, float mi, short k, float u);
float acha_l(float lambda, float mi, short k, float u);

// Whether lambda / mi is finite as a float, so that the measures exist.
bool razao_finita(float lambda, float mi);

// The whole set in the driver's order: u, p0, pk, rho, lambda_a, l, lq, w,
// wq. Where the textbook arithmetic leaves the float range or divides by
// zero (u > 1 with a large k, a huge u), the same measures come from powers
// of 1/u with 1 - pk formed directly.
void acha_medidas(float lambda, float mi, short k, float& u, float& p0, float& pk, float& rho,
                  float& lambda_a, float& l, float& lq, float& w, float& wq);
