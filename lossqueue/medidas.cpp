#include "medidas.h"

#include <cmath>
#include <limits>

// The printed digits rest on the extended format's precision and range.
static_assert(std::numeric_limits<long double>::digits >= 64,
              "long double must have a significand of 64 bits or more");

namespace {

using real = long double;

// The largest count whose factorial a double holds.
constexpr short maior_fatorial = 170;

// From this offered traffic per server on, 1 - bigb is about the spacing of
// floats near 1, so the float rounding of n leaves none of its digits.
constexpr real trafego_por_servidor = 16777216; // 2^24

// u^e with the range of the extended format.
real potencia(double u, short e) {
    return std::pow(real{u}, static_cast<real>(e));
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

bool razao_finita(double lambda, double mi) {
    return std::isfinite(static_cast<double>(real{lambda} / mi));
}

void medidas_estaveis(double lambda, double u, short c, double& p0, double& bigb, double& lambda_a,
                      double& l, double& w, double& rho) {
    // Erlang B: B(0) = 1, B(k) = u B(k-1) / (k + u B(k-1)), so that
    // 1 - B(c) = c / (c + u B(c-1)) needs no subtraction.
    real b = 1;
    for (int k = 1; k < c; ++k) {
        b = u * b / (k + u * b);
    }
    const real x = u * b;
    const real b_c = x / (c + x);
    const real livre = c / (c + x);
    bigb = static_cast<double>(b_c);
    lambda_a = static_cast<double>(livre * lambda);
    l = static_cast<double>(livre * u);
    w = static_cast<double>(real{l} / lambda_a);
    rho = static_cast<double>(livre * u / c);
    // p0 = 1/s with s = (u^c / c!) / B(c). When B(c) is below the normal
    // range, c lies far above u and s is e^u to the precision of the format.
    const real log_s =
        std::isnormal(b_c)
            ? c * std::log(real{u}) - std::lgamma(static_cast<real>(c) + 1) - std::log(b_c)
            : real{u};
    p0 = static_cast<double>(std::exp(-log_s));
}

void acha_medidas(double lambda, double mi, short c, double& u, double& s, double& p0, float& n,
                  double& bigb, double& lambda_a, double& l, double& w, double& rho) {
    u = static_cast<double>(real{lambda} / mi);
    if (c > maior_fatorial) {
        s = std::numeric_limits<double>::infinity();
        n = std::numeric_limits<float>::infinity();
        medidas_estaveis(lambda, u, c, p0, bigb, lambda_a, l, w, rho);
        return;
    }
    s = acha_s(c, u);
    p0 = static_cast<double>(1 / real{s});
    n = static_cast<float>(potencia(u, c) / fatorial(c));
    bigb = static_cast<double>(n / real{s});
    if (!std::isfinite(n) || !std::isfinite(s) || !(bigb < 1) || u >= c * trafego_por_servidor) {
        medidas_estaveis(lambda, u, c, p0, bigb, lambda_a, l, w, rho);
        return;
    }
    lambda_a = static_cast<double>((1 - real{bigb}) * lambda);
    l = static_cast<double>((1 - real{bigb}) * u);
    w = static_cast<double>(real{l} / lambda_a);
    rho = static_cast<double>(((1 - real{bigb}) * u) / c);
}
