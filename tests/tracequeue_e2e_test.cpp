// tracequeue end to end, through pipes and through a pseudo-terminal.
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "processo.h"
#include "tracequeue/gerador.h"
#include "tracequeue_seis.h"

namespace {

using teste::conta;
using teste::restauro;

const std::string titulo = "\n\tSimulacao da Fila M/M/1";

std::string cabecalho(int numero, int chegadas, const char* chegada, const char* servico) {
    return "\n\n\nSimulacao #" + std::to_string(numero) +
           "\n\nNumero Total de Chegadas para a Simulacao: " + std::to_string(chegadas) +
           "\n\nParametro da Distribuicao Exponencial\nRelativa ao Tempo entre Chegadas: " +
           chegada +
           "\n\nParametro da Distribuicao Exponencial\nRelativa a Duracao do Servico: " + servico +
           "\n\n\n";
}

const std::string resultados_seis = "Tempo de Espera Estimado: 0.33333\n"
                                    "Tamanho Esperado da Fila: 0.500000\n"
                                    "Tempo Ocioso Esperado: 0.11760\n"
                                    "Tempo de Atendimento Medio: 1.15857\n"
                                    "Tempo de Resposta Medio: 2.49191\n";

const std::string relatorio_seis = titulo + cabecalho(1, 6, "0.500000", "1.000000") + trace_seis +
                                   "\nResultado da Simulacao da Fila M/M/1\n\n" + resultados_seis;

const std::string continuar = "\n\n\n\n\n\n     Deseja outra simulacao ?\n\t(s) Sim \t(n) Nao";
const std::string p_chegadas = "\nNumero Total de Chegadas para a Simulacao: ";
const std::string p_chegada =
    "\nParametro da Distribuicao Exponencial\nRelativa ao Tempo entre Chegadas: ";
const std::string p_servico =
    "\nParametro da Distribuicao Exponencial\nRelativa a Duracao do Servico: ";

// The service times of a trace, as printed.
std::vector<std::string> servicos(const std::string& texto) {
    const std::string marca = " ocupara o servidor por ";
    std::vector<std::string> tempos;
    for (size_t i = texto.find(marca); i != std::string::npos; i = texto.find(marca, i + 1)) {
        const size_t inicio = i + marca.size();
        tempos.push_back(texto.substr(inicio, texto.find(' ', inicio) - inicio));
    }
    return tempos;
}

// The first n service times of the program's stream at these rates, as
// printf's "%.3lf" writes the double arithmetic's draws.
std::vector<std::string> servicos_do_gerador(size_t n, double chegada, double servico) {
    std::uint32_t s1 = 362436069, s2 = 521288629;
    std::vector<std::string> tempos;
    for (size_t i = 0; i < n; ++i) {
        ranexp_de(s1, s2, chegada);
        char texto[400];
        std::snprintf(texto, sizeof texto, "%.3lf", ranexp_de(s1, s2, servico));
        tempos.emplace_back(texto);
    }
    return tempos;
}

TEST(TracequeuePipes, SixCustomersGiveTheReportAndTheFiveResults) {
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(TRACEQUEUE, "6\n0.5\n1\n\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.le("fila_saida.out"), relatorio_seis);
    EXPECT_EQ(r.tela, p_chegadas + p_chegada + p_servico + trace_seis +
                          "Resultado da Simulacao da Fila M/M/1\n\n" + resultados_seis + continuar);
    EXPECT_EQ(r.tela.find('\x1b'), std::string::npos);
}

TEST(TracequeuePipes, TwoRunsContinueTheStream) {
    teste::DiretorioTemporario dir;
    const auto r =
        teste::roda_com_pipes(TRACEQUEUE, "6\n0.5\n1\n\nS\n6\nx\nx\n\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 0);
    const std::string relatorio = dir.le("fila_saida.out");
    ASSERT_TRUE(relatorio.starts_with(relatorio_seis));
    const std::string segunda = relatorio.substr(relatorio_seis.size());
    // Letters keep the rates of the first run; the header counts up.
    const std::string cabecalho2 = cabecalho(2, 6, "0.500000", "1.000000");
    ASSERT_TRUE(segunda.starts_with(cabecalho2)) << segunda;
    const std::string trace2 = segunda.substr(cabecalho2.size(), trace_seis.size());
    EXPECT_NE(trace2, trace_seis);
    EXPECT_EQ(conta(segunda, " chega ao sistema\n"), 6u);
    EXPECT_EQ(conta(relatorio, "Resultado da Simulacao da Fila M/M/1"), 2u);
    // The second run goes on with the stream: its service times are those
    // of customers 7 to 12 in a start that traces twelve at once.
    teste::DiretorioTemporario doze;
    teste::roda_com_pipes(TRACEQUEUE, "12\n0.5\n1\n\nn\n", doze.caminho());
    const auto servicos_doze = servicos(doze.le("fila_saida.out"));
    ASSERT_EQ(servicos_doze.size(), 12u);
    EXPECT_EQ(servicos(segunda),
              std::vector<std::string>(servicos_doze.begin() + 6, servicos_doze.end()));
}

TEST(TracequeuePipes, OneArrival) {
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(TRACEQUEUE, "1\n2\n1\n\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 0);
    // The first draw with rate 2, then the second with rate 1: 2.72883.
    EXPECT_TRUE(dir.le("fila_saida.out")
                    .ends_with("Cliente 1 chega ao sistema\n"
                               "Cliente 1 ocupara o servidor por 2.729 tempo\n"
                               "\nResultado da Simulacao da Fila M/M/1\n\n"
                               "Tempo de Espera Estimado: 0.00000\n"
                               "Tamanho Esperado da Fila: 0.000000\n"
                               "Tempo Ocioso Esperado: 0.00000\n"
                               "Tempo de Atendimento Medio: 2.72883\n"
                               "Tempo de Resposta Medio: 2.72883\n"));
}

TEST(TracequeuePipes, RejectedEntriesAreAskedAgain) {
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(
        TRACEQUEUE, "0\n-3\nabc\n70000\n6\n0\nx\n0.5\n-1\n1\n\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(conta(r.tela, p_chegadas), 5u);
    EXPECT_EQ(conta(r.tela, p_chegada), 3u);
    EXPECT_EQ(conta(r.tela, p_servico), 2u);
    EXPECT_EQ(dir.le("fila_saida.out"), relatorio_seis);
}

TEST(TracequeuePipes, ContinueKeys) {
    const struct {
        const char* tecla;
        int execucoes;
    } casos[] = {{"s", 2}, {"S", 2}, {"n", 1}, {"N", 1}, {"", 1}, {"\x1b", 1}, {"q", 1}};
    for (const auto& caso : casos) {
        teste::DiretorioTemporario dir;
        const auto r = teste::roda_com_pipes(
            TRACEQUEUE, std::string("2\n1\n1\n\n") + caso.tecla + "\n2\n1\n1\n\nn\n",
            dir.caminho());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(conta(dir.le("fila_saida.out"), "Resultado da Simulacao"),
                  static_cast<size_t>(caso.execucoes))
            << "key \"" << caso.tecla << '"';
    }
}

TEST(TracequeuePipes, EndOfInput) {
    teste::DiretorioTemporario dir;
    auto r = teste::roda_com_pipes(TRACEQUEUE, "6\n0.5\n", dir.caminho());
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.tela.ends_with(p_servico));
    // At the key waits the end of input is a key that does not continue.
    r = teste::roda_com_pipes(TRACEQUEUE, "6\n0.5\n1\n", dir.caminho());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.le("fila_saida.out"), relatorio_seis);
}

TEST(TracequeuePipes, ReportThatCannotBeCreated) {
    teste::DiretorioTemporario dir;
    ASSERT_EQ(mkdir(dir.arquivo("fila_saida.out").c_str(), 0755), 0);
    const auto r = teste::roda_com_pipes(TRACEQUEUE, "6\n0.5\n1\n\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.tela, "");
    EXPECT_EQ(r.erro, "tracequeue: nao foi possivel criar fila_saida.out: Is a directory\n");
}

TEST(TracequeuePipes, FullDiskEndsWithStatus255) {
    teste::DiretorioTemporario dir;
    ASSERT_EQ(symlink("/dev/full", dir.arquivo("fila_saida.out").c_str()), 0);
    const auto r = teste::roda_com_pipes(TRACEQUEUE, "6\n0.5\n1\n\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.erro, "tracequeue: erro ao gravar fila_saida.out: No space left on device\n");
    EXPECT_EQ(r.tela, p_chegadas);
}

TEST(TracequeuePipes, LargestCountIsTracedWhole) {
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(TRACEQUEUE, "32767\n0.9\n1\n\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 0);
    const std::string relatorio = dir.le("fila_saida.out");
    EXPECT_EQ(conta(relatorio, " chega ao sistema\n"), 32767u);
    EXPECT_NE(relatorio.find("Cliente 32767 ocupara o servidor por "), std::string::npos);
    EXPECT_EQ(relatorio.find("Cliente 32768"), std::string::npos);
}

TEST(TracequeuePipes, HugeTimesPrintAllTheirDigits) {
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(TRACEQUEUE, "2\n1e-300\n1e-300\n\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 0);
    const auto tempos = servicos(dir.le("fila_saida.out"));
    ASSERT_EQ(tempos.size(), 2u);
    for (const auto& tempo : tempos) {
        // Some 300 digits, a point and three decimals, as "%.3lf" prints it.
        EXPECT_GT(tempo.size(), 300u) << tempo;
        EXPECT_EQ(tempo.find_first_not_of("0123456789."), std::string::npos) << tempo;
        EXPECT_EQ(tempo.size() - tempo.find('.'), 4u) << tempo;
    }
    EXPECT_EQ(servicos(r.tela), tempos);
    // The same digits as printf gives for the draws of steps 2 and 4.
    EXPECT_EQ(tempos, servicos_do_gerador(2, 1e-300, 1e-300));
}

// The five means of a report's last results, as printed.
std::vector<long double> medias(const std::string& relatorio) {
    std::vector<long double> valores;
    size_t i = relatorio.rfind("Resultado da Simulacao");
    for (int k = 0; k < 5 && i != std::string::npos; ++k) {
        i = relatorio.find(": ", i);
        if (i == std::string::npos) {
            break;
        }
        valores.push_back(std::strtold(relatorio.c_str() + i + 2, nullptr));
        i += 2;
    }
    return valores;
}

// The same run worked out apart, every time in long double: the draws at
// rate 1 divided by the rate, the carried wait's whole part, the five totals.
std::vector<long double> medias_a_parte(int clientes, double chegada, double servico) {
    std::uint32_t s1 = 362436069, s2 = 521288629;
    long double wt = 0, twt = 0, tidt = 0, atendimento = 0, resposta = 0, tamanho = 0;
    for (int i = 1; i <= clientes; ++i) {
        const long double ate_a_proxima =
            ranexp_de(s1, s2, 1) / static_cast<long double>(chegada) - wt;
        const long double execucao = ranexp_de(s1, s2, 1) / static_cast<long double>(servico);
        atendimento += execucao;
        resposta += execucao;
        if (i != clientes) {
            if (execucao > ate_a_proxima) {
                ++tamanho;
                wt = std::trunc(execucao - ate_a_proxima);
                twt += wt;
            } else {
                wt = 0;
                tidt += ate_a_proxima - execucao;
            }
        }
        resposta += twt;
    }
    return {twt / clientes, tamanho / clientes, tidt / clientes, atendimento / clientes,
            resposta / clientes};
}

// Totals past the range of their types, whose means are finite: the float
// sums of service and response (rates of 1e-38), the double sum of the waits
// (32767 services of some 1e300 against arrivals of 1), and times that leave
// the double's range themselves (a rate of 5e-324). No inf or nan, and every
// mean as worked out apart, to the rounding of the float totals.
TEST(TracequeuePipes, TotalsPastTheirTypesRangeGiveFiniteMeans) {
    const struct {
        int clientes;
        const char *chegada, *servico;
    } casos[] = {
        {5, "1e-38", "1e-38"},   {6, "5e-324", "1"},     {3, "1", "5e-324"},
        {4, "1e-320", "1e-320"}, {32767, "1", "1e-300"},
    };
    for (const auto& c : casos) {
        teste::DiretorioTemporario dir;
        const std::string entrada =
            std::to_string(c.clientes) + "\n" + c.chegada + "\n" + c.servico + "\n\nn\n";
        const auto r = teste::roda_com_pipes(TRACEQUEUE, entrada, dir.caminho());
        EXPECT_EQ(r.status, 0) << entrada;
        const std::string relatorio = dir.le("fila_saida.out");
        EXPECT_EQ(relatorio.find("inf"), std::string::npos) << entrada;
        EXPECT_EQ(relatorio.find("nan"), std::string::npos) << entrada;
        const auto obtidas = medias(relatorio);
        const auto esperadas = medias_a_parte(c.clientes, std::strtod(c.chegada, nullptr),
                                              std::strtod(c.servico, nullptr));
        ASSERT_EQ(obtidas.size(), 5u) << entrada;
        const long double folga = c.clientes * 0x1p-23L;
        for (size_t k = 0; k < 5; ++k) {
            EXPECT_LE(std::fabs(obtidas[k] - esperadas[k]), folga * std::fabs(esperadas[k]) + 1e-5L)
                << entrada << " mean " << k << ": " << obtidas[k] << " against " << esperadas[k];
        }
    }
}

// Below a rate of 1e-300 the run holds its times in the extended format, yet
// every time that a double holds prints as the double: 2000 services of some
// 1e301, against the double arithmetic's draws (one of them, customer 1762's,
// lies where a second rounding of a wider product would differ).
TEST(TracequeuePipes, TimesOfTheWideRunAreTheDoublesDraws) {
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(TRACEQUEUE, "2000\n1\n3e-301\n\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 0);
    const auto tempos = servicos(dir.le("fila_saida.out"));
    ASSERT_EQ(tempos.size(), 2000u);
    const auto esperados = servicos_do_gerador(2000, 1, 3e-301);
    for (size_t i = 0; i < tempos.size(); ++i) {
        ASSERT_EQ(tempos[i], esperados[i]) << "customer " << i + 1;
    }
}

// Lines of some 340 characters, many to a block: no line may pass the end of
// the block it is written into, wherever the block boundary falls.
TEST(TracequeuePipes, ThousandLongTraceLinesComeWholeAndInOrder) {
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(TRACEQUEUE, "1000\n1e-300\n1e-300\n\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 0);
    const std::string relatorio = dir.le("fila_saida.out");
    const auto tempos = servicos(relatorio);
    ASSERT_EQ(tempos.size(), 1000u);
    const auto esperados = servicos_do_gerador(1000, 1e-300, 1e-300);
    for (size_t i = 0; i < tempos.size(); ++i) {
        ASSERT_EQ(tempos[i], esperados[i]) << "customer " << i + 1;
    }
    // The screen shows the same trace, byte for byte.
    const size_t inicio = relatorio.find("Cliente 1 chega");
    const size_t fim = relatorio.find("\nResultado da Simulacao");
    ASSERT_NE(inicio, std::string::npos);
    ASSERT_NE(fim, std::string::npos);
    EXPECT_NE(r.tela.find(relatorio.substr(inicio, fim - inicio)), std::string::npos);
}

const std::string entradas_vermelho = "\x1b[97;41m\x1b[2J\x1b[H\x1b[?25l";
const std::string resultados_azul = "\x1b[97;44m\x1b[2J\x1b[H\x1b[?25l";

TEST(TracequeueTerminal, ColoursCursorAndTheKeyWaits) {
    teste::DiretorioTemporario dir;
    teste::SessaoPty pty(TRACEQUEUE, dir.caminho());
    ASSERT_TRUE(teste::conversa(
        pty, {{entradas_vermelho + "\r\nNumero Total de Chegadas para a Simulacao: ", "6\n"},
              {"Chegadas: ", "0.5\n"},
              {"Servico: ", "1\n"},
              // The trace shows on a screen cleared white on red.
              {"\x1b[97;41m\x1b[2J\x1b[HCliente 1 chega ao sistema\r\n", ""},
              // An arrow key at the wait before the results is one key.
              {"Cliente 6 ocupara o servidor por 1.290 tempo\r\n", "\x1b[A", true},
              {resultados_azul + "Resultado da Simulacao da Fila M/M/1", ""},
              {"Tempo de Resposta Medio: 2.49191\r\n", ""},
              {"(n) Nao", "S", true},
              {entradas_vermelho, ""},
              {"Simulacao: ", "1\n"},
              // A blank line is skipped without a new prompt; letters keep
              // the rate of the first run.
              {"Chegadas: ", "\n"},
              {"", "x\n"},
              {"Servico: ", "x\n"},
              {"tempo\r\n", "\r", true},
              {"(n) Nao", "n", true}}))
        << pty.tela();
    EXPECT_EQ(pty.termina(), 0);
    const std::string relatorio = dir.le("fila_saida.out");
    EXPECT_TRUE(relatorio.starts_with(relatorio_seis));
    EXPECT_NE(relatorio.find(cabecalho(2, 1, "0.500000", "1.000000")), std::string::npos);
    EXPECT_EQ(conta(pty.tela(), "\x1b[?25l"), 4u);
    EXPECT_TRUE(pty.tela().ends_with("(n) Nao" + restauro));
    EXPECT_TRUE(teste::mesmo_modo(pty.modo(), pty.modo_inicial()));
}

TEST(TracequeueTerminal, ContinueKeys) {
    for (const char* tecla : {"s", "S", "n", "\r", "\x1b", "\x1b[C", "\x1bOS"}) {
        teste::DiretorioTemporario dir;
        teste::SessaoPty pty(TRACEQUEUE, dir.caminho());
        ASSERT_TRUE(teste::conversa(pty, {{"Simulacao: ", "2\n"},
                                          {"Chegadas: ", "1\n"},
                                          {"Servico: ", "1\n"},
                                          {"tempo\r\n", " ", true},
                                          {"(n) Nao", tecla, true}}))
            << pty.tela();
        const bool continua = tecla[0] == 's' || tecla[0] == 'S';
        if (continua) {
            ASSERT_TRUE(pty.espera(p_chegadas.substr(1)));
            pty.sinal(SIGHUP);
        }
        EXPECT_EQ(pty.termina(), continua ? -1 : 0) << "key " << tecla;
        EXPECT_TRUE(teste::mesmo_modo(pty.modo(), pty.modo_inicial()));
        if (!continua) {
            EXPECT_TRUE(pty.tela().ends_with("(n) Nao" + restauro)) << "key " << tecla;
        }
    }
}

} // namespace
