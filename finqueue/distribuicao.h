// The distribution behind the M/M/1/K measures: the stationary probabilities
// of the number in the system, and the mean number and mean time in the
// system against the arrival rate. Every function takes the entries as the
// program stores them (lambda, mi > 0 finite floats whose ratio is a finite
// float, k from 1 to 32767), fills caller-given arrays and returns how many
// values there are, writing at most capacidade of them (none for a null
// array with capacidade 0).
#pragma once

#include <cstddef>
#include <vector>

namespace finqueue {

// p_n, the probability of n customers in the system, for n = 0..k: of the
// model at the stored rates, their ratio unrounded, as the exact measures
// take it (with r the smaller rate over the larger, p_n is proportional to
// r^n for lambda < mi and to r^(k-n) for lambda > mi; 1 / (k + 1) each for
// equal rates). Each p_n is formed in the extended format and rounded once
// to a double. Where it is a normal double it lies within
// 1.2e-16 + 3e-19 (|ln p_n| + 12) of its exact value relative to it: a
// double's rounding, and the error of the powers, which come from exp of
// multiples of log r (log r itself from log1p(-(1 - r)) near r = 1, with
// 1 - r from the difference of the rates, so nothing cancels next to equal
// rates). Their exact sum is within 1.2e-16 of 1. A p_n below the double
// range is 0 or subnormal, rounded to 2^-1074 from a value within that same
// relative error: within 2^-1075 + 3e-19 (|ln p_n| + 12) p_n of its exact
// value, which near 2^-1022 (ln p_n near -708, the error some 2.2e-16, a
// unit of 2^-1074 there) is now and then not the nearest double.
// saida[n] = p_n; returns k + 1.
std::size_t probabilidades(float lambda, float mi, short k, double* saida, std::size_t capacidade);
std::vector<double> probabilidades(float lambda, float mi, short k);

// p_k, the probability that the system is full, which is the probability
// that an arrival is turned away: the last value of probabilidades, taken
// from it (the whole distribution formed, k + 1 values).
double bloqueio(float lambda, float mi, short k);

// The mean number l and the mean time w in the system as finqueue prints
// them (finqueue::acha_medidas), at the service rate mi and capacity k of the
// run, for arrival rates lambda_j = fl(j t / pontos), j = 1..pontos, with
// t = 2 max(lambda, mi) rounded to a float (lambda itself where that ratio to
// mi passes the float range, possible only for lambda > mi). A lambda_j that
// rounds to 0 or to the one before it (subnormal rates) is left out, so the
// rates increase strictly. lambdas[j], l[j] and w[j] are the j-th point;
// returns the number of points.
std::size_t curva_lambda(float lambda, float mi, short k, std::size_t pontos, double* lambdas,
                         double* l, double* w, std::size_t capacidade);

} // namespace finqueue
