// finqueue end to end, through pipes and through a pseudo-terminal.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "processo.h"

namespace {

using teste::conta;
using teste::restauro;

// The report of a run with lambda 1, mi 2, K 3 and a second with 2, 2, 3.
const std::string relatorio_dois = "\t\t\n"
                                   "\n"
                                   "Simulacao 1\n"
                                   "\n"
                                   "Taxa de Chegada Media no Sistema de Fila: 1.000000\n"
                                   "Taxa Media de Servico por Servidor: 2.000000\n"
                                   "Capacidade Maxima do Sistema: 3\n"
                                   "\n"
                                   "\n"
                                   "\tResultados da Simulacao 1\n"
                                   "\n"
                                   "Taxa de Chegada de Clientes dentro do Sistema: 0.933333\n"
                                   "Intensidade do Trafico: 0.500000\n"
                                   "Utilizacao do Servidor: 0.466667\n"
                                   "Probabilidade do Servidor esta Ocicoso: 0.533333\n"
                                   "Numero Esperado de Clientes no Sistema: 0.733333\n"
                                   "Numero Esperado de Clientes na Fila: 0.266667\n"
                                   "Tempo Medio que o Cliente Espera no Sistema: 0.785714\n"
                                   "Tempo Medio que o Cliente Espera na Fila: 0.285714\t\t\n"
                                   "\n"
                                   "Simulacao 2\n"
                                   "\n"
                                   "Taxa de Chegada Media no Sistema de Fila: 2.000000\n"
                                   "Taxa Media de Servico por Servidor: 2.000000\n"
                                   "Capacidade Maxima do Sistema: 3\n"
                                   "\n"
                                   "\n"
                                   "\tResultados da Simulacao 2\n"
                                   "\n"
                                   "Taxa de Chegada de Clientes dentro do Sistema: 1.500000\n"
                                   "Intensidade do Trafico: 1.000000\n"
                                   "Utilizacao do Servidor: 0.750000\n"
                                   "Probabilidade do Servidor esta Ocicoso: 0.250000\n"
                                   "Numero Esperado de Clientes no Sistema: 1.500000\n"
                                   "Numero Esperado de Clientes na Fila: 0.750000\n"
                                   "Tempo Medio que o Cliente Espera no Sistema: 1.000000\n"
                                   "Tempo Medio que o Cliente Espera na Fila: 0.500000";

const std::string continuar = "\n\n\n\tDeseja Continuar?\n\t(S)im         (N)ao";
const std::string p_chegada = "\n\nTaxa de Chegada Media no Sistema de Fila: ";
const std::string p_servico = "\nTaxa Media de Servico por Servidor: ";
const std::string p_capacidade = "\nCapacidade Maxima do Sistema: ";

TEST(FinqueuePipes, TwoRunsGiveThe37LineReport) {
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(FINQUEUE, "1\n2\n3\ns\n2\n2\n3\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.le("fila1.out"), relatorio_dois);
    EXPECT_EQ(conta(dir.le("fila1.out"), "\n"), 36u);
    EXPECT_EQ(r.tela.find('\x1b'), std::string::npos);
    EXPECT_TRUE(
        r.tela.ends_with("\nTempo Medio que o Cliente Espera na Fila: 0.500000" + continuar));
    EXPECT_EQ(r.erro, "");
}

TEST(FinqueuePipes, ScreenShowsHeaderPromptsAndResults) {
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(FINQUEUE, "1\n2\n3\nn\n", dir.caminho());
    EXPECT_EQ(r.tela, "\t\t\n\nSimulacao 1" + p_chegada + p_servico + p_capacidade +
                          "\n\n\tResultados da Simulacao 1"
                          "\n\nTaxa de Chegada de Clientes dentro do Sistema: 0.933333"
                          "\nIntensidade do Trafico: 0.500000"
                          "\nUtilizacao do Servidor: 0.466667"
                          "\nProbabilidade do Servidor esta Ocicoso: 0.533333"
                          "\nNumero Esperado de Clientes no Sistema: 0.733333"
                          "\nNumero Esperado de Clientes na Fila: 0.266667"
                          "\nTempo Medio que o Cliente Espera no Sistema: 0.785714"
                          "\nTempo Medio que o Cliente Espera na Fila: 0.285714" +
                          continuar);
}

TEST(FinqueuePipes, RejectedEntriesAreAskedAgainAndEchoedOnce) {
    teste::DiretorioTemporario dir;
    // Rate 0, -2, then 3; letters and a blank line for the service rate;
    // capacity 0, then 2.5 read as 2.
    const auto r =
        teste::roda_com_pipes(FINQUEUE, "0\n-2\n3\nxyz\n\n  \n2 9\n0\n2.5\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(conta(r.tela, p_chegada), 3u);
    EXPECT_EQ(conta(r.tela, p_servico), 2u);
    EXPECT_EQ(conta(r.tela, p_capacidade), 2u);
    const std::string relatorio = dir.le("fila1.out");
    EXPECT_EQ(conta(relatorio, "Taxa de Chegada Media no Sistema de Fila: "), 1u);
    EXPECT_NE(relatorio.find("Taxa de Chegada Media no Sistema de Fila: 3.000000\n"
                             "Taxa Media de Servico por Servidor: 2.000000\n"
                             "Capacidade Maxima do Sistema: 2\n"),
              std::string::npos);
}

TEST(FinqueuePipes, LettersInTheSecondRunKeepTheFirstRunsValues) {
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(FINQUEUE, "1,5\n2\n3\nS\nabc\nabc\nk\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 0);
    const std::string relatorio = dir.le("fila1.out");
    const size_t segunda = relatorio.find("Simulacao 2");
    ASSERT_NE(segunda, std::string::npos);
    EXPECT_NE(relatorio.find("Taxa de Chegada Media no Sistema de Fila: 1.000000\n"
                             "Taxa Media de Servico por Servidor: 2.000000\n"
                             "Capacidade Maxima do Sistema: 3\n",
                             segunda),
              std::string::npos);
    // Each prompt of the second run is written once.
    EXPECT_EQ(conta(r.tela, p_chegada), 2u);
}

TEST(FinqueuePipes, ContinueKeys) {
    const struct {
        const char* tecla;
        int execucoes;
    } casos[] = {{"s", 2}, {"S", 2},    {"n", 1},   {"N", 1},
                 {"", 1},  {"\x1b", 1}, {"sim", 2}, {"x", 1}};
    for (const auto& caso : casos) {
        teste::DiretorioTemporario dir;
        const std::string entrada = std::string("1\n2\n3\n") + caso.tecla + "\n1\n2\n3\nn\n";
        const auto r = teste::roda_com_pipes(FINQUEUE, entrada, dir.caminho());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(conta(dir.le("fila1.out"), "Resultados da Simulacao"),
                  static_cast<size_t>(caso.execucoes))
            << "key \"" << caso.tecla << '"';
    }
}

TEST(FinqueuePipes, EndOfInputAtAPromptEndsWithStatusOne) {
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(FINQUEUE, "1\n", dir.caminho());
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.tela.ends_with(p_servico)) << r.tela;
    EXPECT_EQ(dir.le("fila1.out"),
              "\t\t\n\nSimulacao 1\n\nTaxa de Chegada Media no Sistema de Fila: 1.000000");
}

TEST(FinqueuePipes, EndOfInputAtTheContinueQuestionEndsNormally) {
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(FINQUEUE, "1\n2\n3", dir.caminho());
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.tela.ends_with(continuar));
}

TEST(FinqueuePipes, HugeQuotientAsksForTheServiceRateAgain) {
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(FINQUEUE, "1e30\n1e-30\n1\n5\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(conta(r.tela, p_servico), 2u);
    EXPECT_NE(dir.le("fila1.out").find("Taxa Media de Servico por Servidor: 1.000000\n"),
              std::string::npos);
}

TEST(FinqueuePipes, OverflowingEntriesShowFiniteMeasures) {
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(FINQUEUE, "2\n1\n200\ns\n1e8\n1\n5\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 0);
    const std::string relatorio = dir.le("fila1.out");
    EXPECT_EQ(relatorio.find("nan"), std::string::npos);
    EXPECT_EQ(relatorio.find("inf"), std::string::npos);
    EXPECT_NE(relatorio.find("Numero Esperado de Clientes no Sistema: 199.000000\n"),
              std::string::npos);
    EXPECT_NE(relatorio.find("Utilizacao do Servidor: 1.000000\n"), std::string::npos);
    EXPECT_NE(relatorio.find("Tempo Medio que o Cliente Espera na Fila: 4.000000"),
              std::string::npos);
}

// Entries where the textbook arithmetic divides by zero, overflows or loses
// every digit: each run completes with finite values (and, under valgrind,
// without reading anything unset).
TEST(FinqueuePipes, EntriesAtTheEdgesOfTheRangeRunCleanly) {
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(
        FINQUEUE, "33554432\n1\n1\ns\n1e-38\n1e-38\n100\ns\n1e-39\n2e-39\n10\ns\n2\n1\n32767\nn\n",
        dir.caminho());
    EXPECT_EQ(r.status, 0);
    const std::string relatorio = dir.le("fila1.out");
    EXPECT_EQ(conta(relatorio, "Resultados da Simulacao"), 4u);
    EXPECT_EQ(relatorio.find("nan"), std::string::npos);
    EXPECT_EQ(relatorio.find("inf"), std::string::npos);
    EXPECT_EQ(r.erro, "");
}

TEST(FinqueuePipes, StartingAgainEmptiesTheReport) {
    teste::DiretorioTemporario dir;
    teste::roda_com_pipes(FINQUEUE, "1\n2\n3\ns\n2\n2\n3\nn\n", dir.caminho());
    const auto r = teste::roda_com_pipes(FINQUEUE, "1\n2\n3\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.le("fila1.out"),
              relatorio_dois.substr(0, relatorio_dois.find("\t\t\n\nSimulacao 2")));
}

TEST(FinqueuePipes, ReportThatCannotBeCreated) {
    teste::DiretorioTemporario dir;
    ASSERT_EQ(mkdir(dir.arquivo("fila1.out").c_str(), 0755), 0);
    const auto r = teste::roda_com_pipes(FINQUEUE, "1\n2\n3\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.tela, "");
    EXPECT_EQ(r.erro, "finqueue: nao foi possivel criar fila1.out: Is a directory\n");
}

TEST(FinqueuePipes, FullDiskEndsWithStatus255) {
    teste::DiretorioTemporario dir;
    ASSERT_EQ(symlink("/dev/full", dir.arquivo("fila1.out").c_str()), 0);
    const auto r = teste::roda_com_pipes(FINQUEUE, "1\n2\n3\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.erro, "finqueue: erro ao gravar fila1.out: No space left on device\n");
    // No run goes on whose results would not be saved.
    EXPECT_EQ(r.tela, "\t\t\n\nSimulacao 1" + p_chegada);
}

TEST(FinqueuePipes, TimesBeyondTheFloatRangePrintInFull) {
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(FINQUEUE, "1e-38\n1e-38\n100\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 0);
    const std::string relatorio = dir.le("fila1.out");
    const std::string rotulo = "\nTempo Medio que o Cliente Espera no Sistema: ";
    const size_t onde = relatorio.find(rotulo);
    ASSERT_NE(onde, std::string::npos) << relatorio;
    const double w = std::strtod(relatorio.c_str() + onde + rotulo.size(), nullptr);
    EXPECT_NEAR(w / (101 / (2 * static_cast<double>(1e-38f))), 1, 1e-9) << relatorio;
    EXPECT_EQ(relatorio.find("inf"), std::string::npos) << relatorio;
    EXPECT_EQ(relatorio.find("nan"), std::string::npos) << relatorio;
    EXPECT_NE(r.tela.find(relatorio.substr(onde, 60)), std::string::npos);
}

TEST(FinqueueTerminal, TwoRunsWithScreenControlAndTheTerminalRestored) {
    teste::DiretorioTemporario dir;
    teste::SessaoPty pty(FINQUEUE, dir.caminho());
    ASSERT_TRUE(pty.espera("\x1b[?25l"));
    ASSERT_TRUE(pty.espera("\x1b[39;49m\x1b[2J\x1b[H\t\t\r\n\r\nSimulacao 1"));
    // A rejected entry leaves its line and the prompt is written again.
    for (const char* resposta : {"0", "1"}) {
        ASSERT_TRUE(pty.espera("Taxa de Chegada Media no Sistema de Fila: "));
        pty.envia(std::string(resposta) + "\n");
    }
    ASSERT_TRUE(pty.espera("Taxa Media de Servico por Servidor: "));
    pty.envia("2\n");
    ASSERT_TRUE(pty.espera("Capacidade Maxima do Sistema: "));
    pty.envia("3\n");
    ASSERT_TRUE(pty.espera("\x1b[2J\x1b[H\r\n\r\n\tResultados da Simulacao 1"));
    ASSERT_TRUE(pty.espera("(S)im         (N)ao"));
    ASSERT_TRUE(pty.espera_tecla());
    pty.envia("s");
    ASSERT_TRUE(pty.espera("Simulacao 2"));
    ASSERT_TRUE(pty.espera("Taxa de Chegada Media no Sistema de Fila: "));
    pty.envia("2\n");
    // Letters keep the first run's service rate.
    ASSERT_TRUE(pty.espera("Taxa Media de Servico por Servidor: "));
    pty.envia("abc\n");
    ASSERT_TRUE(pty.espera("Capacidade Maxima do Sistema: "));
    pty.envia("3\n");
    ASSERT_TRUE(pty.espera("(S)im         (N)ao"));
    ASSERT_TRUE(pty.espera_tecla());
    pty.envia("n");
    EXPECT_EQ(pty.termina(), 0);
    EXPECT_EQ(dir.le("fila1.out"), relatorio_dois);
    EXPECT_TRUE(pty.tela().ends_with("(S)im         (N)ao" + restauro));
    EXPECT_TRUE(teste::mesmo_modo(pty.modo(), pty.modo_inicial()));
    // The key was not echoed.
    EXPECT_EQ(pty.tela().find("(N)aos"), std::string::npos);
}

TEST(FinqueueTerminal, ContinueKeys) {
    const struct {
        const char* tecla;
        bool continua;
    } casos[] = {{"s", true},     {"S", true},       {"n", false},     {"\r", false},
                 {"\x1b", false}, {"\x1b[A", false}, {"\x1bs", false}, {"N", false}};
    for (const auto& caso : casos) {
        teste::DiretorioTemporario dir;
        teste::SessaoPty pty(FINQUEUE, dir.caminho());
        ASSERT_TRUE(teste::conversa(pty, {{"Fila: ", "1\n"},
                                          {"Servidor: ", "2\n"},
                                          {"Sistema: ", "3\n"},
                                          {"(N)ao", caso.tecla, true}}))
            << pty.tela();
        if (caso.continua) {
            ASSERT_TRUE(pty.espera("Simulacao 2"));
            ASSERT_TRUE(pty.espera("Fila: "));
            pty.envia("\x04"); // end of input at the first prompt
        }
        EXPECT_EQ(pty.termina(), caso.continua ? 1 : 0) << "key " << caso.tecla;
        EXPECT_TRUE(teste::mesmo_modo(pty.modo(), pty.modo_inicial())) << "key " << caso.tecla;
        EXPECT_EQ(dir.le("fila1.out").find("Simulacao 2") != std::string::npos, caso.continua)
            << "key " << caso.tecla;
        EXPECT_TRUE(
            pty.tela().ends_with((caso.continua ? "Fila: " : "(S)im         (N)ao") + restauro))
            << "key " << caso.tecla;
    }
}

TEST(FinqueueTerminal, InterruptAtAPromptRestoresTheTerminal) {
    teste::DiretorioTemporario dir;
    teste::SessaoPty pty(FINQUEUE, dir.caminho());
    ASSERT_TRUE(pty.espera("Fila: "));
    pty.envia("1\n");
    ASSERT_TRUE(pty.espera("Servidor: "));
    pty.sinal(SIGINT);
    EXPECT_EQ(pty.termina(), -1);
    EXPECT_EQ(pty.sinal_final(), SIGINT);
    EXPECT_TRUE(pty.tela().ends_with(restauro));
    // The echo written before the read is in the report.
    EXPECT_TRUE(dir.le("fila1.out").ends_with("Fila: 1.000000"));
}

} // namespace
