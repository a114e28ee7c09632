// tracequeue's run against MPFR. The run worked out apart, step by step, at
// the widths the program stores (each sum or difference rounded to the 64
// bits of the extended format, then stored as a double or a float, and past
// that type's range with the exponent unbounded): the five means printed,
// every digit of them, also where a total overflowed its type and where a
// mean lies beyond the double's range. And the timeline of 32767 customers
// against the exact sums of the run's times.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "processo.h"
#include "referencia_mpfr.h"
#include "tracequeue/trajetoria.h"

namespace {

constexpr mpfr_prec_t formato = 64; // the extended format's significand
constexpr mpfr_prec_t duplo = 53;
constexpr mpfr_prec_t simples = 24;

// x stored in a narrower type, its exponent unbounded, and held again in the
// format (which holds it exactly).
void guarda(Numero& x, mpfr_prec_t bits) {
    mpfr_prec_round(x.v, bits, MPFR_RNDN);
    mpfr_prec_round(x.v, formato, MPFR_RNDN);
}

// The program's generator: two multiply-with-carry sequences joined into a
// word u, and the draw -ln(u) / rate in double arithmetic (ln u the double
// nearest to it). A draw past the double's range is the same arithmetic on
// the rate's significand, then scaled by its power of 2.
struct Gerador {
    std::uint32_t s1, s2;

