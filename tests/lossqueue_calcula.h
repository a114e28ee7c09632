// lossqueue's whole run for one set of entries, as one value.
#pragma once

#include <limits>

#include "lossqueue/medidas.h"

struct Medidas {
    long double u;
    double s, p0;
    float n;
    double bigb, lambda_a, l;
    long double w;
    double rho;
};

// The results in acha_medidas's order; one it leaves unset stays NaN.
inline Medidas calcula(double lambda, double mi, short c) {
    const long double e = std::numeric_limits<long double>::quiet_NaN();
    const double d = std::numeric_limits<double>::quiet_NaN();
    const float f = std::numeric_limits<float>::quiet_NaN();
    Medidas m{e, d, d, f, d, d, d, e, d};
    lossqueue::acha_medidas(lambda, mi, c, m.u, m.s, m.p0, m.n, m.bigb, m.lambda_a, m.l, m.w,
                            m.rho);
    return m;
}
