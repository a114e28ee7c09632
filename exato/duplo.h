// Double-double arithmetic: a value held as the unevaluated sum of two
// doubles, from exact sums (Knuth) and exact products (Dekker with
// Veltkamp's split, no fused multiply-add), so every platform forms the same
// bits. Shared by the nearest powers and logarithms.
#pragma once

namespace exato {

// A double-double: the value alto + baixo, |baixo| at most half an ulp of alto.
struct Duplo {
    double alto, baixo;
};

// a + b exactly, as two doubles (Knuth's sum).
inline Duplo soma_exata(double a, double b) {
    const double s = a + b;
    const double v = s - a;
    return {s, (a - (s - v)) + (b - v)};
}

// a b exactly, as two doubles (Dekker's product with Veltkamp's split; no
// fused multiply-add, so every platform gives the same bits).
inline Duplo produto_exato(double a, double b) {
    constexpr double corte = 134217729.0; // 2^27 + 1
    const double p = a * b;
    double t = corte * a;
    const double a1 = t - (t - a);
    const double a2 = a - a1;
    t = corte * b;
    const double b1 = t - (t - b);
    const double b2 = b - b1;
    return {p, ((a1 * b1 - p) + a1 * b2 + a2 * b1) + a2 * b2};
}

inline Duplo normaliza(double alto, double baixo) {
    const double s = alto + baixo;
    return {s, baixo - (s - alto)};
}

inline Duplo soma(Duplo x, Duplo y) {
    const Duplo s = soma_exata(x.alto, y.alto);
    const Duplo t = soma_exata(x.baixo, y.baixo);
    const Duplo r = normaliza(s.alto, s.baixo + t.alto);
    return normaliza(r.alto, r.baixo + t.baixo);
}

inline Duplo produto(Duplo x, Duplo y) {
    const Duplo p = produto_exato(x.alto, y.alto);
    return normaliza(p.alto, p.baixo + (x.alto * y.baixo + x.baixo * y.alto));
}

// x / y by three quotient digits, each from the remainder left exactly.
inline Duplo quociente(Duplo x, Duplo y) {
    const double q1 = x.alto / y.alto;
    Duplo r = soma(x, produto({-q1, 0}, y));
    const double q2 = r.alto / y.alto;
    r = soma(r, produto({-q2, 0}, y));
    const double q3 = r.alto / y.alto;
    return soma(normaliza(q1, q2), {q3, 0});
}

} // namespace exato
