// The extended format of the measures' arithmetic, the same bits on every
// processor: a 64-bit significand and a 15-bit exponent (the x87 format of
// x86-64), every sum, difference, product and quotient rounded once to
// nearest, ties to even, with gradual underflow below 2^-16382 and infinity
// from 2^16384 up. Where long double is that format (x86-64 Linux, MinGW-w64)
// the type is long double itself; elsewhere (64-bit ARM, WebAssembly, whose
// long double is binary128) the same operations are carried out in integer
// arithmetic, bit for bit as the x87 unit does them. The functions below (exp,
// log, log1p, expm1, ln n!, whole powers) are the project's own on every
// target, formed in double-double arithmetic with the exponent held apart,
// relative error below 2^-88 before they are rounded once to the format.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

namespace exato {

// A finite value of the format taken apart: (-1)^negativo m 2^e, m below
// 2^64, its top bit set for a normal value (m = 0 for a zero).
struct Partes {
    enum Classe : std::uint8_t { zero, finito, infinito, nan };
    Classe classe = zero;
    bool negativo = false;
    std::uint64_t m = 0;
    int e = 0;
};

// The format in integer arithmetic.
class Software {
  public:
    Software() = default;
    Software(double x);
    Software(float x) : Software(static_cast<double>(x)) {}
    Software(int x) : Software(static_cast<double>(x)) {}
    Software(short x) : Software(static_cast<double>(x)) {}
    explicit Software(long double x);
    explicit Software(Partes p) : p_(p) {}

    explicit operator float() const;
    explicit operator double() const;
    explicit operator long double() const;
    Partes partes() const {
        return p_;
    }

    friend Software operator+(Software a, Software b);
    friend Software operator-(Software a, Software b);
    friend Software operator*(Software a, Software b);
    friend Software operator/(Software a, Software b);
    friend Software operator-(Software a);
    friend bool operator==(Software a, Software b);
    friend bool operator<(Software a, Software b);
    friend bool operator<=(Software a, Software b);
    friend bool operator>(Software a, Software b) {
        return b < a;
    }
    friend bool operator>=(Software a, Software b) {
        return b <= a;
    }

  private:
    Partes p_;
};

// The format where long double is it.
class Nativo {
  public:
    Nativo() = default;
    Nativo(double x) : v_(x) {}
    Nativo(float x) : v_(x) {}
    Nativo(int x) : v_(x) {}
    Nativo(short x) : v_(x) {}
    explicit Nativo(long double x) : v_(x) {}
    explicit Nativo(Partes p);

    explicit operator float() const {
        return static_cast<float>(v_);
    }
    explicit operator double() const {
        return static_cast<double>(v_);
    }
    explicit operator long double() const {
        return v_;
    }
    Partes partes() const;

    friend Nativo operator+(Nativo a, Nativo b) {
        return Nativo(a.v_ + b.v_);
    }
    friend Nativo operator-(Nativo a, Nativo b) {
        return Nativo(a.v_ - b.v_);
    }
    friend Nativo operator*(Nativo a, Nativo b) {
        return Nativo(a.v_ * b.v_);
    }
    friend Nativo operator/(Nativo a, Nativo b) {
        return Nativo(a.v_ / b.v_);
    }
    friend Nativo operator-(Nativo a) {
        return Nativo(-a.v_);
    }
    friend bool operator==(Nativo a, Nativo b) {
        return a.v_ == b.v_;
    }
    friend bool operator<(Nativo a, Nativo b) {
        return a.v_ < b.v_;
    }
    friend bool operator<=(Nativo a, Nativo b) {
        return a.v_ <= b.v_;
    }
    friend bool operator>(Nativo a, Nativo b) {
        return a.v_ > b.v_;
    }
    friend bool operator>=(Nativo a, Nativo b) {
        return a.v_ >= b.v_;
    }

  private:
    long double v_ = 0;
};

// Whether long double is the format itself.
inline constexpr bool longo_e_x87 = std::numeric_limits<long double>::digits == 64 &&
                                    std::numeric_limits<long double>::max_exponent == 16384;

#if defined(FILAS_ESTENDIDO_SOFTWARE)
using Estendido = Software;
#else
using Estendido = std::conditional_t<longo_e_x87, Nativo, Software>;
#endif

// Values of the format pass through long double at the interfaces and on
// their way to printf's "%Lf": a long double must hold every one of them
// exactly (x87 and binary128 do; a long double that is a plain double, as on
// macOS on Apple silicon, does not).
static_assert(std::numeric_limits<long double>::digits >= 64 &&
                  std::numeric_limits<long double>::max_exponent >= 16384 &&
                  std::numeric_limits<long double>::min_exponent <= -16381,
              "long double must hold the 64-bit extended format");

inline long double longo(Estendido x) {
    return static_cast<long double>(x);
}

bool finito(Estendido x);
bool normal(Estendido x);
inline Estendido absoluto(Estendido x) {
    return x < Estendido(0) ? -x : x;
}

// x as printf's "%.*Lf" writes it with this many decimals (0 to 9), from the
// exact value (every digit of 2^16000 too), the last decimal rounded to
// nearest, ties to even: "inf", "-inf", "nan" and "-nan" as printf.
// Emscripten's printf takes a long double through a double; this does not.
std::string decimal_fixo(Estendido x, int decimais);

// The nearest whole number, ties to even (nearbyint in the default mode).
Estendido inteiro_proximo(Estendido x);

// The floor: the largest whole number not above x (x itself when it is not
// finite).
inline Estendido piso(Estendido x) {
    const Estendido perto = inteiro_proximo(x);
    return perto > x ? perto - Estendido(1) : perto;
}

// x rounded to precisao significant bits (1 to 64), to nearest, ties to even,
// with the exponent of the format.
Estendido em_bits(Estendido x, int precisao);

// x stored as a double (a float) would hold it, and past that type's largest
// value its 53 (24) bits with the exponent of the format instead of an
// infinity: the store of a narrow value that may leave its type's range.
inline Estendido como_duplo(Estendido x) {
    return absoluto(x) <= Estendido(std::numeric_limits<double>::max())
               ? Estendido(static_cast<double>(x))
               : em_bits(x, 53);
}
inline Estendido como_simples(Estendido x) {
    return absoluto(x) <= Estendido(std::numeric_limits<float>::max())
               ? Estendido(static_cast<float>(x))
               : em_bits(x, 24);
}

// e^x; relative error below 2^-88 before the rounding (0 below about -11400,
// infinity above about 11356).
Estendido exp(Estendido x);
// ln x for x > 0 (relative error below 2^-88 before the rounding); -infinity
// for 0, NaN below 0 and for NaN, infinity for infinity.
Estendido log(Estendido x);
// ln(1 + x) for x > -1, no cancellation for a small x; -infinity at -1, NaN
// below it.
Estendido log1p(Estendido x);
// e^x - 1, no cancellation for a small x.
Estendido expm1(Estendido x);
// ln n! (the log-gamma of n + 1) for n >= 0; 0 for n <= 1. Relative error
// below 2^-88 before the rounding.
Estendido ln_fatorial(int n);
// x^e for x >= 0 finite and e >= 0, the whole power with the exponent range
// of the format (x^0 = 1); relative error below 2^-88 before the rounding.
Estendido potencia_estendida(double x, int e);

} // namespace exato
