#include "exato/exato.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "exato/tabela_ln.h"

namespace exato {

namespace {

// A pair whose high part lies in (0, 1) brought back to [1/2, 1) once it
// falls below 2^-400 (exact: only the exponents change); returns the
// exponent taken off. Between two such steps a product of two pairs stays
// above 2^-800, so neither part of it reaches the subnormals.
int escala(Duplo& x) {
    if (x.alto >= 0x1p-400) {
        return 0;
    }
    int n = 0;
    x.alto = std::frexp(x.alto, &n);
    x.baixo = std::ldexp(x.baixo, -n);
    return n;
}

// u = m 2^k with m in [1, 2), from the bits of u > 0 finite (subnormals too).
double mantissa(double u, int& k) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &u, sizeof bits);
    k = 0;
    if ((bits >> 52) == 0) {
        u *= 0x1p54;
        std::memcpy(&bits, &u, sizeof bits);
        k = -54;
    }
    k += static_cast<int>(bits >> 52) - 1023;
    bits = (bits & 0xFFFFFFFFFFFFFull) | (1023ull << 52);
    std::memcpy(&u, &bits, sizeof u);
    return u;
}

// The coefficients 1/3 and 1/5 of the logarithm's series as double-doubles.
constexpr Duplo um_terco{0x1.5555555555555p-2, 0x1.5555555555555p-56};
constexpr Duplo um_quinto{0x1.999999999999ap-3, -0x1.999999999999ap-57};
constexpr Duplo ln2{0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};
// ln 2 with a high part of 42 bits, so k times it is exact for every
// exponent k of a double, and the rest.
constexpr double ln2_42 = 0x1.62e42fefa3800p-1;
constexpr double ln2_42_resto = 0x1.ef35793c76730p-45;

// c + r t, the step of a series summed from its last term.
Duplo passo(Duplo c, Duplo r, Duplo t) {
    return soma(c, produto(r, t));
}

// u = m 2^k with m in [sqrt(1/2), sqrt(2)); m = (1 + r) / v, v the
// tabulated double nearest 1 / (1 + i/512), i = round(512 (m - 1)), so
// ln u = k ln 2 - ln v + ln(1 + r) with |r| < 2^-9.4. r is exact: m v is
// an exact product, and its high part less 1 is exact.
struct Reducao {
    int k;
    const Entrada_ln* linha;
    Duplo r;
};

Reducao reduz(double u) {
    Reducao d{};
    double m = mantissa(u, d.k);
    if (m >= 0x1.6a09e667f3bcdp+0) {
        m *= 0.5;
        ++d.k;
    }
    // The nearest whole number to 512 (m - 1), in [-150, 212] (one off
    // at a halfway case: either neighbour keeps |r| within its bound).
    const int i = static_cast<int>((m - 1) * tabela_ln_passos + 1024.5) - 1024;
    d.linha = &tabela_ln[i - tabela_ln_primeiro];
    const Duplo mv = produto_exato(m, d.linha->inverso);
    d.r = soma_exata(mv.alto - 1, mv.baixo);
    return d;
}

} // namespace

Duplo potencia_duplo(double x, int e, long long& expoente) {
    // x = m 2^k with m in [1/2, 1): m^e by binary powering, the partial
    // products scaled back to [1/2, 1) with their exponents kept apart, so
    // no step overflows, underflows or overflows Veltkamp's split.
    int k = 0;
    Duplo base{mantissa(x, k) * 0.5, 0};
    ++k;
    long long expoente_base = 0;
    expoente = static_cast<long long>(e) * k;
    Duplo resultado{1, 0};
    for (int n = e; n > 0; n >>= 1) {
        if (n & 1) {
            resultado = produto(resultado, base);
            expoente += expoente_base + escala(resultado);
        }
        if (n > 1) {
            base = produto(base, base);
            expoente_base = 2 * expoente_base + escala(base);
        }
    }
    return resultado;
}

