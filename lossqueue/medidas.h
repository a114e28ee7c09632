// Measures of the M/M/c/c loss system (Erlang B). Every value is a double but
// n, a float; the arithmetic between two stores runs in the extended format.
#pragma once

// n! as a double, rounded at every factor; 1 for n of 0 or less.
double fatorial(short n);

// The sum of u^i / i! for i = 0..c.
double acha_s(short c, double u);

// Whether lambda / mi is finite as a double, so that the measures exist.
bool razao_finita(double lambda, double mi);

// The run computation, in its order: u, s, p0, n, bigb, lambda_a, l, w, rho.
// Where it leaves its range (c of 171 or more, u^c / c! beyond the float
// range, bigb rounded to 1 or more) the same measures come from the stable
// method below, and so does traffic of 2^24 per server or more, where the
// float rounding of n leaves no digit of 1 - bigb; s and n, which are not shown, then keep what the
// formulas gave (infinity for a count above 170, which they do not compute).
void acha_medidas(double lambda, double mi, short c, double& u, double& s, double& p0, float& n,
                  double& bigb, double& lambda_a, double& l, double& w, double& rho);

// The measures by the Erlang B recursion in long double, with 1 - bigb formed
// directly and p0 through logarithms, for any count up to 32767.
void medidas_estaveis(double lambda, double u, short c, double& p0, double& bigb, double& lambda_a,
                      double& l, double& w, double& rho);
