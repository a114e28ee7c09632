// Seeded draws for the accuracy sweeps, the same on every platform.
#pragma once

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

// Uniform in [0, 1) from 53 random bits.
inline double uniforme(std::mt19937_64& gerador) {
    return static_cast<double>(gerador() >> 11) * 0x1p-53;
}

// Log-uniform between the two bounds.
inline double log_uniforme(std::mt19937_64& gerador, double de, double ate) {
    return std::exp(std::log(de) + uniforme(gerador) * (std::log(ate) - std::log(de)));
}

// n / 10^casas written with its decimals, as a user types it (casas 1 or 2).
inline std::string decimal(long long n, int casas) {
    const long long unidade = casas == 1 ? 10 : 100;
    char texto[32];
    std::snprintf(texto, sizeof texto, "%lld.%0*lld", n / unidade, casas, n % unidade);
    return texto;
}
