#include "medidas.h"

#include <cmath>

namespace {

// Arithmetic between two stores runs in the extended format.
using real = long double;

// The largest count whose float factorial is finite.
constexpr short maior_fatorial = 34;

// Erlang B for c servers and offered traffic a: B(0) = 1,
// B(k) = a B(k-1) / (k + a B(k-1)).
real erlang_b(real a, short c) {
    real b = 1;
    for (int k = 1; k <= c; ++k) {
        b = a * b / (k + a * b);
    }
    return b;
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
        sum = static_cast<float>(
            std::pow(double{temp}, static_cast<double>(i)) / real{fatorial(i)} + sum);
    }
    sum = static_cast<float>(
        std::pow(double{temp}, static_cast<double>(c)) / (fatorial(c) * (1 - real{rho})) + sum);
    const float auxiliar = static_cast<float>(1 / real{sum});
    return auxiliar;
}

float find_bigc(float lambda, float mi, short c, float rho, float po) {
    const double x = static_cast<double>(real{lambda} / mi);
    const float valor = static_cast<float>((std::pow(x, static_cast<double>(c)) * real{po}) /
                                           (fatorial(c) * (1 - real{rho})));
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
    const float valor = static_cast<float>(std::log(y) / ((c * real{mi}) * (1 - real{rho})));
    return valor;
}

float find_bigc_estavel(float lambda, float mi, short c, float rho) {
    const real b = erlang_b(real{lambda} / mi, c);
    return static_cast<float>(b / (1 - rho * (1 - b)));
}

float find_op_estavel(float lambda, float mi, short c, float rho) {
    // 1/po = S(c-1) + a^c / (c! (1 - rho)) = S(c) ((1 - B) + B / (1 - rho)),
    // with S(c) the sum of a^i / i! for i = 0..c and B = (a^c / c!) / S(c).
    const real a = real{lambda} / mi;
    const real b = erlang_b(a, c);
    // When B is below the normal range, c lies far above a and S(c) is e^a
    // to the precision of the format.
    const real log_s = std::isnormal(b)
                           ? c * std::log(a) - std::lgamma(static_cast<real>(c) + 1) - std::log(b)
                           : a;
    return static_cast<float>(std::exp(-log_s - std::log((1 - b) + b / (1 - real{rho}))));
}

bool acha_medidas(float lambda, float mi, short c, float& rho, float& po, float& bigc, float& lq,
                  float& wq, float& piq) {
    rho = find_rho(lambda, mi, c);
    if (!(rho < 1)) {
        return false;
    }
    bool em_faixa = false;
    if (c <= maior_fatorial) {
        po = find_op(lambda, mi, c, rho);
        bigc = find_bigc(lambda, mi, c, rho, po);
        em_faixa = std::isnormal(po) && std::isnormal(bigc);
    }
    if (!em_faixa) {
        po = find_op_estavel(lambda, mi, c, rho);
        bigc = find_bigc_estavel(lambda, mi, c, rho);
    }
    lq = find_lq(rho, bigc);
    wq = find_wq(mi, c, rho, bigc);
    piq = find_piq(mi, c, rho, bigc);
    if (piq < 0) {
        piq = 0;
    }
    return true;
}
