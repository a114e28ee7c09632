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

namespace {

// find_op's sum term by term, into passos where given: a, then for
// i = 0..c a^i (a double, from the power function) and i! (a float) and the
// sum after each term, the last a^c / (c! (1 - rho)).
float soma_de_op(float lambda, float mi, short c, float rho, Passos* passos) {
    float sum = 0;
    const float temp = static_cast<float>(real{lambda} / mi);
    const auto guarda = [&](short i) {
        if (passos != nullptr) {
            passos->potencias.push_back(exato::potencia(double{temp}, i));
            passos->fatoriais.push_back(fatorial(i));
            passos->somas.push_back(sum);
        }
    };
    if (passos != nullptr) {
        passos->a = temp;
    }
    for (short i = 0; i <= c - 1; ++i) {
        sum = static_cast<float>(exato::potencia(double{temp}, i) / real{fatorial(i)} + sum);
        guarda(i);
    }
    sum = static_cast<float>(exato::potencia(double{temp}, c) / (fatorial(c) * (1 - real{rho})) +
                             sum);
    guarda(c);
    return sum;
}

float op_da_soma(float sum) {
    const float auxiliar = static_cast<float>(1 / real{sum});
    return auxiliar;
}

float bigc_de(float lambda, float mi, short c, float rho, float po, Passos* passos) {
    const double x = static_cast<double>(real{lambda} / mi);
    const double xc = exato::potencia(x, c);
    if (passos != nullptr) {
        passos->x = x;
        passos->xc = xc;
    }
    const float valor = static_cast<float>((xc * real{po}) / (fatorial(c) * (1 - real{rho})));
    return valor;
}

float piq_de(float mi, short c, float rho, float bigc, Passos* passos) {
    const float dez = 10.0f;
    const double y = static_cast<double>(dez * real{bigc});
    const double ln_y = exato::logaritmo(y);
    if (passos != nullptr) {
        passos->y = y;
        passos->ln_y = ln_y;
    }
    const float valor = static_cast<float>(ln_y / ((c * real{mi}) * (1 - real{rho})));
    return valor;
}

} // namespace

float find_op(float lambda, float mi, short c, float rho) {
    return op_da_soma(soma_de_op(lambda, mi, c, rho, nullptr));
}

float find_bigc(float lambda, float mi, short c, float rho, float po) {
    return bigc_de(lambda, mi, c, rho, po, nullptr);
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
    return piq_de(mi, c, rho, bigc, nullptr);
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

std::vector<long double> acha_recursao_b(float lambda, float mi, short c) {
    return erlang::erlang_b_serie(exato::longo(razao(lambda, mi)), c);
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

Passos acha_passos(float lambda, float mi, short c) {
    Passos p;
    p.rho_f = find_rho(lambda, mi, c);
    p.exato.rho = find_rho_exato(lambda, mi, c);
    p.rho = static_cast<double>(escolhe(p.rho_f, p.exato.rho, sem_limite));
    p.estavel = estavel(lambda, mi, c);
    if (!p.estavel) {
        return p;
    }
    Passos::Exatos& x = p.exato;
    x.bigb = find_bigb(lambda, mi, c);
    x.po = find_op_exato(lambda, mi, c, x.bigb);
    x.bigc = find_bigc_exato(lambda, mi, c, x.bigb);
    x.lq = find_lq_exato(lambda, mi, c, x.bigc);
    x.wq = find_wq_exato(lambda, mi, c, x.bigc);
    x.piq = find_piq_exato(lambda, mi, c, x.bigc);

    // The formulas in float, where the float rho leaves them a meaning; above
    // 34 servers bigc enters them as the float of the exact value.
    const float nada = std::numeric_limits<float>::quiet_NaN();
    Passos::Formulas& f = p.formula;
    f = {nada, nada, nada, nada, nada};
    p.formulas = p.rho_f < 1;
    p.fatorial_finito = c <= maior_fatorial;
    float piq_f = nada;
    if (p.formulas) {
        if (p.fatorial_finito) {
            f.po = op_da_soma(soma_de_op(lambda, mi, c, p.rho_f, &p));
            f.bigc = bigc_de(lambda, mi, c, p.rho_f, f.po, &p);
        } else {
            f.po = static_cast<float>(x.po);
            f.bigc = static_cast<float>(x.bigc);
        }
        f.lq = find_lq(p.rho_f, f.bigc);
        f.wq = find_wq(mi, c, p.rho_f, f.bigc);
        f.piq = piq_de(mi, c, p.rho_f, f.bigc, &p);
        piq_f = f.piq;
        if (piq_f < 0) {
            piq_f = 0;
        }
    }
    p.po = static_cast<float>(escolhe(f.po, x.po, 1));
    p.bigc = static_cast<float>(escolhe(f.bigc, x.bigc, 1));
    p.lq = static_cast<float>(escolhe(f.lq, x.lq, sem_limite));
    p.wq = static_cast<double>(escolhe(f.wq, x.wq, sem_limite));
    p.piq = static_cast<double>(escolhe(piq_f, x.piq, sem_limite));
    return p;
}

bool acha_medidas(float lambda, float mi, short c, double& rho, float& po, float& bigc, float& lq,
                  double& wq, double& piq) {
    const Passos p = acha_passos(lambda, mi, c);
    rho = p.rho;
    if (!p.estavel) {
        return false;
    }
    po = p.po;
    bigc = p.bigc;
    lq = p.lq;
    wq = p.wq;
    piq = p.piq;
    return true;
}

} // namespace multiqueue
