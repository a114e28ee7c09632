// A run of tracequeue as a timeline: each customer's arrival, start of
// service and departure, the number in the system over time, and beside them
// the means of the M/M/1 model. A run is named by its entries and the state
// of the generator at its start (estado_gerador() just before it, or
// estado_inicial for the first run of a start of the program); its steps are
// those of corrida itself, which registra_corrida replays without the trace
// and without touching the program's stream, so every time is a value the
// run computes and the service times are those the trace prints.
//
// The timeline follows the run's own steps. Customer 1 arrives at 0.
// Customer i starts its service at its arrival plus the wait carried to it
// (the whole part of the wait that the step before found; 0 for the first)
// and leaves a service time later; customer i + 1 arrives at the start of
// customer i's service plus the run's time from that start to the next
// arrival (the drawn time less the carried wait). Each time is that sum of
// the run's times, kept by a clock from terms that are never negative (the
// wait and the time after it to the next arrival taken together): three
// doubles (the times scaled by a power of 2 for rates below 1e-300), or two
// values of the extended format where the times would leave the double's
// normal range even so (a rate above 1e250, or rates over 10^538 apart
// with one below 1e-300), within 2^-110 of the exact sum relative to it
// whatever the ratio of the rates. It is rounded once: the double nearest to the
// exact sum (unless that lies within 2^-110 of it of halfway between two
// doubles). So the arrivals keep their order, however much longer the
// services, and the departure of customer i comes after, at or before the
// arrival of customer i + 1 as the run found it to wait, to arrive just as
// the server freed, or to find it idle (equal times only where a double
// cannot tell them apart). The run carries only the whole part of a wait: a
// customer may start its service before the one before it has left, by less
// than one unit of time, and departures need not keep the order of the
// arrivals. This is the queue that the trace and the results describe; its
// mean wait in the queue is the printed one. A time beyond the double range
// (only for rates below about 4e-303) is infinity.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tracequeue/gerador.h"

namespace tracequeue {

struct Trajetoria {
    std::vector<double> chegada, inicio, saida; // per customer, from customer 1
    // The wait in the queue that the run counts, inicio - chegada: the whole
    // part carried to the customer (0 for the first). Their sum is the
    // run's twt.
    std::vector<double> espera;
    // The wait as the run found it before taking its whole part: the time
    // from the arrival to the departure of the customer before (0 where the
    // server was free).
    std::vector<double> espera_encontrada;
};

Trajetoria trajetoria(short numero_clientes, double parametro_exp_chegada,
                      double parametro_exp_duracao, EstadoGerador estado);

// The same into caller-given arrays for customers 1 to numero_clientes, at
// most capacidade of them; returns numero_clientes.
std::size_t clientes(short numero_clientes, double parametro_exp_chegada,
                     double parametro_exp_duracao, std::uint32_t s1, std::uint32_t s2,
                     double* chegada, double* inicio, double* saida, double* espera,
                     std::size_t capacidade);

// The number in the system over time: the 2 numero_clientes arrivals and
// departures in the order of their times (at equal times in the run's order
// of events: a departure that the next arrival finds done comes before it),
// tempos[j] the time of the j-th and numero[j] the number in the system just
// after it; the number starts at 0 before the first arrival, at time 0, and
// ends at 0. Returns 2 numero_clientes.
std::size_t sistema(short numero_clientes, double parametro_exp_chegada,
                    double parametro_exp_duracao, std::uint32_t s1, std::uint32_t s2,
                    double* tempos, int* numero, std::size_t capacidade);

// The time average of the number in the system over the run, from 0 to the
// last departure: the integral of the steps of sistema over the run's
// length. By Little's law that integral is the sum of the customers' times
// in the system, each the wait carried to it and its service exactly: that
// sum of terms at least 0 is formed in the extended format with its
// rounding errors carried apart, and divided by the clock's last departure
// (finite also where the times pass the double range). Within 2^-61 of the
// exact mean relative to it before its rounding to a double, at every ratio
// of the rates: the sum within 3 2^-64, the departure within 2^-64, the
// quotient's rounding 2^-64.
double media_no_sistema(short numero_clientes, double parametro_exp_chegada,
                        double parametro_exp_duracao, std::uint32_t s1, std::uint32_t s2);

// The means of the M/M/1 model at the run's rates, where it has a steady
// state (lambda < mi; false otherwise, the outputs left alone):
// l = lambda / (mi - lambda), lq = lambda^2 / (mi (mi - lambda)),
// w = 1 / (mi - lambda), wq = lambda / (mi (mi - lambda)), formed in the
// extended format from the rates (mi - lambda without cancellation) and
// rounded once to a double, within a few units of its last place; a mean
// beyond the double range is infinity.
bool medias_mm1(double lambda, double mi, double& l, double& lq, double& w, double& wq);

} // namespace tracequeue
