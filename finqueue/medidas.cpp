#include "finqueue/medidas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "exato/estendido.h"
#include "exato/exato.h"
#include "impresso/impresso.h"

namespace finqueue {

namespace {

// Arithmetic between two stores runs in the extended format, the same bits
// on every processor.
using real = exato::Estendido;

// u^e as the double nearest to it, the base widened exactly: the textbook
// formulas carry the last bit of the power up to the printed digits next to
// u = 1, so it is the same on every platform.
real potencia(float u, int e) {
    return exato::potencia(static_cast<double>(u), e);
}

// The measures as the textbook formulas give them, each narrowed where it is
// stored and every step reading the stored values. Outside their range they
// may come out wrong, infinite or NaN; the caller compares them with the
// exact ones.
void medidas_textuais(float lambda, float mi, short k, float u, float& p0, float& pk, float& rho,
                      float& lambda_a, float& l, float& lq, float& w, float& wq) {
    p0 = acha_p0(lambda, mi, k, u);
    pk = acha_pk(lambda, mi, k, u);
    rho = static_cast<float>((1 - real{pk}) * u);
    lambda_a = static_cast<float>((1 - real{pk}) * lambda);
    l = acha_l(lambda, mi, k, u);
    lq = static_cast<float>(l - (1 - real{p0}));
    w = static_cast<float>(real{l} / lambda_a);
    wq = static_cast<float>(real{lq} / lambda_a);
}

// The model at the stored rates, with their ratio unrounded, in the extended
// format and never narrowed. With r the smaller rate over the larger (below
// 1) the chain is r^n from one end, the empty end for u < 1, the full end
// for u > 1. Every power comes from exp and expm1 of a multiple of log r,
// and log r from log1p(-(1 - r)) where r is near 1, with 1 - r formed as the
// difference of the rates, so that nothing cancels next to u = 1:
//   a  = (1 - r^K) / (1 - r^(K+1))                       the far end not full
//   q0 = (1 - r) / (1 - r^(K+1)), qk = q0 r^K             the two ends
//   lr = r / (1 - r) - (K + 1) r^(K+1) / (1 - r^(K+1))    mean count from the r^0 end
//   lqr = q0 r^2 (1 - K r^(K-1) + (K-1) r^K) / (1 - r)^2  its queue, for r <= 1/2
// For u < 1: p0 = q0, pk = qk, rho = r a, lambda_a = lambda a, l = lr,
// lq = lqr, or lr - rho for r > 1/2. For u > 1, the mirror image:
// p0 = qk, pk = q0, rho = a, lambda_a = mi a, l = K - lr, lq = K - lr - a.
// For K = 1 the queue is empty: lq = 0. Equal rates give the closed values.
void medidas_exatas(float lambda, float mi, short k, real& p0, real& pk, real& rho, real& lambda_a,
                    real& l, real& lq, real& w, real& wq) {
    const real la = lambda;
    const real kk = k;
    const real k1 = kk + 1;
    if (lambda == mi) {
        p0 = 1 / k1;
        pk = p0;
        rho = kk / k1;
        lambda_a = la * kk / k1;
        l = kk / 2;
        lq = kk * (kk - 1) / (2 * k1);
        w = k1 / (2 * la);
        wq = (kk - 1) / (2 * la);
        return;
    }
    const real maior = std::max(lambda, mi);
    const real menor = std::min(lambda, mi);
    const real r = menor / maior;
    const real um_r = (maior - menor) / maior;
    const real log_r = um_r < 0.5 ? exato::log1p(-um_r) : exato::log(r);
    const real rk = exato::exp(kk * log_r);
    const real um_rk = -exato::expm1(kk * log_r);
    const real um_rk1 = -exato::expm1(k1 * log_r);
    const real a = std::min(real{1}, um_rk / um_rk1);
    const real q0 = um_r / um_rk1;
    const real qk = q0 * rk;
    const real lr = r / um_r - k1 * (rk * r) / um_rk1;
    real lqr = 0;
    if (k > 1) {
        if (r <= 0.5) {
            const real serie = 1 - kk * exato::exp((kk - 1) * log_r) + (kk - 1) * rk;
            lqr = q0 * r * r * serie / (um_r * um_r);
        } else {
            lqr = lr - r * a;
        }
    }
    if (lambda < mi) {
        p0 = q0;
        pk = qk;
        rho = r * a;
        lambda_a = la * a;
        l = lr;
        lq = lqr;
    } else {
        p0 = qk;
        pk = q0;
        rho = a;
        lambda_a = real{mi} * a;
        l = kk - lr;
        lq = k > 1 ? kk - lr - a : 0;
    }
    w = l / lambda_a;
    wq = lq / lambda_a;
}

constexpr long double sem_limite = std::numeric_limits<long double>::infinity();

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
    float l;
    if (lambda == mi) {
        l = static_cast<float>(real{static_cast<real>(k)} / 2);
    } else {
        float n, d;
        termos_de_l(u, k, n, d);
        l = static_cast<float>(real{n} / d);
    }
    return l;
}

void termos_de_l(float u, short k, float& n, float& d) {
    const int k1 = k + 1; // k = 32767 needs the wider integer
    n = static_cast<float>(u * (1 - k1 * potencia(u, k) + k * potencia(u, k1)));
    d = static_cast<float>((1 - potencia(u, k1)) * (1 - real{u}));
}

bool razao_finita(float lambda, float mi) {
    return std::isfinite(static_cast<float>(real{lambda} / mi));
}

Passos acha_passos(float lambda, float mi, short k) {
    Passos p;
    p.iguais = lambda == mi;
    p.u = static_cast<float>(real{lambda} / mi);
    if (!p.iguais) {
        p.uk = exato::potencia(static_cast<double>(p.u), k);
        p.uk1 = exato::potencia(static_cast<double>(p.u), k + 1);
        termos_de_l(p.u, k, p.l_n, p.l_d);
    }
    Passos::Formulas& t = p.formula;
    medidas_textuais(lambda, mi, k, p.u, t.p0, t.pk, t.rho, t.lambda_a, t.l, t.lq, t.w, t.wq);
    real x_p0, x_pk, x_rho, x_lambda_a, x_l, x_lq, x_w, x_wq;
    medidas_exatas(lambda, mi, k, x_p0, x_pk, x_rho, x_lambda_a, x_l, x_lq, x_w, x_wq);
    p.exato = {exato::longo(x_p0),       exato::longo(x_pk), exato::longo(x_rho),
               exato::longo(x_lambda_a), exato::longo(x_l),  exato::longo(x_lq),
               exato::longo(x_w),        exato::longo(x_wq)};
    const Passos::Exatos& x = p.exato;
    p.p0 = static_cast<float>(impresso::escolhe(t.p0, x.p0, 0, 1));
    p.pk = static_cast<float>(impresso::escolhe(t.pk, x.pk, 0, 1));
    p.rho = static_cast<float>(impresso::escolhe(t.rho, x.rho, 0, 1));
    p.lambda_a =
        static_cast<float>(impresso::escolhe(t.lambda_a, x.lambda_a, 0, std::min(lambda, mi)));
    p.l = static_cast<float>(impresso::escolhe(t.l, x.l, 0, k));
    // The textbook value where it prints right and keeps its bounds; counts
    // and times may be negative by a rounding of the textbook form.
    p.lq = static_cast<float>(impresso::escolhe(t.lq, x.lq, -sem_limite, sem_limite));
    p.w = static_cast<double>(impresso::escolhe(t.w, x.w, -sem_limite, sem_limite));
    p.wq = static_cast<double>(impresso::escolhe(t.wq, x.wq, -sem_limite, sem_limite));
    return p;
}

void acha_medidas(float lambda, float mi, short k, float& u, float& p0, float& pk, float& rho,
                  float& lambda_a, float& l, float& lq, double& w, double& wq) {
    const Passos p = acha_passos(lambda, mi, k);
    u = p.u;
    p0 = p.p0;
    pk = p.pk;
    rho = p.rho;
    lambda_a = p.lambda_a;
    l = p.l;
    lq = p.lq;
    w = p.w;
    wq = p.wq;
}

} // namespace finqueue
