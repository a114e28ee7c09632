#include "exato/decimal_curto.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace exato {

namespace {

__extension__ typedef unsigned __int128 u128;

// A whole number in base 2^32, lowest word first.
using Grande = std::vector<std::uint32_t>;

void vezes(Grande& g, std::uint32_t k) {
    std::uint64_t resto = 0;
    for (std::uint32_t& w : g) {
        const std::uint64_t p = static_cast<std::uint64_t>(w) * k + resto;
        w = static_cast<std::uint32_t>(p);
        resto = p >> 32;
    }
    if (resto != 0) {
        g.push_back(static_cast<std::uint32_t>(resto));
    }
}

// The decimal digits of a whole number, without leading zeros ("0" for 0).
std::string digitos(Grande g) {
    std::string s;
    while (!g.empty()) {
        std::uint64_t resto = 0;
        for (std::size_t i = g.size(); i-- > 0;) {
            const std::uint64_t v = (resto << 32) | g[i];
            g[i] = static_cast<std::uint32_t>(v / 1000000000u);
            resto = v % 1000000000u;
        }
        while (!g.empty() && g.back() == 0) {
            g.pop_back();
        }
        for (int j = 0; j < 9; ++j) {
            s.push_back(static_cast<char>('0' + resto % 10));
            resto /= 10;
        }
    }
    while (s.size() > 1 && s.back() == '0') {
        s.pop_back();
    }
    return s.empty() ? "0" : std::string(s.rbegin(), s.rend());
}

// A positive decimal: the whole number of its digits times 10^expoente.
struct Decimal {
    std::string d;
    int expoente = 0;
};

// q 2^k exactly, for a whole q > 0 below 2^66.
Decimal de_binario(u128 q, int k) {
    Grande g;
    while (q != 0) {
        g.push_back(static_cast<std::uint32_t>(q));
        q >>= 32;
    }
    Decimal r;
    if (k >= 0) {
        for (; k >= 31; k -= 31) {
            vezes(g, 1u << 31);
        }
        vezes(g, 1u << k);
    } else {
        // q 2^k = q 5^-k 10^k.
        r.expoente = k;
        int n = -k;
        for (; n >= 13; n -= 13) {
            vezes(g, 1220703125u); // 5^13
        }
        for (; n > 0; --n) {
            vezes(g, 5);
        }
    }
    r.d = digitos(g);
    return r;
}

// -1, 0 or 1 as a is below, equal to or above b.
int compara(const Decimal& a, const Decimal& b) {
    const long ta = static_cast<long>(a.d.size()) + a.expoente;
    const long tb = static_cast<long>(b.d.size()) + b.expoente;
    if (ta != tb) {
        return ta < tb ? -1 : 1;
    }
    const std::size_t n = std::max(a.d.size(), b.d.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char x = i < a.d.size() ? a.d[i] : '0';
        const char y = i < b.d.size() ? b.d[i] : '0';
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return 0;
}

// x rounded to n significant digits, ties to even, as printf rounds.
Decimal arredonda(const Decimal& x, std::size_t n) {
    if (x.d.size() <= n) {
        return x;
    }
    Decimal r;
    r.d = x.d.substr(0, n);
    r.expoente = x.expoente + static_cast<int>(x.d.size() - n);
    const char primeiro = x.d[n];
    bool acima = primeiro > '5';
    if (primeiro == '5') {
        const bool resto = x.d.find_first_not_of('0', n + 1) != std::string::npos;
        acima = resto || (r.d.back() - '0') % 2 == 1;
    }
    if (acima) {
        std::size_t i = r.d.size();
        while (i > 0 && r.d[i - 1] == '9') {
            r.d[--i] = '0';
        }
        if (i == 0) {
            r.d.insert(r.d.begin(), '1');
            r.d.pop_back();
            ++r.expoente;
        } else {
            ++r.d[i - 1];
        }
    }
    return r;
}

// "%.*g" of the decimal d (n significant digits) as printf writes it.
std::string escreve(Decimal d, std::size_t n) {
    while (d.d.size() < n) { // the digits printf shows before it strips zeros
        d.d.push_back('0');
        --d.expoente;
    }
    const long x = static_cast<long>(d.d.size()) - 1 + d.expoente; // exponent of the first digit
    std::string s;
    if (x < -4 || x >= static_cast<long>(n)) {
        std::string fracao = d.d.substr(1);
        while (!fracao.empty() && fracao.back() == '0') {
            fracao.pop_back();
        }
        s = d.d.substr(0, 1) + (fracao.empty() ? "" : "." + fracao) + "e" + (x < 0 ? "-" : "+");
        const std::string e = std::to_string(x < 0 ? -x : x);
        s += (e.size() < 2 ? "0" : "") + e;
        return s;
    }
    if (x < 0) {
        s = "0." + std::string(static_cast<std::size_t>(-x - 1), '0') + d.d;
    } else {
        const std::size_t inteiros = static_cast<std::size_t>(x) + 1;
        s = d.d.substr(0, inteiros) + "." + d.d.substr(inteiros);
    }
    while (s.back() == '0') {
        s.pop_back();
    }
    if (s.back() == '.') {
        s.pop_back();
    }
    return s;
}

// The exponent of the last place of the smallest values of the format.
constexpr int e_do_menor = -16445;

} // namespace

std::string decimal_curto(Estendido x) {
    const Partes p = x.partes();
    const std::string sinal = p.negativo ? "-" : "";
    if (p.classe == Partes::nan) {
        return "nan";
    }
    if (p.classe == Partes::infinito) {
        return sinal + "inf";
    }
    if (p.classe == Partes::zero || p.m == 0) {
        return sinal + "0";
    }
    std::uint64_t m = p.m;
    int e = p.e;
    if (e < e_do_menor) { // below the normal range, in the last places there
        m >>= e_do_menor - e;
        e = e_do_menor;
    }
    // A whole number below 10^15 (below 2^50, so 2^e is a fraction of it),
    // written whole.
    if (e < 0 && e > -64 && (m & ((std::uint64_t{1} << -e) - 1)) == 0 &&
        (m >> -e) < 1000000000000000ull) {
        const std::uint64_t v = m >> -e;
        return sinal +
               digitos(Grande{static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(v >> 32)});
    }
    // x = 4m 2^(e-2); its neighbours' midpoints (4m +- 2) 2^(e-2), or
    // (4m - 1) 2^(e-2) below a power of two, where the gap below is half.
    const u128 q = static_cast<u128>(m) * 4;
    const bool potencia_de_2 = m == (std::uint64_t{1} << 63) && e > e_do_menor;
    const Decimal exato = de_binario(q, e - 2);
    const Decimal abaixo = de_binario(q - (potencia_de_2 ? 1 : 2), e - 2);
    const Decimal acima = de_binario(q + 2, e - 2);
    const bool par = (m & 1) == 0; // a decimal on a midpoint reads back as x
    for (std::size_t n = 1; n <= 21; ++n) {
        const Decimal d = arredonda(exato, n);
        const int a = compara(d, abaixo);
        const int b = compara(d, acima);
        if ((a > 0 || (a == 0 && par)) && (b < 0 || (b == 0 && par))) {
            return sinal + escreve(d, n);
        }
    }
    return sinal + escreve(arredonda(exato, 21), 21);
}

} // namespace exato
