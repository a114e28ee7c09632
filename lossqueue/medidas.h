// Measures of the M/M/c/c loss system (Erlang B): lambda the arrival rate, mi
// the service rate of one server, c the number of servers and the capacity,
// u = lambda / mi the offered traffic. The formulas store every value as a
// double but n, a float, with the arithmetic between two stores in the
// extended format; the exact functions compute the same measures in long
// double from the entries themselves, and the run prints the value of the
// formulas wherever it is right and the exact one elsewhere.
#pragma once

#include <vector>

namespace lossqueue {

// n! as a double, rounded at every factor; 1 for n of 0 or less. Finite up to
// n = 170.
double fatorial(short n);

// s = sum_{i=0..c} u^i / i!, the powers in the extended range, the sum
// rounded to double after every term; 0 for c < 0. Finite while u^i / i!
// and the sum stay within the double range (c <= 170).
double acha_s(short c, double u);

// The exact functions, in long double from the entries as stored: u is their
// exact ratio to 2^-64, B comes from its recursion and 1 - B from
// c / (c + u B(c-1)), which cancels nothing. Range: lambda > 0 and mi > 0
// finite doubles (subnormal ones too), 1 <= c <= 32767. The relative error
// stays below 1e-12 (a few units of the last place times c), except where a
// result leaves the long double range (p0 below 1e-4900 gives 0).

// u = lambda / mi, up to about 3.6e631, beyond the double range.
long double acha_u_exato(double lambda, double mi);
// bigb = (u^c / c!) / sum_{i<=c} u^i / i!; in [0, 1].
long double acha_bigb_exato(double lambda, double mi, short c);
// p0 = 1 / sum_{i<=c} u^i / i!, the sum taken through its logarithm and bigb;
// in [0, 1].
long double acha_p0_exato(double lambda, double mi, short c, long double bigb);
// 1 - bigb; in [0, 1].
long double acha_livre_exato(double lambda, double mi, short c);
// lambda_a = (1 - bigb) lambda, at most lambda and at most c mi.
long double acha_lambda_a_exato(double lambda, double mi, short c, long double livre);
// l = (1 - bigb) u, at most c and at most u.
long double acha_l_exato(double lambda, double mi, short c, long double livre);
// w = l / lambda_a = 1 / mi, up to about 2e323 for a subnormal mi, beyond the
// double range.
long double acha_w_exato(double mi);
// rho = (1 - bigb) u / c; in [0, 1].
long double acha_rho_exato(double lambda, double mi, short c, long double livre);

// Every step of the run computation as acha_medidas takes it: the formulas
// for c <= 170 (formulas: u, s term by term, p0, n from u^c and c!, bigb,
// then lambda_a, l, w and rho where bigb is below 1), NaN where they did
// not run; the exact measures, with Erlang B by its recursion and 1 - B;
// and the values that acha_medidas gives.
struct Passos {
    bool formulas = false;
    // acha_s's sum: for i = 0..c, u^i (in the extended range), i! and the
    // sum after the term of i.
    std::vector<long double> potencias;
    std::vector<double> fatoriais;
    std::vector<double> somas;
    // u^c and c! of n, formed apart from the sum.
    long double uc = 0;
    double fc = 0;
    double s = 0;
    float n = 0;
    struct Formulas {
        double u = 0, p0 = 0, bigb = 0, lambda_a = 0, l = 0, w = 0, rho = 0;
    } formula;
    struct Exatos {
        long double u = 0, bigb = 0, livre = 0, p0 = 0, lambda_a = 0, l = 0, w = 0, rho = 0;
    } exato;
    long double u = 0, w = 0;
    double p0 = 0, bigb = 0, lambda_a = 0, l = 0, rho = 0;
};
Passos acha_passos(double lambda, double mi, short c);

// B(0), B(1), ..., B(c) of the exact traffic, the recursion of
// acha_bigb_exato: element c is acha_bigb_exato(lambda, mi, c) bit for bit,
// and 1 - B is c / (c + u B(c - 1)).
std::vector<long double> acha_recursao_b(double lambda, double mi, short c);

// The run computation, in its order: u, s, p0, n, bigb, lambda_a, l, w, rho,
// with n = fl32(u^c / c!) formed apart from the sum, bigb = n / s,
// lambda_a = (1 - bigb) lambda, l = (1 - bigb) u, w = l / lambda_a and
// rho = ((1 - bigb) u) / c, for lambda > 0 and mi > 0 finite doubles and
// 1 <= c <= 32767. Every shown measure is the value of these
// formulas wherever it is finite, prints within max(1e-6, 1e-6 |exact|) of
// the exact value and keeps its bounds (none below 0, no probability or
// utilisation above 1, lambda_a at most lambda and c mi, l at most c);
// elsewhere it is the exact value, in the same width except u and w, held as
// long doubles since they can pass the double range. The formulas run for
// c <= 170; above, s and n, which are not shown, are infinity.
void acha_medidas(double lambda, double mi, short c, long double& u, double& s, double& p0,
                  float& n, double& bigb, double& lambda_a, double& l, long double& w, double& rho);

} // namespace lossqueue
