#include "exato/estendido.h"

#include <cmath>
#include <utility>
#include <vector>

#include "exato/duplo.h"

namespace exato {

namespace {

__extension__ typedef unsigned __int128 u128;

// The last place of a denormal of the format is 2^-16445; the largest finite
// value is (2^64 - 1) 2^16320.
constexpr long long e_menor = -16445;
constexpr long long e_maior = 16320;

int comprimento(u128 x) {
    const auto alto = static_cast<std::uint64_t>(x >> 64);
    if (alto != 0) {
        return 128 - __builtin_clzll(alto);
    }
    const auto baixo = static_cast<std::uint64_t>(x);
    return baixo == 0 ? 0 : 64 - __builtin_clzll(baixo);
}

// big 2^e (+ a fraction of its last place) rounded to precisao bits, the last
// place at least 2^menor; q 2^expoente, with q = 0 for a zero and expoente
// above maior for an overflow.
struct Arredondado {
    std::uint64_t q;
    long long expoente;
};

Arredondado arredonda_em(u128 big, long long e, bool pegajoso, int precisao, long long menor) {
    long long alvo = e + comprimento(big) - precisao;
    if (alvo < menor) {
        alvo = menor;
    }
    const long long desloc = alvo - e;
    if (desloc <= 0) {
        return {static_cast<std::uint64_t>(big << -desloc), alvo};
    }
    if (desloc > 128) {
        return {0, alvo}; // less than half of the last place
    }
    const u128 q = desloc == 128 ? 0 : big >> desloc;
    const u128 resto = desloc == 128 ? big : big & ((u128{1} << desloc) - 1);
    const u128 meio = u128{1} << (desloc - 1);
    const bool sobe = resto > meio || (resto == meio && (pegajoso || (q & 1) != 0));
    u128 r = q + (sobe ? 1 : 0);
    if (comprimento(r) > precisao) {
        r >>= 1;
        ++alvo;
    }
    return {static_cast<std::uint64_t>(r), alvo};
}

Partes nan_padrao() {
    Partes p;
    p.classe = Partes::nan;
    p.negativo = true; // the default NaN of the x87 unit
    return p;
}

Partes infinito(bool negativo) {
    Partes p;
    p.classe = Partes::infinito;
    p.negativo = negativo;
    return p;
}

Partes zero(bool negativo) {
    Partes p;
    p.negativo = negativo;
    return p;
}

// A finite nonzero value with the top bit of m set (a denormal moved up).
Partes normalizada(Partes p) {
    const int z = __builtin_clzll(p.m);
    p.m <<= z;
    p.e -= z;
    return p;
}

// The value of a finite Partes in a binary format of precisao bits whose
// last place is at least 2^menor and whose finite values end below
// 2^(maior + precisao); as a double (exact for float and double).
double para_binario(const Partes& p, int precisao, long long menor, long long maior) {
    switch (p.classe) {
    case Partes::zero:
        return p.negativo ? -0.0 : 0.0;
    case Partes::infinito:
        return p.negativo ? -HUGE_VAL : HUGE_VAL;
    case Partes::nan: {
        const double n = std::numeric_limits<double>::quiet_NaN();
        return p.negativo ? -n : n;
    }
    case Partes::finito:
        break;
    }
    const Arredondado a = arredonda_em(p.m, p.e, false, precisao, menor);
    double valor;
    if (a.q == 0) {
        valor = 0;
    } else if (a.expoente > maior) {
        valor = HUGE_VAL;
    } else {
        valor = std::ldexp(static_cast<double>(a.q), static_cast<int>(a.expoente));
    }
    return p.negativo ? -valor : valor;
}

// The value big 2^e (big nonzero), plus a fraction of one unit of big's last
// place when pegajoso is set, rounded to the format: nearest, ties to even,
// denormal below 2^-16382, infinite from 2^16384 up.
Partes arredonda(bool negativo, u128 big, long long e, bool pegajoso) {
    const Arredondado a = arredonda_em(big, e, pegajoso, 64, e_menor);
    if (a.q == 0) {
        return zero(negativo);
    }
    if (a.expoente > e_maior) {
        return infinito(negativo);
    }
    Partes p;
    p.classe = Partes::finito;
    p.negativo = negativo;
    p.m = a.q;
    p.e = static_cast<int>(a.expoente);
    return p;
}

} // namespace

// Software ------------------------------------------------------------------

Software::Software(double x) {
    p_.negativo = std::signbit(x);
    if (x == 0) {
        p_.classe = Partes::zero;
    } else if (std::isinf(x)) {
        p_.classe = Partes::infinito;
    } else if (std::isnan(x)) {
        p_.classe = Partes::nan;
    } else {
        int k = 0;
        const double f = std::frexp(std::fabs(x), &k); // [0.5, 1), exact
        p_.classe = Partes::finito;
        p_.m = static_cast<std::uint64_t>(std::ldexp(f, 64));
        p_.e = k - 64;
    }
}

Software::Software(long double x) {
    p_.negativo = std::signbit(x);
    if (x == 0) {
        p_.classe = Partes::zero;
    } else if (std::isinf(x)) {
        p_.classe = Partes::infinito;
    } else if (std::isnan(x)) {
        p_.classe = Partes::nan;
    } else {
        int k = 0;
        const long double f = std::ldexp(std::frexp(std::fabs(x), &k), 64);
        const auto alto = static_cast<std::uint64_t>(f);
        const long double resto = std::ldexp(f - alto, 64); // below 2^64
        const auto baixo = static_cast<std::uint64_t>(resto);
        const u128 big = (u128{alto} << 64) | baixo;
        p_ = arredonda(p_.negativo, big, static_cast<long long>(k) - 128, resto != baixo);
    }
}

Software::operator double() const {
    return para_binario(p_, 53, -1074, 971);
}

Software::operator float() const {
    return static_cast<float>(para_binario(p_, 24, -149, 104));
}

Software::operator long double() const {
    switch (p_.classe) {
    case Partes::zero:
        return p_.negativo ? -0.0L : 0.0L;
    case Partes::infinito:
        return p_.negativo ? -HUGE_VALL : HUGE_VALL;
    case Partes::nan: {
        const long double n = std::numeric_limits<long double>::quiet_NaN();
        return p_.negativo ? -n : n;
    }
    case Partes::finito:
        break;
    }
    const long double valor = std::ldexp(static_cast<long double>(p_.m), p_.e);
    return p_.negativo ? -valor : valor;
}

Software operator-(Software a) {
    a.p_.negativo = !a.p_.negativo;
    return a;
}

Software operator+(Software a, Software b) {
    const Partes& x = a.p_;
    const Partes& y = b.p_;
    if (x.classe == Partes::nan) {
        return a;
    }
    if (y.classe == Partes::nan) {
        return b;
    }
    if (x.classe == Partes::infinito || y.classe == Partes::infinito) {
        if (x.classe == Partes::infinito && y.classe == Partes::infinito &&
            x.negativo != y.negativo) {
            return Software(nan_padrao());
        }
        return x.classe == Partes::infinito ? a : b;
    }
    if (x.classe == Partes::zero) {
        if (y.classe == Partes::zero) {
            return Software(zero(x.negativo && y.negativo));
        }
        return b;
    }
    if (y.classe == Partes::zero) {
        return a;
    }
    Partes g = normalizada(x);
    Partes p = normalizada(y);
    if (g.e < p.e || (g.e == p.e && g.m < p.m)) {
        std::swap(g, p);
    }
    // The larger with 62 guard bits; the smaller aligned to it, the bits
    // shifted out kept as a sticky fraction.
    const u128 maior = u128{g.m} << 62;
    const long long d = static_cast<long long>(g.e) - p.e;
    u128 menor = 0;
    bool pegajoso = false;
    if (d > 126) {
        pegajoso = true;
    } else {
        const u128 todo = u128{p.m} << 62;
        menor = todo >> d;
        pegajoso = d > 0 && (todo & ((u128{1} << d) - 1)) != 0;
    }
    const long long e = static_cast<long long>(g.e) - 62;
    if (g.negativo == p.negativo) {
        return Software(arredonda(g.negativo, maior + menor, e, pegajoso));
    }
    u128 diferenca = maior - menor;
    if (pegajoso) {
        diferenca -= 1; // the true difference lies between this and one more
    }
    if (diferenca == 0) {
        return Software(zero(false));
    }
    return Software(arredonda(g.negativo, diferenca, e, pegajoso));
}

Software operator-(Software a, Software b) {
    return a + (-b);
}

Software operator*(Software a, Software b) {
    const Partes& x = a.p_;
    const Partes& y = b.p_;
    const bool negativo = x.negativo != y.negativo;
    if (x.classe == Partes::nan) {
        return a;
    }
    if (y.classe == Partes::nan) {
        return b;
    }
    if (x.classe == Partes::infinito || y.classe == Partes::infinito) {
        if (x.classe == Partes::zero || y.classe == Partes::zero) {
            return Software(nan_padrao());
        }
        return Software(infinito(negativo));
    }
    if (x.classe == Partes::zero || y.classe == Partes::zero) {
        return Software(zero(negativo));
    }
    return Software(arredonda(negativo, u128{x.m} * y.m, static_cast<long long>(x.e) + y.e, false));
}

Software operator/(Software a, Software b) {
    const Partes& x = a.p_;
    const Partes& y = b.p_;
    const bool negativo = x.negativo != y.negativo;
    if (x.classe == Partes::nan) {
        return a;
    }
    if (y.classe == Partes::nan) {
        return b;
    }
    if (x.classe == Partes::infinito) {
        return y.classe == Partes::infinito ? Software(nan_padrao()) : Software(infinito(negativo));
    }
    if (y.classe == Partes::infinito) {
        return Software(zero(negativo));
    }
    if (y.classe == Partes::zero) {
        return x.classe == Partes::zero ? Software(nan_padrao()) : Software(infinito(negativo));
    }
    if (x.classe == Partes::zero) {
        return Software(zero(negativo));
    }
    const Partes n = normalizada(x);
    const Partes d = normalizada(y);
    // Two quotient digits of 64 bits: 2^64 n.m / d.m, then the remainder's.
    const u128 numerador = u128{n.m} << 64;
    const u128 q1 = numerador / d.m;
    const u128 r1 = numerador % d.m;
    const u128 q2 = (r1 << 64) / d.m;
    const u128 r2 = (r1 << 64) % d.m;
    const u128 big = (q1 << 62) | (q2 >> 2);
    const bool pegajoso = (q2 & 3) != 0 || r2 != 0;
    return Software(
        arredonda(negativo, big, static_cast<long long>(n.e) - d.e - 64 - 62, pegajoso));
}

namespace {

// -1, 0 or 1 for a below, equal to or above b; 2 if either is a NaN.
int compara(const Partes& a, const Partes& b) {
    if (a.classe == Partes::nan || b.classe == Partes::nan) {
        return 2;
    }
    // A key that orders the magnitudes: class, then exponent of the top bit,
    // then the significand.
    auto magnitude = [](const Partes& p, int& classe, long long& topo, std::uint64_t& m) {
        classe = p.classe == Partes::zero ? 0 : (p.classe == Partes::finito ? 1 : 2);
        topo = 0;
        m = 0;
        if (classe == 1) {
            const Partes n = normalizada(p);
            topo = n.e;
            m = n.m;
        }
    };
    int ca, cb;
    long long ta, tb;
    std::uint64_t ma, mb;
    magnitude(a, ca, ta, ma);
    magnitude(b, cb, tb, mb);
    if (ca == 0 && cb == 0) {
        return 0;
    }
    const int sa = ca == 0 ? 1 : (a.negativo ? -1 : 1);
    const int sb = cb == 0 ? 1 : (b.negativo ? -1 : 1);
    if (ca == 0) {
        return -sb;
    }
    if (cb == 0) {
        return sa;
    }
    if (sa != sb) {
        return sa < sb ? -1 : 1;
    }
    int ordem = 0;
    if (ca != cb) {
        ordem = ca < cb ? -1 : 1;
    } else if (ta != tb) {
        ordem = ta < tb ? -1 : 1;
    } else if (ma != mb) {
        ordem = ma < mb ? -1 : 1;
    }
    return sa * ordem;
}

} // namespace

bool operator==(Software a, Software b) {
    return compara(a.p_, b.p_) == 0;
}

bool operator<(Software a, Software b) {
    return compara(a.p_, b.p_) == -1;
}

bool operator<=(Software a, Software b) {
    const int c = compara(a.p_, b.p_);
    return c == -1 || c == 0;
}

// Nativo ----------------------------------------------------------------------

Nativo::Nativo(Partes p) {
    switch (p.classe) {
    case Partes::zero:
        v_ = 0;
        break;
    case Partes::infinito:
        v_ = HUGE_VALL;
        break;
    case Partes::nan:
        v_ = std::numeric_limits<long double>::quiet_NaN();
        break;
    case Partes::finito:
        v_ = std::ldexp(static_cast<long double>(p.m), p.e);
        break;
    }
    if (p.negativo) {
        v_ = -v_;
    }
}

Partes Nativo::partes() const {
    Partes p;
    p.negativo = std::signbit(v_);
    if (v_ == 0) {
        p.classe = Partes::zero;
    } else if (std::isinf(v_)) {
        p.classe = Partes::infinito;
    } else if (std::isnan(v_)) {
        p.classe = Partes::nan;
    } else {
        int k = 0;
        const long double f = std::frexp(std::fabs(v_), &k);
        p.classe = Partes::finito;
        p.m = static_cast<std::uint64_t>(std::ldexp(f, 64));
        p.e = k - 64;
    }
    return p;
}

bool finito(Estendido x) {
    return x.partes().classe <= Partes::finito;
}

bool normal(Estendido x) {
    const Partes p = x.partes();
    return p.classe == Partes::finito && (p.m >> 63) != 0 && p.e >= e_menor;
}

Estendido inteiro_proximo(Estendido x) {
    if constexpr (std::is_same_v<Estendido, Nativo>) {
        return Estendido(std::nearbyint(longo(x)));
    } else {
        const Partes p = x.partes();
        if (p.classe != Partes::finito || p.e >= 0) {
            return x;
        }
        // The last place at 2^0.
        const Arredondado a = arredonda_em(p.m, p.e, false, 64, 0);
        return Estendido(arredonda(p.negativo, a.q, a.expoente, false));
    }
}

Estendido em_bits(Estendido x, int precisao) {
    const Partes p = x.partes();
    if (p.classe != Partes::finito) {
        return x;
    }
    const Arredondado a = arredonda_em(p.m, p.e, false, precisao, e_menor);
    return Estendido(arredonda(p.negativo, a.q, a.expoente, false));
}

std::string decimal_fixo(Estendido x, int decimais) {
    const Partes p = x.partes();
    const std::string sinal = p.negativo ? "-" : "";
    if (p.classe == Partes::nan) {
        return sinal + "nan";
    }
    if (p.classe == Partes::infinito) {
        return sinal + "inf";
    }
    std::uint32_t escala = 1;
    for (int i = 0; i < decimais; ++i) {
        escala *= 10;
    }
    // The value times 10^decimais, rounded to a whole number, in base 10^9
    // digits, the lowest first.
    constexpr std::uint32_t base = 1000000000;
    std::vector<std::uint32_t> numero;
    const u128 n = u128{p.m} * escala; // below 2^94
    if (p.classe == Partes::zero) {
        numero.push_back(0);
    } else if (p.e >= 0) {
        for (u128 resto = n; resto != 0; resto /= base) {
            numero.push_back(static_cast<std::uint32_t>(resto % base));
        }
        // Times 2^e, 28 bits at a time.
        for (int falta = p.e; falta > 0;) {
            const int passo = falta < 28 ? falta : 28;
            falta -= passo;
            std::uint64_t vai = 0;
            for (std::uint32_t& digito : numero) {
                const std::uint64_t t = (std::uint64_t{digito} << passo) + vai;
                digito = static_cast<std::uint32_t>(t % base);
                vai = t / base;
            }
            while (vai != 0) {
                numero.push_back(static_cast<std::uint32_t>(vai % base));
                vai /= base;
            }
        }
    } else {
        const int desloc = -p.e;
        u128 q = desloc >= 128 ? 0 : n >> desloc;
        if (desloc <= 127) {
            const u128 resto = n & ((u128{1} << desloc) - 1);
            const u128 meio = u128{1} << (desloc - 1);
            if (resto > meio || (resto == meio && (q & 1) != 0)) {
                ++q;
            }
        }
        do {
            numero.push_back(static_cast<std::uint32_t>(q % base));
            q /= base;
        } while (q != 0);
    }
    std::string digitos = std::to_string(numero.back());
    for (size_t i = numero.size() - 1; i-- > 0;) {
        const std::string parte = std::to_string(numero[i]);
        digitos += std::string(9 - parte.size(), '0') + parte;
    }
    if (digitos.size() <= static_cast<size_t>(decimais)) {
        digitos.insert(0, static_cast<size_t>(decimais) + 1 - digitos.size(), '0');
    }
    if (decimais == 0) {
        return sinal + digitos;
    }
    const size_t ponto = digitos.size() - static_cast<size_t>(decimais);
    return sinal + digitos.substr(0, ponto) + "." + digitos.substr(ponto);
}

// The functions ---------------------------------------------------------------

namespace {

// A value held as a double-double times a power of two, so that no step
// leaves the double range: (d.alto + d.baixo) 2^e.
struct Grande {
    Duplo d;
    long long e;
};

Duplo escala(Duplo x, int k) {
    return {std::ldexp(x.alto, k), std::ldexp(x.baixo, k)};
}

// d.alto brought into [1, 2); zero stays zero.
Grande renormaliza(Grande g) {
    if (g.d.alto == 0 || !std::isfinite(g.d.alto)) {
        return g;
    }
    int k = 0;
    std::frexp(g.d.alto, &k);
    return {escala(g.d, 1 - k), g.e + k - 1};
}

// A finite nonzero value of the format, exactly: the top 53 bits of the
// significand and the 11 below.
Grande de_estendido(Estendido x) {
    const Partes p = normalizada(x.partes());
    const double alto = std::ldexp(static_cast<double>(p.m & ~std::uint64_t{0x7FF}), -63);
    const double baixo = std::ldexp(static_cast<double>(p.m & 0x7FF), -63);
    const double sinal = p.negativo ? -1 : 1;
    return {{sinal * alto, sinal * baixo}, static_cast<long long>(p.e) + 63};
}

// The double-double value of a Grande, where its exponent allows (|e| below
// about 900).
Duplo em_duplo(Grande g) {
    return escala(g.d, static_cast<int>(g.e));
}

// A Grande rounded once to the format.
Estendido para_estendido(Grande g) {
    const double alto = g.d.alto;
    const double baixo = g.d.baixo;
    if (std::isnan(alto)) {
        return Estendido(nan_padrao());
    }
    if (std::isinf(alto)) {
        return Estendido(infinito(alto < 0));
    }
    if (alto == 0) {
        return Estendido(0);
    }
    const bool negativo = alto < 0;
    int ka = 0;
    const auto ma = static_cast<std::uint64_t>(std::ldexp(std::frexp(std::fabs(alto), &ka), 53));
    const long long ea = ka - 53 + g.e;
    if (baixo == 0) {
        return Estendido(arredonda(negativo, ma, ea, false));
    }
    int kb = 0;
    const auto mb = static_cast<std::uint64_t>(std::ldexp(std::frexp(std::fabs(baixo), &kb), 53));
    const long long eb = kb - 53 + g.e;
    const bool mesmo_sinal = (baixo < 0) == negativo;
    const long long d = ea - eb;
    if (d <= 74) {
        const u128 a = u128{ma} << d;
        return Estendido(arredonda(negativo, mesmo_sinal ? a + mb : a - mb, eb, false));
    }
    // The low part lies far below every bit that counts: a sticky fraction.
    const u128 a = u128{ma} << 74;
    return Estendido(arredonda(negativo, mesmo_sinal ? a : a - 1, ea - 74, true));
}

Estendido para_estendido(Duplo d) {
    return para_estendido(Grande{d, 0});
}

Grande produto(Grande a, Grande b) {
    return renormaliza({produto(a.d, b.d), a.e + b.e});
}

// ln 2 in three parts (the first two products with a count of some 16 bits
// exact).
constexpr double ln2_1 = 0x1.62e42fefa39efp-1;
constexpr double ln2_2 = 0x1.abc9e3b39803fp-56;
constexpr double ln2_3 = 0x1.7b57a079a1934p-111;

// k ln 2 for |k| below 2^20, to some 2^-150 absolute.
Duplo vezes_ln2(long long k) {
    const double kd = static_cast<double>(k);
    return soma(soma(produto_exato(kd, ln2_1), produto_exato(kd, ln2_2)), {kd * ln2_3, 0});
}

// atanh(s) / s = sum_{n=0..termos} s^(2n) / (2n + 1).
Duplo serie_atanh(Duplo s, int termos) {
    const Duplo s2 = produto(s, s);
    Duplo serie = quociente({1, 0}, {2.0 * termos + 1, 0});
    for (int n = termos - 1; n >= 0; --n) {
        serie = soma(quociente({1, 0}, {2.0 * n + 1, 0}), produto(s2, serie));
    }
    return serie;
}

// ln g for g > 0: g = f 2^k with f in [sqrt(1/2), sqrt(2)), ln f = 2 atanh s,
// s = (f - 1) / (f + 1), |s| <= 0.172, and f - 1 formed exactly.
Duplo ln_grande(Grande g) {
    g = renormaliza(g);
    if (g.d.alto > 0x1.6a09e667f3bcdp+0) {
        g.d = escala(g.d, -1);
        ++g.e;
    }
    const Duplo f_menos_1 = soma({g.d.alto - 1, 0}, {g.d.baixo, 0});
    const Duplo s = quociente(f_menos_1, soma(g.d, {1, 0}));
    const Duplo ln_f = produto({2 * s.alto, 2 * s.baixo}, serie_atanh(s, 26));
    return soma(vezes_ln2(g.e), ln_f);
}

// e^x for |x| below some 11500, as a Grande: x = k ln 2 + r, |r| <= 0.35,
// e^(r / 2^10) - 1 from its series and squared back ten times as
// (1 + t)^2 - 1 = 2t + t^2, which keeps the relative precision of t.
Grande exp_duplo(Duplo x) {
    const long long k = static_cast<long long>(std::nearbyint(x.alto / ln2_1));
    const Duplo kl = vezes_ln2(k);
    const Duplo r = escala(soma(x, {-kl.alto, -kl.baixo}), -10);
    Duplo t{1, 0};
    for (int n = 12; n >= 2; --n) {
        t = soma({1, 0}, quociente(produto(r, t), {static_cast<double>(n), 0}));
    }
    t = produto(r, t);
    for (int i = 0; i < 10; ++i) {
        t = soma({2 * t.alto, 2 * t.baixo}, produto(t, t));
    }
    return {soma({1, 0}, t), k};
}

// e^x - 1 for |x| <= 0.5 from its series.
Duplo expm1_serie(Duplo x) {
    Duplo t{1, 0};
    for (int n = 28; n >= 2; --n) {
        t = soma({1, 0}, quociente(produto(x, t), {static_cast<double>(n), 0}));
    }
    return produto(x, t);
}

// Values so small that the function equals its argument to 2^-200.
bool minusculo(Estendido x) {
    const Partes p = x.partes();
    return p.classe == Partes::zero || (p.classe == Partes::finito && p.e + 64 < -200);
}

} // namespace

Estendido exp(Estendido x) {
    const Partes p = x.partes();
    if (p.classe == Partes::nan) {
        return x;
    }
    if (p.classe == Partes::infinito) {
        return p.negativo ? Estendido(0) : x;
    }
    if (x > Estendido(12000)) {
        return Estendido(infinito(false));
    }
    if (x < Estendido(-12000)) {
        return Estendido(0);
    }
    if (p.classe == Partes::zero || p.e + 64 < -80) {
        return Estendido(1); // within a quarter of the last place of 1
    }
    return para_estendido(exp_duplo(em_duplo(de_estendido(x))));
}

Estendido log(Estendido x) {
    const Partes p = x.partes();
    if (p.classe == Partes::nan) {
        return x;
    }
    if (p.classe == Partes::zero) {
        return Estendido(infinito(true));
    }
    if (p.negativo) {
        return Estendido(nan_padrao());
    }
    if (p.classe == Partes::infinito) {
        return x;
    }
    return para_estendido(ln_grande(de_estendido(x)));
}

Estendido log1p(Estendido x) {
    const Partes p = x.partes();
    if (p.classe == Partes::nan || minusculo(x)) {
        return x;
    }
    if (x < Estendido(-1)) {
        return Estendido(nan_padrao());
    }
    if (x == Estendido(-1)) {
        return Estendido(infinito(true));
    }
    if (p.classe == Partes::infinito) {
        return x;
    }
    if (absoluto(x) <= Estendido(0.5)) {
        // ln(1 + x) = 2 atanh(x / (2 + x)), |x / (2 + x)| <= 1/3.
        const Duplo xd = em_duplo(de_estendido(x));
        const Duplo s = quociente(xd, soma({2, 0}, xd));
        return para_estendido(produto({2 * s.alto, 2 * s.baixo}, serie_atanh(s, 36)));
    }
    if (p.e + 64 > 120) {
        return log(x); // 1 lies below 2^-120 of x
    }
    return para_estendido(ln_grande({soma(em_duplo(de_estendido(x)), {1, 0}), 0}));
}

Estendido expm1(Estendido x) {
    const Partes p = x.partes();
    if (p.classe == Partes::nan || minusculo(x)) {
        return x;
    }
    if (p.classe == Partes::infinito) {
        return p.negativo ? Estendido(-1) : x;
    }
    if (absoluto(x) <= Estendido(0.5)) {
        return para_estendido(expm1_serie(em_duplo(de_estendido(x))));
    }
    if (x < Estendido(-100)) {
        return Estendido(-1); // -1 + e^x, e^x below 2^-144
    }
    if (x > Estendido(100)) {
        return exp(x); // 1 lies below 2^-144 of e^x
    }
    const Grande e = exp_duplo(em_duplo(de_estendido(x)));
    return para_estendido(soma(em_duplo(e), {-1, 0}));
}

Estendido ln_fatorial(int n) {
    if (n <= 1) {
        return Estendido(0);
    }
    if (n < 100) {
        Duplo fatorial{1, 0};
        for (int i = 2; i <= n; ++i) {
            fatorial = produto(fatorial, {static_cast<double>(i), 0});
        }
        return para_estendido(ln_grande({fatorial, 0}));
    }
    // Stirling's series for ln Gamma(z), z = n + 1 >= 101: (z - 1/2) ln z - z
    // + ln(2 pi) / 2 + sum_k B_2k / (2k (2k - 1) z^(2k - 1)); the first term
    // left out lies below 2^-140 of the sum.
    static const Duplo meio_ln_2pi = [] {
        const Duplo ln = ln_grande({{0x1.921fb54442d18p+2, 0x1.1a62633145c07p-52}, 0});
        return Duplo{ln.alto / 2, ln.baixo / 2};
    }();
    constexpr double coeficientes[][2] = {
        {1, 12},        {-1, 360}, {1, 1260},       {-1, 1680},      {1, 1188},
        {-691, 360360}, {1, 156},  {-3617, 122400}, {43867, 244188}, {-174611, 125400}};
    const double z = static_cast<double>(n) + 1;
    const Duplo inverso = quociente({1, 0}, {z, 0});
    const Duplo w = produto(inverso, inverso);
    Duplo serie{0, 0};
    for (int k = 9; k >= 0; --k) {
        const Duplo c = quociente({coeficientes[k][0], 0}, {coeficientes[k][1], 0});
        serie = soma(c, produto(w, serie));
    }
    Duplo total = produto({z - 0.5, 0}, ln_grande({{z, 0}, 0}));
    total = soma(total, {-z, 0});
    total = soma(total, meio_ln_2pi);
    total = soma(total, produto(serie, inverso));
    return para_estendido(total);
}

Estendido potencia_estendida(double x, int e) {
    if (e == 0) {
        return Estendido(1);
    }
    if (x == 0) {
        return Estendido(0);
    }
    if (!(x > 0) || !std::isfinite(x) || e < 0) {
        return Estendido(nan_padrao());
    }
    // Binary powering, each product in double-double with the exponent apart:
    // at most 30 products for a 16-bit exponent.
    Grande base = renormaliza({{x, 0}, 0});
    Grande resultado{{1, 0}, 0};
    for (int n = e; n > 0; n >>= 1) {
        if (n & 1) {
            resultado = produto(resultado, base);
        }
        if (n > 1) {
            base = produto(base, base);
        }
    }
    return para_estendido(resultado);
}

} // namespace exato