double potencia(double x, int e) {
    if (!std::isfinite(x) || x == 0 || e < 0) {
        return std::pow(x, static_cast<double>(e));
    }
    long long expoente = 0;
    const Duplo r = potencia_duplo(std::fabs(x), e, expoente);
    // The pair is normalised, so its high part is the nearest double to it;
    // scaled into the normal range that stays exact. Below it (a subnormal
    // or zero) or beyond it, the C library's answer.
    int n = 0;
    std::frexp(r.alto, &n);
    if (expoente + n < std::numeric_limits<double>::min_exponent ||
        expoente + n > std::numeric_limits<double>::max_exponent) {
        return std::pow(x, static_cast<double>(e));
    }
    const double valor = std::ldexp(r.alto, static_cast<int>(expoente));
    return (x < 0 && (e & 1)) ? -valor : valor;
}

Duplo logaritmo_duplo(double u) {
    const Reducao d = reduz(u);
    const Duplo r = d.r;
    // ln(1 + r) = r (1 - r/2 + r^2/3 - ... - r^11/12): the terms from r^5 on
    // lie below 2^-47 and are summed in doubles, the first five in
    // double-doubles; the term after the last lies below 2^-113.
    const double h = r.alto;
    double cauda = 1.0 / 11 - h / 12;
    cauda = -1.0 / 10 + h * cauda;
    cauda = 1.0 / 9 + h * cauda;
    cauda = -1.0 / 8 + h * cauda;
    cauda = 1.0 / 7 + h * cauda;
    cauda = -1.0 / 6 + h * cauda;
    Duplo serie = passo(um_quinto, r, {cauda, 0});
    serie = passo({-0.25, 0}, r, serie);
    serie = passo(um_terco, r, serie);
    serie = passo({-0.5, 0}, r, serie);
    serie = passo({1, 0}, r, serie);
    const Duplo ln_m = soma({d.linha->alto, d.linha->baixo}, produto(r, serie));
    if (d.k == 0) {
        return ln_m;
    }
    const Duplo k_ln2 = soma(produto_exato(d.k, ln2.alto), {d.k * ln2.baixo, 0});
    return soma(k_ln2, ln_m);
}

Duplo logaritmo_rapido(double u) {
    const Reducao d = reduz(u);
    const double kd = d.k;
    const double rh = d.r.alto;
    const double rl = d.r.baixo;
    // k ln 2 - ln v + r - r^2/2 in exact sums and an exact square; the rest
    // (the low parts, the terms r^3 to r^8) in doubles, below 2^-19 of the
    // result. The term after the last lies below 2^-84 of it.
    const Duplo s = soma_exata(kd * ln2_42, d.linha->alto);
    const Duplo h = soma_exata(s.alto, rh);
    const Duplo q = produto_exato(rh, rh);
    const Duplo g = soma_exata(h.alto, -0.5 * q.alto);
    double p = -1.0 / 8;
    p = 1.0 / 7 + rh * p;
    p = -1.0 / 6 + rh * p;
    p = 1.0 / 5 + rh * p;
    p = -1.0 / 4 + rh * p;
    p = 1.0 / 3 + rh * p;
    const double baixo = ((d.linha->baixo + kd * ln2_42_resto) + s.baixo + h.baixo + g.baixo) +
                         (rl - rh * rl - 0.5 * q.baixo) + rh * q.alto * p;
    return normaliza(g.alto, baixo);
}

double logaritmo(double u) {
    if (!(u > 0) || !std::isfinite(u)) {
        return u == 0 ? -std::numeric_limits<double>::infinity()
                      : (u > 0 ? u : std::numeric_limits<double>::quiet_NaN());
    }
    // Ziv's rounding test: the quick value's error lies below 2^-67 of it;
    // where an error of 2^-60 either way could not change its rounding, its
    // high part is the nearest double. Otherwise (about one draw in 100)
    // the double-double value decides.
    const Duplo y = logaritmo_rapido(u);
    const double margem = std::fabs(y.alto) * 0x1p-60;
    if (y.alto + (y.baixo + margem) == y.alto && y.alto + (y.baixo - margem) == y.alto) {
        return y.alto;
    }
    return logaritmo_duplo(u).alto;
}

} // namespace exato
