// MPFR numbers for the exact references: a number of a given precision,
// freed at the end of its scope, and the relative distance of a double from
// one.
#pragma once

#include <cmath>

#include <mpfr.h>

struct Numero {
    mpfr_t v;
    explicit Numero(mpfr_prec_t bits = 400) {
        mpfr_init2(v, bits);
    }
    ~Numero() {
        mpfr_clear(v);
    }
    Numero(const Numero&) = delete;
    Numero& operator=(const Numero&) = delete;
};

// |x - exato| / |exato|, as a double (exato not 0).
inline double distancia_relativa(double x, const Numero& exato) {
    Numero d(mpfr_get_prec(exato.v) + 64);
    mpfr_set_d(d.v, x, MPFR_RNDN);
    mpfr_sub(d.v, d.v, exato.v, MPFR_RNDN);
    mpfr_div(d.v, d.v, exato.v, MPFR_RNDN);
    return std::fabs(mpfr_get_d(d.v, MPFR_RNDN));
}
