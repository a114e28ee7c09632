#include "lossqueue/medidas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "erlang/erlang.h"
#include "exato/estendido.h"
#include "impresso/impresso.h"

namespace lossqueue {

namespace {

// Arithmetic between two stores runs in the extended format, the same bits
// on every processor.
using real = exato::Estendido;

// The largest count whose factorial a double holds.
constexpr short maior_fatorial = 170;

// u^e with the range of the extended format.
real potencia(double u, short e) {
    return exato::potencia_estendida(u, e);
}

real x(long double valor) {
    return real(valor);
}

} // namespace

double fatorial(short n) {
    double temp = 1;
    for (int i = 1; i <= n; ++i) {
        temp = static_cast<double>(i * real{temp});
    }
    return temp;
}

namespace {

// acha_s term by term, into passos where given: for i = 0..c, u^i (in the
// extended range), i! and the sum after the term of i.
double soma(short c, double u, Passos* passos) {
    double s = 0;
    for (int i = 0; i <= c; ++i) { // an int, so that c = 32767 ends the loop
        const short termo = static_cast<short>(i);
        s = static_cast<double>(potencia(u, termo) / fatorial(termo) + s);
        if (passos != nullptr) {
            passos->potencias.push_back(exato::longo(potencia(u, termo)));
            passos->fatoriais.push_back(fatorial(termo));
            passos->somas.push_back(s);
        }
    }
    return s;
}

} // namespace

double acha_s(short c, double u) {
    return soma(c, u, nullptr);
}

long double acha_u_exato(double lambda, double mi) {
    return exato::longo(real{lambda} / mi);
}

long double acha_p0_exato(double lambda, double mi, short c, long double bigb) {
    return exato::longo(exato::exp(-x(erlang::log_soma(acha_u_exato(lambda, mi), c, bigb))));
}

long double acha_bigb_exato(double lambda, double mi, short c) {
    return erlang::erlang_b(acha_u_exato(lambda, mi), c);
}

std::vector<long double> acha_recursao_b(double lambda, double mi, short c) {
    return erlang::erlang_b_serie(acha_u_exato(lambda, mi), c);
}

long double acha_livre_exato(double lambda, double mi, short c) {
    return erlang::erlang_b_livre(acha_u_exato(lambda, mi), c);
}

long double acha_lambda_a_exato(double lambda, double mi, short c, long double livre) {
    return exato::longo(std::min(x(livre) * lambda, c * real{mi}));
}

long double acha_l_exato(double lambda, double mi, short c, long double livre) {
    return exato::longo(std::min(x(livre) * x(acha_u_exato(lambda, mi)), real{c}));
}

long double acha_w_exato(double mi) {
    return exato::longo(1 / real{mi});
}

long double acha_rho_exato(double lambda, double mi, short c, long double livre) {
    return exato::longo(std::min(x(livre) * x(acha_u_exato(lambda, mi)) / c, real{1}));
}

Passos acha_passos(double lambda, double mi, short c) {
    Passos p;
    // The formulas, where they apply.
    const double nada = std::numeric_limits<double>::quiet_NaN();
    Passos::Formulas& f = p.formula;
    f = {static_cast<double>(real{lambda} / mi), nada, nada, nada, nada, nada, nada};
    p.formulas = c <= maior_fatorial;
    if (p.formulas) {
        p.s = soma(c, f.u, &p);
        f.p0 = static_cast<double>(1 / real{p.s});
        p.uc = exato::longo(potencia(f.u, c));
        p.fc = fatorial(c);
        p.n = static_cast<float>(potencia(f.u, c) / fatorial(c));
        f.bigb = static_cast<double>(p.n / real{p.s});
        if (f.bigb < 1) {
            f.lambda_a = static_cast<double>((1 - real{f.bigb}) * lambda);
            f.l = static_cast<double>((1 - real{f.bigb}) * f.u);
            f.w = static_cast<double>(real{f.l} / f.lambda_a);
            f.rho = static_cast<double>(((1 - real{f.bigb}) * f.u) / c);
        }
    } else {
        p.s = std::numeric_limits<double>::infinity();
        p.n = std::numeric_limits<float>::infinity();
    }

    Passos::Exatos& x = p.exato;
    x.u = acha_u_exato(lambda, mi);
    x.bigb = acha_bigb_exato(lambda, mi, c);
    x.livre = acha_livre_exato(lambda, mi, c);
    x.p0 = acha_p0_exato(lambda, mi, c, x.bigb);
    x.lambda_a = acha_lambda_a_exato(lambda, mi, c, x.livre);
    x.l = acha_l_exato(lambda, mi, c, x.livre);
    x.w = acha_w_exato(mi);
    x.rho = acha_rho_exato(lambda, mi, c, x.livre);
    const long double sem_limite = std::numeric_limits<long double>::infinity();
    p.u = impresso::escolhe(f.u, x.u, 0, sem_limite);
    p.p0 = static_cast<double>(impresso::escolhe(f.p0, x.p0, 0, 1));
    p.bigb = static_cast<double>(impresso::escolhe(f.bigb, x.bigb, 0, 1));
    p.lambda_a = static_cast<double>(impresso::escolhe(
        f.lambda_a, x.lambda_a, 0, exato::longo(std::min(real{lambda}, c * real{mi}))));
    p.l = static_cast<double>(impresso::escolhe(f.l, x.l, 0, c));
    p.w = impresso::escolhe(f.w, x.w, 0, sem_limite);
    p.rho = static_cast<double>(impresso::escolhe(f.rho, x.rho, 0, 1));
    return p;
}

void acha_medidas(double lambda, double mi, short c, long double& u, double& s, double& p0,
                  float& n, double& bigb, double& lambda_a, double& l, long double& w,
                  double& rho) {
    const Passos p = acha_passos(lambda, mi, c);
    u = p.u;
    s = p.s;
    p0 = p.p0;
    n = p.n;
    bigb = p.bigb;
    lambda_a = p.lambda_a;
    l = p.l;
    w = p.w;
    rho = p.rho;
}

} // namespace lossqueue
