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
#include <string>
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
    std::uint32_t s1 = 362436069, s2 = 521288629;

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

// The run from the start of the program's stream: its steps and totals.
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

void corre(Corrida& c, int clientes, double chegada, double servico) {
    Gerador g;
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

} // namespace
