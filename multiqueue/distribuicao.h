// The distribution behind the M/M/c measures: the stationary probabilities
// of the number in the system, the probability that the wait in the queue
// exceeds a time, and the mean wait and the probability of waiting against
// the number of servers. Every function takes the entries as the program
// stores them (lambda, mi > 0 finite floats, c from 1 to 32767), fills
// caller-given arrays and returns how many values there are, writing at
// most capacidade of them (none for a null array with capacidade 0). The
// values are those of the model at the stored rates, their ratios
// unrounded, as multiqueue's exact measures take them; without a steady
// state (lambda >= c mi) there are none.
#pragma once

#include <cstddef>
#include <vector>

namespace multiqueue {

// The tail that the panel leaves out of the distribution: 0.1 %.
inline constexpr double cauda_do_painel = 1e-3;

// p_n, the probability of n customers in the system, for n = 0..N, where N
// is the least n whose tail P(number > n) is below limite (0 < limite < 1):
// a^n / n! p_0 up to c, then p_c rho^(n - c). The weights are walked in the
// extended format from the most likely count, floor(a), both ways, and
// divided by their sum (the geometric tail beyond c in closed form, with
// 1 - rho from c mi - lambda); each p_n lies within a double's rounding and
// some 2 c + 130 units of the last place of the format (c 1.1e-19) of its
// exact value relative to it, where it is a normal double, so p_0 may be 0
// or subnormal but never undefined. The tail decides N in the extended
// format, to its last bits. saida[n] = p_n; returns N + 1, or the largest
// size_t where N + 1 passes it (rho next to 1: within about 1.6e-9 of it
// for a 32-bit size_t).
std::size_t probabilidades(float lambda, float mi, short c, double limite, double* saida,
                           std::size_t capacidade);
// The same into a vector, at most maximo values.
std::vector<double> probabilidades(float lambda, float mi, short c, double limite,
                                   std::size_t maximo);

// P(number > n), the tail beyond the last value that probabilidades wrote;
// 0 without a steady state.
double cauda(float lambda, float mi, short c, std::size_t n);

// P(Wq > t) = bigc e^(-(c mi - lambda) t), bigc the Erlang C probability
// of waiting as multiqueue's exact measures give it; 1 for t < 0, and 1
// without a steady state, where every wait grows without bound.
double espera_excede(float lambda, float mi, short c, double t);

// P(Wq > t) at pontos times t_j = j T / (pontos - 1), j = 0..pontos - 1
// (t_0 = 0 alone for one point), from 0 to T = ln(1000) / (c mi - lambda),
// where the probability has fallen to a thousandth of bigc; every t_j the
// double nearest to its value (formed within 2^-96 of it) and P taken at
// that double. tempos[j] = t_j,
// probabilidades[j] = P(Wq > t_j); returns pontos, or 0 without a steady
// state.
std::size_t espera_excedida(float lambda, float mi, short c, std::size_t pontos, double* tempos,
                            double* probabilidades, std::size_t capacidade);

// The least number of servers with a steady state, the least c with
// c mi > lambda (decided exactly); 0 where even 32767 servers have none.
short menor_estavel(float lambda, float mi);

// Wq and P(Wq > 0) (the Erlang C probability) as multiqueue's exact measures
// give them (find_bigc_exato and find_wq_exato, Erlang B for every count in
// one pass of its recursion), for every number of servers from
// menor_estavel(lambda, mi) to max(c, that) + 10, at most 32767.
// servidores[j], wq[j] and espera[j] are the j-th count; returns the number
// of counts, 0 where none has a steady state.
std::size_t por_servidores(float lambda, float mi, short c, int* servidores, double* wq,
                           double* espera, std::size_t capacidade);

} // namespace multiqueue
