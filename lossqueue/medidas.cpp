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

double acha_s(short c, double u) {
    double s = 0;
    for (int i = 0; i <= c; ++i) { // an int, so that c = 32767 ends the loop
        const short termo = static_cast<short>(i);
        s = static_cast<double>(potencia(u, termo) / fatorial(termo) + s);
    }
    return s;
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

void acha_medidas(double lambda, double mi, short c, long double& u, double& s, double& p0,
                  float& n, double& bigb, double& lambda_a, double& l, long double& w,
                  double& rho) {
    // The formulas, where they apply.
    const double nada = std::numeric_limits<double>::quiet_NaN();
    const double u_f = static_cast<double>(real{lambda} / mi);
    double p0_f = nada, bigb_f = nada, lambda_a_f = nada, l_f = nada, w_f = nada, rho_f = nada;
    if (c <= maior_fatorial) {
        s = acha_s(c, u_f);
        p0_f = static_cast<double>(1 / real{s});
        n = static_cast<float>(potencia(u_f, c) / fatorial(c));
        bigb_f = static_cast<double>(n / real{s});
        if (bigb_f < 1) {
            lambda_a_f = static_cast<double>((1 - real{bigb_f}) * lambda);
            l_f = static_cast<double>((1 - real{bigb_f}) * u_f);
            w_f = static_cast<double>(real{l_f} / lambda_a_f);
            rho_f = static_cast<double>(((1 - real{bigb_f}) * u_f) / c);
        }
    } else {
        s = std::numeric_limits<double>::infinity();
        n = std::numeric_limits<float>::infinity();
    }

    const long double bigb_x = acha_bigb_exato(lambda, mi, c);
    const long double livre = acha_livre_exato(lambda, mi, c);
    const long double sem_limite = std::numeric_limits<long double>::infinity();
    u = impresso::escolhe(u_f, acha_u_exato(lambda, mi), 0, sem_limite);
    p0 = static_cast<double>(impresso::escolhe(p0_f, acha_p0_exato(lambda, mi, c, bigb_x), 0, 1));
    bigb = static_cast<double>(impresso::escolhe(bigb_f, bigb_x, 0, 1));
    lambda_a = static_cast<double>(
        impresso::escolhe(lambda_a_f, acha_lambda_a_exato(lambda, mi, c, livre), 0,
                          exato::longo(std::min(real{lambda}, c * real{mi}))));
    l = static_cast<double>(impresso::escolhe(l_f, acha_l_exato(lambda, mi, c, livre), 0, c));
    w = impresso::escolhe(w_f, acha_w_exato(mi), 0, sem_limite);
    rho = static_cast<double>(impresso::escolhe(rho_f, acha_rho_exato(lambda, mi, c, livre), 0, 1));
}

} // namespace lossqueue
