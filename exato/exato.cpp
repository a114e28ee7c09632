#include "exato.h"

#include "duplo.h"

#include <cmath>
#include <limits>

namespace exato {

double potencia(double x, int e) {
    const double escala = e * std::log2(x);
    if (!(x > 0) || e < 0 || !(escala > -960 && escala < 960)) {
        return std::pow(x, static_cast<double>(e));
    }
    // Binary powering: the products stay between 1 and x^e, so within range.
    Duplo resultado{1, 0};
    Duplo base{x, 0};
    for (int n = e; n > 0; n >>= 1) {
        if (n & 1) {
            resultado = produto(resultado, base);
        }
        if (n > 1) {
            base = produto(base, base);
        }
    }
    return resultado.alto;
}

double logaritmo(double u) {
    if (!(u > 0) || !std::isfinite(u)) {
        return u == 0 ? -std::numeric_limits<double>::infinity()
                      : (u > 0 ? u : std::numeric_limits<double>::quiet_NaN());
    }
    // u = m 2^k with m in [sqrt(1/2), sqrt(2)): ln u = k ln 2 + 2 atanh s,
    // s = (m - 1) / (m + 1), |s| <= 0.172, where m - 1 is exact.
    int k = 0;
    double m = std::frexp(u, &k);
    if (m < 0x1.6a09e667f3bcdp-1) {
        m *= 2;
        --k;
    }
    const Duplo s = quociente({m - 1, 0}, soma_exata(m, 1));
    const Duplo s2 = produto(s, s);
    // atanh(s) / s = sum of s^(2n) / (2n + 1); with s^2 <= 0.0295 the term
    // after the last lies below 2^-120.
    constexpr int termos = 24;
    Duplo serie = quociente({1, 0}, {2.0 * termos + 1, 0});
    for (int n = termos - 1; n >= 0; --n) {
        serie = soma(quociente({1, 0}, {2.0 * n + 1, 0}), produto(s2, serie));
    }
    const Duplo ln_m = produto({2 * s.alto, 2 * s.baixo}, serie);
    const Duplo ln2{0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};
    const Duplo k_ln2 = soma(produto_exato(k, ln2.alto), {k * ln2.baixo, 0});
    return soma(k_ln2, ln_m).alto;
}

} // namespace exato
