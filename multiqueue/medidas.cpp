#include "multiqueue/medidas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "erlang/erlang.h"
#include "exato/estendido.h"
#include "exato/exato.h"
#include "impresso/impresso.h"

namespace multiqueue {

namespace {

// Arithmetic between two stores runs in the extended format, the same bits
// on every processor.
using real = exato::Estendido;

// The largest count whose float factorial is finite.
constexpr short maior_fatorial = 34;

// The exact ratio a = lambda / mi and the gap c mi - lambda.
real razao(float lambda, float mi) {
    return real{lambda} / mi;
}

real folga(float lambda, float mi, short c) {
    return c * real{mi} - lambda;
}

// 1 - rho, from the gap, without the cancellation of 1 - lambda / (c mi).
real um_menos_rho(float lambda, float mi, short c) {
    return folga(lambda, mi, c) / (c * real{mi});
}

constexpr long double sem_limite = std::numeric_limits<long double>::infinity();

// The printed value: the textbook one where it is right and at most limite,
// the exact one elsewhere.
long double escolhe(float formula, long double certo, long double limite) {
    return impresso::escolhe(formula, certo, -sem_limite, limite);
}

} // namespace

float fatorial(short n) {
    float temp = 1;
    for (int i = 1; i <= n; ++i) {
        temp = static_cast<float>(i * real{temp});
    }
    return temp;
}

float find_rho(float lambda, float mi, short c) {
    return static_cast<float>(lambda / (c * real{mi}));
}

float find_op(float lambda, float mi, short c, float rho) {
    float sum = 0;
    const float temp = static_cast<float>(real{lambda} / mi);
    for (short i = 0; i <= c - 1; ++i) {
        sum = static_cast<float>(exato::potencia(double{temp}, i) / real{fatorial(i)} + sum);
    }
    sum = static_cast<float>(exato::potencia(double{temp}, c) / (fatorial(c) * (1 - real{rho})) +
                             sum);
    const float auxiliar = static_cast<float>(1 / real{sum});
    return auxiliar;
}

float find_bigc(float lambda, float mi, short c, float rho, float po) {
    const double x = static_cast<double>(real{lambda} / mi);
    const float valor =
        static_cast<float>((exato::potencia(x, c) * real{po}) / (fatorial(c) * (1 - real{rho})));
    return valor;
}

float find_lq(float rho, float bigc) {
    const float valor = static_cast<float>((bigc / (1 - real{rho})) * rho);
    return valor;
}

float find_wq(float mi, short c, float rho, float bigc) {
    const float valor = static_cast<float>(bigc / ((c * real{mi}) * (1 - real{rho})));
    return valor;
}

float find_piq(float mi, short c, float rho, float bigc) {
    const float dez = 10.0f;
    const double y = static_cast<double>(dez * real{bigc});
    const float valor =
        static_cast<float>(exato::logaritmo(y) / ((c * real{mi}) * (1 - real{rho})));
    return valor;
}

bool estavel(float lambda, float mi, short c) {
    return folga(lambda, mi, c) > 0;
}

long double find_rho_exato(float lambda, float mi, short c) {
    return exato::longo(lambda / (c * real{mi}));
}

long double find_bigb(float lambda, float mi, short c) {
    return erlang::erlang_b(exato::longo(razao(lambda, mi)), c);
}

long double find_op_exato(float lambda, float mi, short c, long double bigb) {
    const real rho(find_rho_exato(lambda, mi, c));
    const real b(bigb);
    const real log_s(erlang::log_soma(exato::longo(razao(lambda, mi)), c, bigb));
    return exato::longo(exato::exp(-log_s) / (1 + b * rho / um_menos_rho(lambda, mi, c)));
}

long double find_bigc_exato(float lambda, float mi, short c, long double bigb) {
    const real rho(find_rho_exato(lambda, mi, c));
    const real b(bigb);
    return exato::longo(std::min(real{1}, b / (um_menos_rho(lambda, mi, c) + rho * b)));
}

long double find_lq_exato(float lambda, float mi, short c, long double bigc) {
    return exato::longo(real(bigc) * real(find_rho_exato(lambda, mi, c)) /
                        um_menos_rho(lambda, mi, c));
}

long double find_wq_exato(float lambda, float mi, short c, long double bigc) {
    return exato::longo(real(bigc) / folga(lambda, mi, c));
}

long double find_piq_exato(float lambda, float mi, short c, long double bigc) {
    // d = 10 bigc - 1. With one or two servers it comes from the entries
    // without a cancelling rounding (squares and products of floats are exact
    // in long double, and so are their differences where they nearly
    // cancel), so that 10 bigc = 1 gives 0 even where c mi - lambda is tiny.
    const real l = lambda, m = mi;
    real d;
    if (c == 1) {
        d = (10 * l - m) / m;
    } else if (c == 2) {
        d = (10 * l * l - l * m - 2 * m * m) / (m * (2 * m + l));
    } else {
        d = 10 * real(bigc) - 1;
    }
    if (!(d > 0)) {
        return 0;
    }
    return exato::longo(exato::log1p(d) / folga(lambda, mi, c));
}

bool acha_medidas(float lambda, float mi, short c, double& rho, float& po, float& bigc, float& lq,
                  double& wq, double& piq) {
    const float rho_f = find_rho(lambda, mi, c);
    rho = static_cast<double>(escolhe(rho_f, find_rho_exato(lambda, mi, c), sem_limite));
    if (!estavel(lambda, mi, c)) {
        return false;
    }
    const long double bigb = find_bigb(lambda, mi, c);
    const long double po_x = find_op_exato(lambda, mi, c, bigb);
    const long double bigc_x = find_bigc_exato(lambda, mi, c, bigb);

    // The formulas in float, where the float rho leaves them a meaning; above
    // 34 servers bigc enters them as the float of the exact value.
    const float nada = std::numeric_limits<float>::quiet_NaN();
    float po_f = nada, bigc_f = nada, lq_f = nada, wq_f = nada, piq_f = nada;
    if (rho_f < 1) {
        if (c <= maior_fatorial) {
            po_f = find_op(lambda, mi, c, rho_f);
            bigc_f = find_bigc(lambda, mi, c, rho_f, po_f);
        } else {
            po_f = static_cast<float>(po_x);
            bigc_f = static_cast<float>(bigc_x);
        }
        lq_f = find_lq(rho_f, bigc_f);
        wq_f = find_wq(mi, c, rho_f, bigc_f);
        piq_f = find_piq(mi, c, rho_f, bigc_f);
        if (piq_f < 0) {
            piq_f = 0;
        }
    }
    po = static_cast<float>(escolhe(po_f, po_x, 1));
    bigc = static_cast<float>(escolhe(bigc_f, bigc_x, 1));
    lq = static_cast<float>(escolhe(lq_f, find_lq_exato(lambda, mi, c, bigc_x), sem_limite));
    wq = static_cast<double>(escolhe(wq_f, find_wq_exato(lambda, mi, c, bigc_x), sem_limite));
    piq = static_cast<double>(escolhe(piq_f, find_piq_exato(lambda, mi, c, bigc_x), sem_limite));
    return true;
}

} // namespace multiqueue
