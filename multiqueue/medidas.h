// Measures of the M/M/c queue (Erlang C), each stored as a float at the
// points that decide the printed digits.
#pragma once

// n! as the chain of float products; 1 for n of 0 or less.
float fatorial(short n);

// Utilisation lambda / (c mi).
float find_rho(float lambda, float mi, short c);

// The textbook functions, valid while c! fits a float (c <= 34) and rho < 1.
float find_op(float lambda, float mi, short c, float rho);
float find_bigc(float lambda, float mi, short c, float rho, float po);
float find_lq(float rho, float bigc);
float find_wq(float mi, short c, float rho, float bigc);
float find_piq(float mi, short c, float rho, float bigc);

// The same probabilities for any c up to 32767 with rho < 1: Erlang C from the
// Erlang B recursion, and the empty-system probability through logarithms, in
// long double. Like the textbook functions they take the stored rho.
float find_op_estavel(float lambda, float mi, short c, float rho);
float find_bigc_estavel(float lambda, float mi, short c, float rho);

// The whole run for rho < 1: rho, po, bigc, lq, wq and the clamped piq. The
// textbook functions are used wherever they stay finite and normal. Returns
// false, with only rho set, when rho >= 1: the queue has no steady state.
bool acha_medidas(float lambda, float mi, short c, float& rho, float& po, float& bigc, float& lq,
                  float& wq, float& piq);
