// The programs' own steps computed apart, in MPFR: a value of the extended
// format in which the models' arithmetic runs between two stores (64-bit
// significand, every operation rounded to nearest), its narrowing to the
// float or double of a store, and the powers and logarithms that the
// models take as the nearest double (or nearest value of the format) to
// their exact values.
#pragma once

#include <string>

#include <mpfr.h>

class X {
  public:
    X() {
        mpfr_init2(v, 64);
        mpfr_set_zero(v, 1);
    }
    X(double d) { // every float, double and count enters exactly
        mpfr_init2(v, 64);
        mpfr_set_d(v, d, MPFR_RNDN);
    }
    X(int n) : X(static_cast<double>(n)) {}
    X(short n) : X(static_cast<double>(n)) {}
    X(float n) : X(static_cast<double>(n)) {}
    explicit X(long double d) {
        mpfr_init2(v, 64);
        mpfr_set_ld(v, d, MPFR_RNDN);
    }
    X(const X& x) {
        mpfr_init2(v, 64);
        mpfr_set(v, x.v, MPFR_RNDN);
    }
    X& operator=(const X& x) {
        mpfr_set(v, x.v, MPFR_RNDN);
        return *this;
    }
    ~X() {
        mpfr_clear(v);
    }
    friend X operator+(const X& a, const X& b) {
        X r;
        mpfr_add(r.v, a.v, b.v, MPFR_RNDN);
        return r;
    }
    friend X operator-(const X& a, const X& b) {
        X r;
        mpfr_sub(r.v, a.v, b.v, MPFR_RNDN);
        return r;
    }
    friend X operator*(const X& a, const X& b) {
        X r;
        mpfr_mul(r.v, a.v, b.v, MPFR_RNDN);
        return r;
    }
    friend X operator/(const X& a, const X& b) {
        X r;
        mpfr_div(r.v, a.v, b.v, MPFR_RNDN);
        return r;
    }
    friend bool operator<(const X& a, const X& b) {
        return mpfr_less_p(a.v, b.v) != 0;
    }
    float f() const {
        return mpfr_get_flt(v, MPFR_RNDN);
    }
    double d() const {
        return mpfr_get_d(v, MPFR_RNDN);
    }
    long double ld() const {
        return mpfr_get_ld(v, MPFR_RNDN);
    }
    mpfr_t v;
};

// x^e to 300 bits.
inline void potencia_exata(mpfr_t r, double x, long e) {
    mpfr_t b;
    mpfr_init2(b, 300);
    mpfr_set_d(b, x, MPFR_RNDN);
    mpfr_init2(r, 300);
    mpfr_pow_si(r, b, e, MPFR_RNDN);
    mpfr_clear(b);
}

// x^e as the nearest double.
inline double potencia_dupla(double x, long e) {
    mpfr_t r;
    potencia_exata(r, x, e);
    const double d = mpfr_get_d(r, MPFR_RNDN);
    mpfr_clear(r);
    return d;
}

// x^e as the nearest value of the extended format.
inline X potencia_estendida(double x, long e) {
    mpfr_t r;
    potencia_exata(r, x, e);
    X p;
    mpfr_set(p.v, r, MPFR_RNDN);
    mpfr_clear(r);
    return p;
}

// ln y as the nearest double.
inline double logaritmo_duplo(double y) {
    mpfr_t r;
    mpfr_init2(r, 300);
    mpfr_set_d(r, y, MPFR_RNDN);
    mpfr_log(r, r, MPFR_RNDN);
    const double d = mpfr_get_d(r, MPFR_RNDN);
    mpfr_clear(r);
    return d;
}

// A decimal text read as the nearest value of the extended format (as a
// long double holds it, on every processor).
inline X le_estendido(const std::string& texto) {
    X r;
    mpfr_strtofr(r.v, texto.c_str(), nullptr, 10, MPFR_RNDN);
    return r;
}

inline bool igual(const X& a, const X& b) {
    return mpfr_equal_p(a.v, b.v) != 0;
}
