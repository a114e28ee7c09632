// finqueue's whole set of measures for one set of entries, as one value.
#pragma once

#include <limits>

#include "finqueue/medidas.h"

struct Medidas {
    float u, p0, pk, rho, lambda_a, l, lq;
    double w, wq;
};

// The results in acha_medidas's order; one it leaves unset stays NaN.
inline Medidas calcula(float lambda, float mi, short k) {
    const float f = std::numeric_limits<float>::quiet_NaN();
    const double d = std::numeric_limits<double>::quiet_NaN();
    Medidas m{f, f, f, f, f, f, f, d, d};
    finqueue::acha_medidas(lambda, mi, k, m.u, m.p0, m.pk, m.rho, m.lambda_a, m.l, m.lq, m.w, m.wq);
    return m;
}
