// multiqueue end to end, through pipes and through a pseudo-terminal.
#include <csignal>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "processo.h"

namespace {

using teste::conta;
using teste::restauro;

const std::string titulo = "\n\t\tTeoria das Filas";

std::string execucao(int numero, const char* lambda, const char* mi, const char* c,
                     const std::string& resultados) {
    const std::string n = std::to_string(numero);
    return "\n\n\nSimulacao " + n + "\n\n\tTaxa de Chegada Media: " + lambda +
           "\n\tTaxa de Servico: " + mi + "\n\tNumero de Servidores: " + c +
           "\n\n\n\t\t\tAnalise dos Resultados da Simulacao " + n + resultados;
}

const std::string resultados_3_2_2 =
    "\n\n\t(1) Taxa de Servico: 0.750000"
    "\n\t(2) Probabilidade do Servidor Ocupado: 0.142857"
    "\n\t(3) Probabilidade de Cliente Novo Esperar: 0.642857"
    "\n\t(4) Numero Esperado de Clientes na Fila: 1.928572"
    "\n\t(5) Tempo Estimado de Espera para Cliente na Fila: 0.642857"
    "\n\t(6) Tempo dos 10% Superiores: 1.860752";

const std::string continuar = "\n\n\tDeseja Continuar?\n\n\t\t(S)        (N)\n";

TEST(MultiqueuePipes, OneRunGivesThe19LineReport) {
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(MULTIQUEUE, "3\n2\n2\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 0);
    const std::string relatorio = dir.le("fila.out");
    EXPECT_EQ(relatorio, titulo + execucao(1, "3.000000", "2.000000", "2", resultados_3_2_2));
    EXPECT_EQ(conta(relatorio, "\n"), 18u);
    EXPECT_EQ(r.tela, "\n\n\n\t\tSimulacao 1\n\n\tTaxa de Chegada Media:  \n\tTaxa de Servico:  "
                      "\n\tNumero de Servidores:  \n\t\t\tAnalise dos Resultados da Simulacao 1" +
                          resultados_3_2_2 + continuar);
}

TEST(MultiqueuePipes, SecondRunWithLettersReusesTheFirstRunsValues) {
    teste::DiretorioTemporario dir;
    const auto r =
        teste::roda_com_pipes(MULTIQUEUE, "3\n2\n2\ns\nabc\n2 servidores\nxyz\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.le("fila.out"), titulo +
                                      execucao(1, "3.000000", "2.000000", "2", resultados_3_2_2) +
                                      execucao(2, "3.000000", "2.000000", "2", resultados_3_2_2));
    EXPECT_NE(r.tela.find("\n\n\n\t\tSimulacao 2"), std::string::npos);
    EXPECT_EQ(r.tela.find('\x1b'), std::string::npos);
}

TEST(MultiqueuePipes, ZeroAndNegativeEntriesAreAskedAgain) {
    teste::DiretorioTemporario dir;
    const auto r =
        teste::roda_com_pipes(MULTIQUEUE, "0\n-1\nletras\n3\n-2\n2\n0\n-5\n2\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(conta(r.tela, "Taxa de Chegada Media:  "), 4u);
    EXPECT_EQ(conta(r.tela, "Taxa de Servico:  "), 2u);
    EXPECT_EQ(conta(r.tela, "Numero de Servidores:  "), 3u);
    EXPECT_EQ(dir.le("fila.out"),
              titulo + execucao(1, "3.000000", "2.000000", "2", resultados_3_2_2));
}

TEST(MultiqueuePipes, RhoOneOrMoreHasNoSteadyState) {
    const std::string instavel = "\n\t(4) Numero Esperado de Clientes na Fila: infinito"
                                 "\n\t(5) Tempo Estimado de Espera para Cliente na Fila: infinito"
                                 "\n\t(6) Tempo dos 10% Superiores: infinito"
                                 "\n\n\tSistema instavel (rho >= 1): a fila cresce sem limite";
    const std::string sem_fila = "\n\t(2) Probabilidade do Servidor Ocupado: 0.000000"
                                 "\n\t(3) Probabilidade de Cliente Novo Esperar: 1.000000";
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(MULTIQUEUE, "2\n1\n2\ns\n3\n1\n2\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.le("fila.out"),
              titulo +
                  execucao(1, "2.000000", "1.000000", "2",
                           "\n\n\t(1) Taxa de Servico: 1.000000" + sem_fila + instavel) +
                  execucao(2, "3.000000", "1.000000", "2",
                           "\n\n\t(1) Taxa de Servico: 1.500000" + sem_fila + instavel));
    EXPECT_NE(r.tela.find(instavel + continuar), std::string::npos);
}

TEST(MultiqueuePipes, UtilisationBeyondTheFloatRangeIsPrintedInFull) {
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(MULTIQUEUE, "3e38\n1e-38\n1\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 0);
    const std::string relatorio = dir.le("fila.out");
    // rho = 3e38 / 1e-38, both as floats: some 3e76.
    char rho[128];
    std::snprintf(rho, sizeof rho, "%f",
                  static_cast<double>(3e38f / static_cast<long double>(1e-38f)));
    EXPECT_EQ(std::string(rho).size(), 77u + 7u);
    EXPECT_NE(relatorio.find("\n\t(1) Taxa de Servico: " + std::string(rho) + "\n"),
              std::string::npos);
    EXPECT_TRUE(relatorio.ends_with("(rho >= 1): a fila cresce sem limite"));
    EXPECT_EQ(relatorio.find("inf\n"), std::string::npos);
}

TEST(MultiqueuePipes, ManyServersShowFiniteMeasures) {
    teste::DiretorioTemporario dir;
    const auto r =
        teste::roda_com_pipes(MULTIQUEUE, "45\n1\n50\ns\n30000\n1\n32767\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 0);
    const std::string relatorio = dir.le("fila.out");
    EXPECT_EQ(relatorio.find("nan"), std::string::npos);
    EXPECT_EQ(relatorio.find("inf"), std::string::npos);
    EXPECT_EQ(conta(relatorio, "(6) Tempo dos 10% Superiores: "), 2u);
}

TEST(MultiqueuePipes, ContinueKeys) {
    const struct {
        const char* tecla;
        int execucoes;
    } casos[] = {{"s", 2}, {"S", 2}, {"n", 1}, {"N", 1}, {"", 1}, {"\x1b", 1}, {"9", 1}};
    for (const auto& caso : casos) {
        teste::DiretorioTemporario dir;
        const auto r = teste::roda_com_pipes(
            MULTIQUEUE, std::string("3\n2\n2\n") + caso.tecla + "\n3\n2\n2\nn\n", dir.caminho());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(conta(dir.le("fila.out"), "Analise dos Resultados"),
                  static_cast<size_t>(caso.execucoes))
            << "key \"" << caso.tecla << '"';
    }
}

TEST(MultiqueuePipes, EndOfInputAtAPromptEndsWithStatusOne) {
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(MULTIQUEUE, "3\n2\n", dir.caminho());
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.tela.ends_with("\n\tNumero de Servidores:  "));
    EXPECT_EQ(dir.le("fila.out"), titulo + "\n\n\nSimulacao 1\n\n\tTaxa de Chegada Media: 3.000000"
                                           "\n\tTaxa de Servico: 2.000000");
}

TEST(MultiqueuePipes, ReportThatCannotBeCreated) {
    teste::DiretorioTemporario dir;
    ASSERT_EQ(mkdir(dir.arquivo("fila.out").c_str(), 0755), 0);
    const auto r = teste::roda_com_pipes(MULTIQUEUE, "3\n2\n2\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.tela, "");
    EXPECT_EQ(r.erro, "multiqueue: nao foi possivel criar fila.out: Is a directory\n");
}

TEST(MultiqueuePipes, FullDiskEndsWithStatus255) {
    teste::DiretorioTemporario dir;
    ASSERT_EQ(symlink("/dev/full", dir.arquivo("fila.out").c_str()), 0);
    const auto r = teste::roda_com_pipes(MULTIQUEUE, "3\n2\n2\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 255);
}

std::vector<teste::Passo> uma_execucao(const char* tecla, const char* entrada = "3\n2\n2\n") {
    const std::string e = entrada;
    const size_t a = e.find('\n') + 1, b = e.find('\n', a) + 1;
    return {{"Taxa de Chegada Media:  ", e.substr(0, a)},
            {"Taxa de Servico:  ", e.substr(a, b - a)},
            {"Numero de Servidores:  ", e.substr(b)},
            {"(S)        (N)\r\n", tecla, true}};
}

TEST(MultiqueueTerminal, TwoRunsWithScreenControlAndTheTerminalRestored) {
    teste::DiretorioTemporario dir;
    teste::SessaoPty pty(MULTIQUEUE, dir.caminho());
    ASSERT_TRUE(pty.espera("\x1b[?25l"));
    ASSERT_TRUE(pty.espera("\x1b[2J\x1b[H\r\n\r\n\r\n\t\tSimulacao 1"));
    auto passos = uma_execucao("s");
    passos.push_back({"Simulacao 2", ""});
    // Letters and a line with no number keep the first run's values.
    for (const auto& passo : uma_execucao("n", "tres\n-\nx\n")) {
        passos.push_back(passo);
    }
    ASSERT_TRUE(teste::conversa(pty, passos)) << pty.tela();
    EXPECT_EQ(pty.termina(), 0);
    EXPECT_EQ(dir.le("fila.out"), titulo +
                                      execucao(1, "3.000000", "2.000000", "2", resultados_3_2_2) +
                                      execucao(2, "3.000000", "2.000000", "2", resultados_3_2_2));
    EXPECT_TRUE(pty.tela().ends_with("(S)        (N)\r\n" + restauro));
    EXPECT_TRUE(teste::mesmo_modo(pty.modo(), pty.modo_inicial()));
}

TEST(MultiqueueTerminal, ContinueKeys) {
    for (const char* tecla : {"S", "n", "\r", "\x1b", "\x1b[B", "\x1bOQ"}) {
        teste::DiretorioTemporario dir;
        teste::SessaoPty pty(MULTIQUEUE, dir.caminho());
        ASSERT_TRUE(teste::conversa(pty, uma_execucao(tecla))) << pty.tela();
        const bool continua = std::string(tecla) == "S";
        if (continua) {
            ASSERT_TRUE(pty.espera("Simulacao 2"));
            ASSERT_TRUE(pty.espera("Taxa de Chegada Media:  "));
            pty.sinal(SIGTERM);
        }
        const int status = pty.termina();
        EXPECT_EQ(status, continua ? -1 : 0) << "key " << tecla;
        EXPECT_TRUE(pty.tela().ends_with(restauro));
        EXPECT_TRUE(teste::mesmo_modo(pty.modo(), pty.modo_inicial()));
    }
}

} // namespace
