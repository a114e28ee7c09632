// multiqueue's whole run for one set of entries, as one value.
#pragma once

#include <limits>

#include "multiqueue/medidas.h"

struct Medidas {
    bool estavel;
    double rho;
    float po, bigc, lq;
    double wq, piq;
};

// The results in acha_medidas's order, estavel its answer; one it leaves
// unset stays NaN (all but rho without a steady state).
inline Medidas calcula(float lambda, float mi, short c) {
    const double d = std::numeric_limits<double>::quiet_NaN();
    const float f = std::numeric_limits<float>::quiet_NaN();
    Medidas m{false, d, f, f, f, d, d};
    m.estavel = multiqueue::acha_medidas(lambda, mi, c, m.rho, m.po, m.bigc, m.lq, m.wq, m.piq);
    return m;
}
