// Nanoseconds per call of exato's logarithm and power beside the C library's
// log and pow, over seeded arguments of the kinds the programs pass:
// tracequeue's draws (k / (2^32 - 1)) for the logarithm, finqueue's
// traffic intensities and capacities for the power.
//
//   exato [calls]   (default: 2000000)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "exato/exato.h"

namespace {

volatile double sorvedouro;

template <typename F>
double ns_por_chamada(long chamadas, F f) {
    // The best of five passes: the least disturbed by the rest of the machine.
    double melhor = 1e300;
    for (int passada = 0; passada < 5; ++passada) {
        double soma = 0;
        const auto inicio = std::chrono::steady_clock::now();
        for (long i = 0; i < chamadas; ++i) {
            soma += f(i);
        }
        const auto fim = std::chrono::steady_clock::now();
        sorvedouro = soma;
        melhor = std::min(melhor, std::chrono::duration<double, std::nano>(fim - inicio).count() /
                                      static_cast<double>(chamadas));
    }
    return melhor;
}

} // namespace

int main(int argc, char** argv) {
    const long chamadas = argc > 1 ? std::atol(argv[1]) : 2000000;
    constexpr std::size_t tamanho = 1 << 16;
    std::mt19937_64 gerador(20261223);
    std::vector<double> u(tamanho), x(tamanho);
    std::vector<int> e(tamanho);
    std::uniform_int_distribution<std::uint32_t> palavra;
    std::uniform_real_distribution<double> intensidade(0.5, 2.0);
    std::uniform_int_distribution<int> capacidade(1, 1000);
    for (std::size_t i = 0; i < tamanho; ++i) {
        u[i] = (palavra(gerador) | 1u) * 2.32830643708e-10;
        x[i] = intensidade(gerador);
        e[i] = capacidade(gerador);
    }
    const auto m = tamanho - 1;
    const double ln_exato =
        ns_por_chamada(chamadas, [&](long i) { return exato::logaritmo(u[i & m]); });
    const double ln_c = ns_por_chamada(chamadas, [&](long i) { return std::log(u[i & m]); });
    const double pot_exato =
        ns_por_chamada(chamadas, [&](long i) { return exato::potencia(x[i & m], e[i & m]); });
    const double pot_c = ns_por_chamada(
        chamadas, [&](long i) { return std::pow(x[i & m], static_cast<double>(e[i & m])); });
    std::printf("exato::logaritmo:    %6.1f ns per call (C library log: %.1f ns)\n", ln_exato,
                ln_c);
    std::printf("exato::potencia:     %6.1f ns per call (C library pow: %.1f ns)\n", pot_exato,
                pot_c);
    return 0;
}
