// The accuracy checks of the measures: a printed value against the exact
// value of the model, the checks of one entry taken together, the tally of a
// sweep over many entries, and the weights of the Erlang chains.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// The value as "%f" prints it, read back.
inline long double impresso(double x) {
    char texto[400];
    std::snprintf(texto, sizeof texto, "%f", x);
    return std::strtold(texto, nullptr);
}

// The value as "%Lf" prints it, read back. Emscripten's printf and strtold
// take a long double through a double: there the six decimals are rounded in
// the arithmetic of the reference.
inline long double impresso(long double x) {
#if defined(__EMSCRIPTEN__)
    return std::fabs(x) < 1e12L ? std::nearbyint(x * 1e6L) / 1e6L : x;
#else
    static char texto[5000];
    std::snprintf(texto, sizeof texto, "%Lf", x);
    return std::strtold(texto, nullptr);
#endif
}

// The printed value lies within max(1e-6, 1e-6 |exact|) of the exact one;
// the reference itself is good to some 1e-15, which the check allows for,
// and to duvida more in absolute terms. Real is the width the measure is
// held in (double, or long double where it can pass the double range).
template <typename Real>
::testing::AssertionResult certo(const char* nome, Real obtido, long double exato,
                                 long double duvida = 0) {
    if (!std::isfinite(obtido)) {
        return ::testing::AssertionFailure() << nome << " is " << static_cast<double>(obtido);
    }
    const long double mostrado = impresso(obtido);
    const long double tolerancia =
        static_cast<long double>(1e-6) * std::max(1.0L, std::fabs(exato)) * (1 + 1e-9L) + duvida;
    if (!(std::fabs(mostrado - exato) <= tolerancia)) {
        return ::testing::AssertionFailure()
               << nome << " prints " << mostrado << ", exact " << exato;
    }
    return ::testing::AssertionSuccess();
}

// The checks of one entry together: a failure that names every check that
// failed and then the entry.
inline ::testing::AssertionResult todas(std::initializer_list<::testing::AssertionResult> checks,
                                        const std::string& entrada) {
    std::string falhas;
    for (const auto& r : checks) {
        if (!r) {
            falhas += (falhas.empty() ? "" : "; ") + std::string(r.message());
        }
    }
    if (falhas.empty()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << falhas << " for " << entrada;
}

// A sweep over many entries: every point counted, the first faults reported
// one by one, and at the end the count of faults, which must be 0.
class Varredura {
  public:
    void conta(const ::testing::AssertionResult& r) {
        ++pontos_;
        if (!r && ++falhas_ <= 20) {
            ADD_FAILURE() << r.message();
        }
    }
    int pontos() const {
        return pontos_;
    }
    void confere() const {
        EXPECT_EQ(falhas_, 0) << "of " << pontos_ << " points";
    }

  private:
    int pontos_ = 0;
    int falhas_ = 0;
};

// The weights a^n / n! of the Erlang chains for n = 0..c, taken relative to
// the largest, which stands at n = min(c, floor(a)), so that none overflows.
inline std::vector<long double> pesos_erlang(long double a, int c) {
    const int pico = a >= c ? c : static_cast<int>(std::floor(a));
    std::vector<long double> peso(static_cast<std::size_t>(c) + 1);
    peso[pico] = 1;
    for (int n = pico + 1; n <= c; ++n) {
        peso[n] = peso[n - 1] * a / n;
    }
    for (int n = pico - 1; n >= 0; --n) {
        peso[n] = peso[n + 1] * (n + 1) / a;
    }
    return peso;
}
