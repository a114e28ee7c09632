#include "erlang.h"

#include <cmath>
#include <limits>

// The accuracy stated in the header rests on the extended format.
static_assert(std::numeric_limits<long double>::digits >= 64,
              "long double must have a significand of 64 bits or more");

namespace erlang {

long double erlang_b(long double a, int c) {
    long double b = 1;
    for (int k = 1; k <= c; ++k) {
        b = a * b / (k + a * b);
    }
    return b;
}

long double erlang_b_livre(long double a, int c) {
    if (c <= 0) {
        return 0;
    }
    return c / (c + a * erlang_b(a, c - 1));
}

long double log_soma(long double a, int c, long double b) {
    if (c <= 0) {
        return 0;
    }
    if (!std::isnormal(b)) {
        return a;
    }
    // The sum is 1 or more; the rounding of the three terms must not take its
    // logarithm below 0.
    return std::fmax(0.0L,
                     c * std::log(a) - std::lgamma(static_cast<long double>(c) + 1) - std::log(b));
}

bool confere(long double valor, long double exato) {
    if (!std::isfinite(valor)) {
        return false;
    }
    // Beyond 10^12 the six decimals lie below the tolerance.
    const long double impresso =
        std::fabs(valor) < 1e12L ? std::nearbyint(valor * 1e6L) / 1e6L : valor;
    return std::fabs(impresso - exato) <= tolerancia * std::fmax(1.0L, std::fabs(exato));
}

long double escolhe(long double formula, long double exato, long double minimo,
                    long double maximo) {
    return formula >= minimo && formula <= maximo && confere(formula, exato) ? formula : exato;
}

} // namespace erlang
