#include "medidas.h"

#include <cmath>

namespace {

// Arithmetic between two stores runs in the extended format.
using real = long double;

// u^e from the double power function, the base widened exactly.
real potencia(float u, int e) {
    return std::pow(static_cast<double>(u), static_cast<double>(e));
}

bool finito(float x) {
    return std::isfinite(x);
}

// The same measures, from quantities that stay in range: for u > 1 everything
// is written in powers of v = 1/u, and 1 - pk is formed directly rather than
// from the stored pk.
void medidas_estaveis(float lambda, short k, float u, float& p0, float& pk, float& rho,
                      float& lambda_a, float& l, float& lq, float& w, float& wq) {
    const int k1 = k + 1;
    real p0_largo;
    real pk_largo;
    real resto; // 1 - pk
    real l_largo;
    if (u > 1) {
        const real v = 1 / real{u};
        const real vk = std::pow(v, static_cast<real>(k));
        const real vk1 = vk * v;
        p0_largo = (1 - v) * vk / (1 - vk1);
        pk_largo = (1 - v) / (1 - vk1);
        resto = v * (1 - vk) / (1 - vk1);
        l_largo = k1 / (1 - vk1) - 1 / (1 - v);
    } else {
        const real uk = std::pow(real{u}, static_cast<real>(k));
        const real uk1 = uk * u;
        p0_largo = (1 - real{u}) / (1 - uk1);
        pk_largo = (1 - real{u}) * uk / (1 - uk1);
        resto = (1 - uk) / (1 - uk1);
        l_largo = u / (1 - real{u}) - k1 * uk1 / (1 - uk1);
    }
    p0 = static_cast<float>(p0_largo);
    pk = static_cast<float>(pk_largo);
    rho = static_cast<float>(resto * u);
    lambda_a = static_cast<float>(resto * lambda);
    l = static_cast<float>(l_largo);
    lq = static_cast<float>(l - (1 - real{p0}));
    w = static_cast<float>(real{l} / lambda_a);
    wq = static_cast<float>(real{lq} / lambda_a);
}

} // namespace

float acha_p0(float lambda, float mi, short k, float u) {
    const int k1 = k + 1; // k = 32767 needs the wider integer
    float p0;
    if (lambda == mi) {
        p0 = static_cast<float>(real{1} / k1);
    } else {
        p0 = static_cast<float>((1 - real{u}) / (1 - potencia(u, k1)));
    }
    return p0;
}

float acha_pk(float lambda, float mi, short k, float u) {
    const int k1 = k + 1;
    float pk;
    if (lambda == mi) {
        pk = static_cast<float>(real{1} / k1);
    } else {
        pk = static_cast<float>((1 - real{u}) * potencia(u, k) / (1 - potencia(u, k1)));
    }
    return pk;
}

float acha_l(float lambda, float mi, short k, float u) {
    const int k1 = k + 1;
    float l;
    if (lambda == mi) {
        l = static_cast<float>(real{static_cast<real>(k)} / 2);
    } else {
        const float n = static_cast<float>(u * (1 - k1 * potencia(u, k) + k * potencia(u, k1)));
        const float d = static_cast<float>((1 - potencia(u, k1)) * (1 - real{u}));
        l = static_cast<float>(real{n} / d);
    }
    return l;
}

bool razao_finita(float lambda, float mi) {
    return finito(static_cast<float>(real{lambda} / mi));
}

void acha_medidas(float lambda, float mi, short k, float& u, float& p0, float& pk, float& rho,
                  float& lambda_a, float& l, float& lq, float& w, float& wq) {
    u = static_cast<float>(real{lambda} / mi);
    p0 = acha_p0(lambda, mi, k, u);
    pk = acha_pk(lambda, mi, k, u);
    rho = static_cast<float>((1 - real{pk}) * u);
    lambda_a = static_cast<float>((1 - real{pk}) * lambda);
    l = acha_l(lambda, mi, k, u);
    lq = static_cast<float>(l - (1 - real{p0}));
    if (lambda_a != 0) {
        w = static_cast<float>(real{l} / lambda_a);
        wq = static_cast<float>(real{lq} / lambda_a);
    }
    const bool em_faixa = finito(p0) && finito(pk) && finito(rho) && finito(lambda_a) &&
                          finito(l) && finito(lq) && finito(w) && finito(wq) && lambda_a != 0;
    if (!em_faixa) {
        medidas_estaveis(lambda, k, u, p0, pk, rho, lambda_a, l, lq, w, wq);
    }
}