    void sorteia(double taxa, Numero& x) {
        s1 = 18000 * (s1 & 0xFFFFu) + (s1 >> 16);
        s2 = 30903 * (s2 & 0xFFFFu) + (s2 >> 16);
        const std::uint32_t k = (s1 << 16) + (s2 & 0xFFFFu);
        const double u = (k == 0 ? 1 : k) * 2.32830643708e-10;
        Numero ln(duplo);
        mpfr_set_d(ln.v, u, MPFR_RNDN);
        mpfr_log(ln.v, ln.v, MPFR_RNDN);
        const double l = mpfr_get_d(ln.v, MPFR_RNDN);
        const double sorteado = l * (-(1 / taxa));
        if (std::isfinite(sorteado)) {
            mpfr_set_d(x.v, sorteado, MPFR_RNDN);
            return;
        }
        int expoente = 0;
        const double normal = std::frexp(taxa, &expoente);
        mpfr_set_d(x.v, l * (-(1 / normal)), MPFR_RNDN);
        mpfr_mul_2si(x.v, x.v, -expoente, MPFR_RNDN);
    }
};

// One customer's times as the run stores them: the time from the start of
// its service to the next arrival (the draw less the wait carried to it),
// its service time, and the whole part of the wait the next one finds.
struct Passo {
    Numero chegada{formato}, execucao{formato}, carregada{formato};
};

// A run: its steps and totals.
struct Corrida {
    std::deque<Passo> passos;
    Numero twt{formato}, tidt{formato}, atendimento{formato}, resposta{formato};
    int tamanho = 0;
};

// total + x in the format, stored at the total's width.
void soma(Numero& total, const Numero& x, mpfr_prec_t bits) {
    mpfr_add(total.v, total.v, x.v, MPFR_RNDN);
    guarda(total, bits);
}

// a - b in the format, stored as a double.
void diferenca(Numero& r, const Numero& a, const Numero& b) {
    mpfr_sub(r.v, a.v, b.v, MPFR_RNDN);
    guarda(r, duplo);
}

// The run from the generator's state s1, s2 (the start of the program's
// stream by default).
void corre(Corrida& c, int clientes, double chegada, double servico, std::uint32_t s1 = 362436069,
           std::uint32_t s2 = 521288629) {
    Gerador g{s1, s2};
    Numero wt(formato), sorteado(formato);
    for (auto* x : {&wt, &c.twt, &c.tidt, &c.atendimento, &c.resposta}) {
        mpfr_set_ui(x->v, 0, MPFR_RNDN);
    }
    for (int i = 1; i <= clientes; ++i) {
        Passo& p = c.passos.emplace_back();
        g.sorteia(chegada, sorteado);
        diferenca(p.chegada, sorteado, wt);
        g.sorteia(servico, p.execucao);
        soma(c.atendimento, p.execucao, simples);
        soma(c.resposta, p.execucao, simples);
        mpfr_set_ui(wt.v, 0, MPFR_RNDN);
        if (i != clientes) {
            const int ordem = mpfr_cmp(p.execucao.v, p.chegada.v);
            Numero espera(formato);
            if (ordem > 0) {
                ++c.tamanho;
                diferenca(espera, p.execucao, p.chegada);
                mpfr_trunc(wt.v, espera.v);
                soma(c.twt, wt, duplo);
            } else if (ordem < 0) {
                diferenca(espera, p.chegada, p.execucao);
                soma(c.tidt, espera, duplo);
            }
        }
        mpfr_set(p.carregada.v, wt.v, MPFR_RNDN);
        soma(c.resposta, c.twt, simples);
    }
}

// A mean as the results print it: the total over the count in the format,
// with "%.5lf" where that is a double, with every digit beyond.
std::string media(const Numero& total, int n, const char* formato_duplo = "%.5f") {
    Numero q(formato);
    mpfr_div_ui(q.v, total.v, static_cast<unsigned long>(n), MPFR_RNDN);
    char texto[2000];
    if (mpfr_cmp_d(q.v, DBL_MAX) <= 0) {
        std::snprintf(texto, sizeof texto, formato_duplo, mpfr_get_d(q.v, MPFR_RNDN));
    } else {
        mpfr_snprintf(texto, sizeof texto, "%.5Rf", q.v);
    }
    return texto;
}

std::string resultados(int clientes, double chegada, double servico) {
    Corrida c;
    corre(c, clientes, chegada, servico);
    Numero tamanho(formato);
    mpfr_set_si(tamanho.v, c.tamanho, MPFR_RNDN);
    return "Tempo de Espera Estimado: " + media(c.twt, clientes) +
           "\nTamanho Esperado da Fila: " + media(tamanho, clientes, "%f") +
           "\nTempo Ocioso Esperado: " + media(c.tidt, clientes) +
           "\nTempo de Atendimento Medio: " + media(c.atendimento, clientes) +
           "\nTempo de Resposta Medio: " + media(c.resposta, clientes) + "\n";
}

// Totals past their types' range, rounded at their own width after it: the
// float sums of service and response from the first customers on (rates of
// 1e-38) or after some 350 of 2000 (1e-36), the double sum of the waits
// (32767 services of some 1e300 against arrivals of 1), times past the
// double's range themselves (5e-324, 1e-320, 1e-305), whose means print
// with every digit; and an ordinary run.
TEST(TracequeueAgainstMpfr, MeansPrintedDigitForDigit) {
    const struct {
        int clientes;
        const char *chegada, *servico;
    } casos[] = {
        {5, "1e-38", "1e-38"},     {2000, "1", "1e-36"},    {6, "5e-324", "1"},
        {3, "1", "5e-324"},        {4, "1e-320", "1e-320"}, {32767, "1", "1e-300"},
        {500, "1e-305", "2e-305"}, {1000, "0.9", "1"},
    };
    for (const auto& c : casos) {
        teste::DiretorioTemporario dir;
        const std::string entrada =
            std::to_string(c.clientes) + "\n" + c.chegada + "\n" + c.servico + "\n\nn\n";
        const auto r = teste::roda_com_pipes(TRACEQUEUE, entrada, dir.caminho());
        EXPECT_EQ(r.status, 0) << entrada;
        const std::string relatorio = dir.le("fila_saida.out");
        const std::string marca = "Resultado da Simulacao da Fila M/M/1\n\n";
        const std::size_t i = relatorio.rfind(marca);
        ASSERT_NE(i, std::string::npos) << entrada;
        EXPECT_EQ(relatorio.substr(i + marca.size()),
                  resultados(c.clientes, std::strtod(c.chegada, nullptr),
                             std::strtod(c.servico, nullptr)))
            << entrada;
    }
}

std::string hexadecimal(double x) {
    char texto[40];
    std::snprintf(texto, sizeof texto, "%a", x);
    return texto;
}

// The timeline's times as exact sums of the run's stored times: customer 1
// arrives at 0, customer i starts its service at its arrival plus the wait
// carried to it, leaves a service time later, and customer i + 1 arrives at
// the start of customer i's service plus the time the run compared. Every
// addend has 53 bits and the exponents of a run lie within a hundred or so
// bits of each other: at 512 bits each sum is exact, which the test checks.
constexpr mpfr_prec_t exato = 512;

struct Linha {
    std::deque<Numero> chegada, inicio, saida;
};

Linha linha_exata(const Corrida& c, mpfr_prec_t bits = exato) {
    Linha l;
    Numero t(bits);
    mpfr_set_ui(t.v, 0, MPFR_RNDN);
    const Numero* carregada = nullptr;
    for (const Passo& p : c.passos) {
        mpfr_set(l.chegada.emplace_back(bits).v, t.v, MPFR_RNDN);
        Numero& inicio = l.inicio.emplace_back(bits);
        EXPECT_EQ(carregada == nullptr ? mpfr_set(inicio.v, t.v, MPFR_RNDN)
                                       : mpfr_add(inicio.v, t.v, carregada->v, MPFR_RNDN),
                  0);
        EXPECT_EQ(mpfr_add(l.saida.emplace_back(bits).v, inicio.v, p.execucao.v, MPFR_RNDN), 0);
        EXPECT_EQ(mpfr_add(t.v, inicio.v, p.chegada.v, MPFR_RNDN), 0);
        carregada = &p.carregada;
    }
    return l;
}

// The double of the timeline for the exact time x: the nearest one. The
// clock keeps each time within some 2^-110 of it, and none of these runs
// lies that close to halfway between two doubles.
::testing::AssertionResult perto(double obtido, const Numero& x) {
    const double perto = mpfr_get_d(x.v, MPFR_RNDN);
    if (obtido == perto) {
        return ::testing::AssertionSuccess();
    }
    char texto[200];
    mpfr_snprintf(texto, sizeof texto, "%.25Rg", x.v);
    return ::testing::AssertionFailure() << hexadecimal(obtido) << " for the exact " << texto
                                         << ", whose nearest double is " << hexadecimal(perto);
}

// The generator's state after this many draws from the start of the
// program's stream.
Gerador apos(int sorteios) {
    Gerador g{362436069, 521288629};
    Numero x(formato);
    for (int i = 0; i < sorteios; ++i) {
        g.sorteia(1, x);
    }
    return g;
}

struct Entrada {
    int clientes;
    double chegada, servico;
    int sorteios; // draws of the stream before the run
};

// The largest runs: rho = 0.9, next to 1, a queue that grows (long carried
// waits), a server mostly idle, and the wide times.
const Entrada corridas[] = {
    {32767, 0.9, 1, 0},  {32767, 0.99, 1, 1000},    {32767, 2, 1, 7},
    {32767, 1, 30, 100}, {3000, 1e-305, 2e-305, 0},
};

TEST(TracequeueAgainstMpfr, TimelineIsTheExactSumOfTheRunsTimes) {
    for (const auto& e : corridas) {
        const Gerador g = apos(e.sorteios);
        Corrida c;
        corre(c, e.clientes, e.chegada, e.servico, g.s1, g.s2);
        const Linha l = linha_exata(c);
        const tracequeue::Trajetoria t = tracequeue::trajetoria(static_cast<short>(e.clientes),
                                                                e.chegada, e.servico, {g.s1, g.s2});
        ASSERT_EQ(t.chegada.size(), static_cast<std::size_t>(e.clientes));
        int falhas = 0;
        for (std::size_t i = 0; i < t.chegada.size() && falhas < 5; ++i) {
            for (const auto& [nome, obtido, x] :
                 {std::tuple{"arrival", t.chegada[i], &l.chegada[i]},
                  std::tuple{"start", t.inicio[i], &l.inicio[i]},
                  std::tuple{"departure", t.saida[i], &l.saida[i]}}) {
                const auto r = perto(obtido, *x);
                if (!r) {
                    ++falhas;
                    ADD_FAILURE() << "customer " << i + 1 << "'s " << nome << ": " << r.message()
                                  << " in the run of " << e.clientes << " at " << e.chegada << ", "
                                  << e.servico;
                }
            }
        }
    }
}

// Every double a run stores lies between 2^-1074 and 2^1024 (past that
// range, in the format, within 2^-16445 and 2^16384 of the scale of the
// run's rates): 2400 bits hold every sum of the runs below exactly.
constexpr mpfr_prec_t largo = 2400;

// Runs whose times span far more than a double's 53 bits: services that
// dwarf the interarrival times (a queue that only grows, each wait some
// 10^30 or 10^300 times the time between arrivals), services far shorter
// than them, and rates next to the double's largest (subnormal draws) and
// below 1e-300 (times past the double's range), one of them with the other
// 10^570 times larger; and the longest ordinary runs, where a time rounded
// to the format and then to a double would miss the nearest double now and
// then.
const Entrada extremas[] = {
    {6, 1, 1e-30, 0},          {50, 1, 1e-17, 0},  {6, 1e38, 1e-38, 0},    {500, 1e38, 1e-38, 3},
    {2000, 1, 1e-300, 0},      {300, 1e-30, 1, 5}, {300, 1e300, 1e308, 0}, {300, 1e-305, 1, 0},
    {3000, 1e-305, 2e-305, 0}, {32767, 0.9, 1, 0}, {32767, 2, 1, 7},       {32767, 1, 30, 100},
    {300, 1e-320, 1e250, 0},
};

TEST(TracequeueAgainstMpfr, TimelineInOrderAndNearestAtEveryRatio) {
    for (const auto& e : extremas) {
        const Gerador g = apos(e.sorteios);
        Corrida c;
        corre(c, e.clientes, e.chegada, e.servico, g.s1, g.s2);
        const Linha l = linha_exata(c, largo);
        const tracequeue::Trajetoria t = tracequeue::trajetoria(static_cast<short>(e.clientes),
                                                                e.chegada, e.servico, {g.s1, g.s2});
        ASSERT_EQ(t.chegada.size(), static_cast<std::size_t>(e.clientes));
        int falhas = 0;
        for (std::size_t i = 0; i < t.chegada.size() && falhas < 5; ++i) {
            for (const auto& [nome, obtido, x] :
                 {std::tuple{"arrival", t.chegada[i], &l.chegada[i]},
                  std::tuple{"start", t.inicio[i], &l.inicio[i]},
                  std::tuple{"departure", t.saida[i], &l.saida[i]}}) {
                const double perto = mpfr_get_d(x->v, MPFR_RNDN);
                if (obtido != perto) {
                    ++falhas;
                    ADD_FAILURE() << "customer " << i + 1 << "'s " << nome << ": "
                                  << hexadecimal(obtido) << " where the nearest is "
                                  << hexadecimal(perto) << " in the run of " << e.clientes << " at "
                                  << e.chegada << ", " << e.servico;
                }
            }
            // In order: the next arrival not before this one, and this
            // departure on the side of it that the run found.
            if (i + 1 < t.chegada.size()) {
                const int ordem = mpfr_cmp(c.passos[i].execucao.v, c.passos[i].chegada.v);
                const bool certo =
                    t.chegada[i + 1] >= t.chegada[i] &&
                    (ordem > 0 ? t.saida[i] >= t.chegada[i + 1] : t.saida[i] <= t.chegada[i + 1]);
                if (!certo) {
                    ++falhas;
                    ADD_FAILURE() << "customer " << i + 2 << " arrives at "
                                  << hexadecimal(t.chegada[i + 1]) << ", customer " << i + 1
                                  << " at " << hexadecimal(t.chegada[i]) << " and leaves at "
                                  << hexadecimal(t.saida[i]) << " in the run of " << e.clientes
                                  << " at " << e.chegada << ", " << e.servico;
                }
            }
        }
    }
}

// The mean number in the system against the exact one: the sum of the
// customers' exact times in the system over the exact time of the last
// departure, within 2^-61 of it before its rounding to a double, at every
// ratio of the rates (interarrival times that dwarf the services too, where
// the number is 0 or 1 and each stay is a sliver of the run).
TEST(TracequeueAgainstMpfr, MeanNumberInTheSystemWithinItsBoundAtEveryRatio) {
    std::vector<Entrada> casos(std::begin(extremas), std::end(extremas));
    for (const double chegada : {1e-12, 1e-15, 1e-20, 1e-300, 1e-310}) {
        casos.push_back({2000, chegada, 1, 0});
    }
    casos.push_back({32767, 1e-20, 1, 0});
    for (const auto& e : casos) {
        const Gerador g = apos(e.sorteios);
        Corrida c;
        corre(c, e.clientes, e.chegada, e.servico, g.s1, g.s2);
        const Linha l = linha_exata(c, largo);
        Numero integral(largo + 64), fim(largo), media(largo), folga(largo);
        mpfr_set_ui(integral.v, 0, MPFR_RNDN);
        mpfr_set_ui(fim.v, 0, MPFR_RNDN);
        for (std::size_t i = 0; i < l.saida.size(); ++i) {
            EXPECT_EQ(mpfr_add(integral.v, integral.v, l.saida[i].v, MPFR_RNDN), 0);
            EXPECT_EQ(mpfr_sub(integral.v, integral.v, l.chegada[i].v, MPFR_RNDN), 0);
            mpfr_max(fim.v, fim.v, l.saida[i].v, MPFR_RNDN);
        }
        mpfr_div(media.v, integral.v, fim.v, MPFR_RNDN);
        mpfr_mul_2si(folga.v, media.v, -61, MPFR_RNDN);
        mpfr_sub(integral.v, media.v, folga.v, MPFR_RNDN);
        mpfr_add(fim.v, media.v, folga.v, MPFR_RNDN);
        const double obtido = tracequeue::media_no_sistema(static_cast<short>(e.clientes),
                                                           e.chegada, e.servico, g.s1, g.s2);
        EXPECT_TRUE(obtido >= mpfr_get_d(integral.v, MPFR_RNDN) &&
                    obtido <= mpfr_get_d(fim.v, MPFR_RNDN))
            << "mean " << hexadecimal(obtido) << " for the exact "
            << hexadecimal(mpfr_get_d(media.v, MPFR_RNDN)) << " (relative error "
            << distancia_relativa(obtido, media) << ") in the run of " << e.clientes << " at "
            << e.chegada << ", " << e.servico;
    }
}

// The mean number in the system over the run: the integral of the number
// over time, which is the sum of the customers' times in the system, over
// the time of the last departure, from the exact times. The sum of the
// stays carries its own rounding error apart, the last departure is the
// clock's, and the quotient is rounded: within 2^-61 of that value before
// it is rounded to a double.
::testing::AssertionResult media_certa(double obtido, const Linha& l) {
    Numero integral(exato), fim(exato);
    mpfr_set_ui(integral.v, 0, MPFR_RNDN);
    mpfr_set_ui(fim.v, 0, MPFR_RNDN);
    for (std::size_t i = 0; i < l.saida.size(); ++i) {
        EXPECT_EQ(mpfr_add(integral.v, integral.v, l.saida[i].v, MPFR_RNDN), 0);
        mpfr_max(fim.v, fim.v, l.saida[i].v, MPFR_RNDN);
        EXPECT_EQ(mpfr_sub(integral.v, integral.v, l.chegada[i].v, MPFR_RNDN), 0);
    }
    Numero media(exato), folga(exato);
    mpfr_div(media.v, integral.v, fim.v, MPFR_RNDN);
    mpfr_mul_2si(folga.v, media.v, -61, MPFR_RNDN);
    mpfr_sub(integral.v, media.v, folga.v, MPFR_RNDN);
    mpfr_add(fim.v, media.v, folga.v, MPFR_RNDN);
    if (obtido == mpfr_get_d(integral.v, MPFR_RNDN) || obtido == mpfr_get_d(fim.v, MPFR_RNDN)) {
        return ::testing::AssertionSuccess();
    }
    char texto[200];
    mpfr_snprintf(texto, sizeof texto, "%.25Rg", media.v);
    return ::testing::AssertionFailure() << "mean " << hexadecimal(obtido) << " for " << texto;
}

TEST(TracequeueAgainstMpfr, MeanNumberInTheSystemFromTheExactTimes) {
    // The runs above, and one whose mean lies 0.0105 units of a double's
    // last place from halfway between two doubles (1.4e-18 of it), found
    // among 400 runs of 32767 customers: there the sum's carried error
    // decides the last bit.
    std::vector<Entrada> casos(std::begin(corridas), std::end(corridas));
    casos.push_back({32767, 2, 1, 21400});
    for (const auto& e : casos) {
        const Gerador g = apos(e.sorteios);
        Corrida c;
        corre(c, e.clientes, e.chegada, e.servico, g.s1, g.s2);
        const double media = tracequeue::media_no_sistema(static_cast<short>(e.clientes), e.chegada,
                                                          e.servico, g.s1, g.s2);
        EXPECT_TRUE(media_certa(media, linha_exata(c)))
            << "the run of " << e.clientes << " at " << e.chegada << ", " << e.servico << " after "
            << e.sorteios << " draws";
    }
}

} // namespace
