// finqueue's whole set of measures for one set of entries, as one value.
#pragma once

#include "finqueue/medidas.h"

struct Medidas {
    float u, p0, pk, rho, lambda_a, l, lq;
    double w, wq;
};

inline Medidas calcula(float lambda, float mi, short k) {
    Medidas m{};
    finqueue::acha_medidas(lambda, mi, k, m.u, m.p0, m.pk, m.rho, m.lambda_a, m.l, m.lq, m.w, m.wq);
    return m;
}
