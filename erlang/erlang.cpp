#include "erlang.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "estendido.h"

namespace erlang {

namespace {

// The extended format, the same bits on every processor; the values pass
// through long double exactly.
using real = exato::Estendido;

real erlang_b_estendido(real a, int c) {
    real b = 1;
    for (int k = 1; k <= c; ++k) {
        b = a * b / (k + a * b);
    }
    return b;
}

} // namespace

long double erlang_b(long double a, int c) {
    return exato::longo(erlang_b_estendido(real(a), c));
}

long double erlang_b_livre(long double a, int c) {
    if (c <= 0) {
        return 0;
    }
    const real x(a);
    return exato::longo(c / (c + x * erlang_b_estendido(x, c - 1)));
}

long double log_soma(long double a, int c, long double b) {
    if (c <= 0) {
        return 0;
    }
    const real x(a);
    const real y(b);
    if (!exato::normal(y)) {
        return a;
    }
    // The sum is 1 or more; the rounding of the three terms must not take its
    // logarithm below 0.
    return exato::longo(
        std::max(real{0}, c * exato::log(x) - exato::ln_fatorial(c) - exato::log(y)));
}

bool confere(long double valor, long double exato) {
    if (!std::isfinite(valor)) {
        return false;
    }
    // In the extended format of every processor, so that a value next to the
    // edge of the tolerance is taken on all of them alike. Beyond 10^12 the six
    // decimals lie below the tolerance.
    const real v(valor), x(exato);
    const real milhao = 1000000;
    const real impresso =
        exato::absoluto(v) < real(1e12) ? exato::inteiro_proximo(v * milhao) / milhao : v;
    // tolerancia is the nearest value of the format to 1e-6 wherever long
    // double holds it (the x87 literal; binary128's, rounded once more).
    return exato::absoluto(impresso - x) <=
           real(tolerancia) * std::max(real(1), exato::absoluto(x));
}

long double escolhe(long double formula, long double exato, long double minimo,
                    long double maximo) {
    return formula >= minimo && formula <= maximo && confere(formula, exato) ? formula : exato;
}

} // namespace erlang
