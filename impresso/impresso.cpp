#include "impresso/impresso.h"

#include <cstdint>
#include <utility>

#include "exato/estendido.h"

namespace impresso {

namespace {

__extension__ typedef unsigned __int128 u128;
__extension__ typedef __int128 i128;

// A value (-1)^negativo m 2^e held exactly, m below 2^127.
struct Exato {
    bool negativo = false;
    u128 m = 0;
    int e = 0;
};

int bits(u128 m) {
    int n = 0;
    while (m != 0) {
        m >>= 1;
        ++n;
    }
    return n;
}

// -1, 0 or 1 as |a| is below, equal to or above |b|.
int compara_modulo(const Exato& a, const Exato& b) {
    if (a.m == 0 || b.m == 0) {
        return (a.m != 0) - (b.m != 0);
    }
    const int ta = bits(a.m) + a.e;
    const int tb = bits(b.m) + b.e;
    if (ta != tb) {
        return ta < tb ? -1 : 1;
    }
    // The same top bit: the one with the larger exponent is the shorter, and
    // shifted to the other's exponent it takes no more bits than the other.
    u128 ma = a.m;
    u128 mb = b.m;
    if (a.e > b.e) {
        ma <<= a.e - b.e;
    } else {
        mb <<= b.e - a.e;
    }
    return (ma > mb) - (ma < mb);
}

// a <= b, exactly.
bool no_maximo(const Exato& a, const Exato& b) {
    const bool a_neg = a.negativo && a.m != 0;
    const bool b_neg = b.negativo && b.m != 0;
    if (a_neg != b_neg) {
        return a_neg;
    }
    const int c = compara_modulo(a, b);
    return a_neg ? c >= 0 : c <= 0;
}

Exato de_inteiro(i128 n) {
    Exato x;
    x.negativo = n < 0;
    x.m = n < 0 ? static_cast<u128>(-n) : static_cast<u128>(n);
    return x;
}

// k x for a whole k below 2^21 and x of the format, exactly.
Exato vezes(const exato::Partes& x, std::uint64_t k) {
    Exato r;
    r.negativo = x.negativo;
    r.m = static_cast<u128>(x.m) * k;
    r.e = x.e;
    return r;
}

constexpr std::uint64_t milhao = 1000000;

// The six decimals that "%lf" prints of v, times 10^6: the whole number
// nearest to v 10^6, a tie to the even one, as printf rounds the exact value.
Exato mostrado(const exato::Partes& v) {
    Exato n = vezes(v, milhao);
    if (n.e >= 0) {
        return n; // v 10^6 is already whole
    }
    const int s = -n.e;
    n.e = 0;
    if (s >= 127) {
        n.m = 0; // below 2^-43
        return n;
    }
    const u128 inteiro = n.m >> s;
    const u128 resto = n.m - (inteiro << s);
    const u128 metade = static_cast<u128>(1) << (s - 1);
    n.m = inteiro + (resto > metade || (resto == metade && (inteiro & 1) != 0) ? 1 : 0);
    return n;
}

} // namespace

bool confere(long double valor, long double exato) {
    // Infinities and NaNs told by the arithmetic itself (x - x is NaN for
    // them), which holds also where long double is carried out in double
    // precision, as under valgrind.
    if (!(valor - valor == 0) || exato != exato) {
        return false;
    }
    if (!(exato - exato == 0)) {
        return true; // an infinite exato: no printed value is nearer, the finite one stands
    }
    // Both taken apart in the format that the measures are worked out in, so
    // that every processor decides alike.
    const exato::Partes v = exato::Estendido(valor).partes();
    const exato::Partes x = exato::Estendido(exato).partes();
    // With the printed value n / 10^6 and t = max(1, |x|), the rule
    // |n / 10^6 - x| <= 10^-6 t reads x 10^6 - t <= n <= x 10^6 + t, decided
    // on whole numbers and exact multiples of x: no rounding at all, and
    // 10^-6 is the decimal itself.
    const Exato n = mostrado(v);
    const Exato um = de_inteiro(1);
    const bool pequeno = compara_modulo(vezes(x, 1), um) < 0;
    if (!pequeno) {
        // t = |x|: between (10^6 - 1) x and (10^6 + 1) x.
        Exato menor = vezes(x, milhao - 1);
        Exato maior = vezes(x, milhao + 1);
        if (x.negativo) {
            std::swap(menor, maior);
        }
        return no_maximo(menor, n) && no_maximo(n, maior);
    }
    // t = 1: n - 1 <= x 10^6 <= n + 1, with |x 10^6| below 10^6.
    if (n.e != 0 || n.m > (static_cast<u128>(1) << 64)) {
        return false;
    }
    const i128 inteiro = n.negativo ? -static_cast<i128>(n.m) : static_cast<i128>(n.m);
    const Exato centro = vezes(x, milhao);
    return no_maximo(de_inteiro(inteiro - 1), centro) && no_maximo(centro, de_inteiro(inteiro + 1));
}

long double escolhe(long double formula, long double exato, long double minimo,
                    long double maximo) {
    return formula >= minimo && formula <= maximo && confere(formula, exato) ? formula : exato;
}

} // namespace impresso
