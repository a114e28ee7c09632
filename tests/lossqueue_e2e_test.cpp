// lossqueue end to end, through pipes and through a pseudo-terminal.
#include <csignal>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "processo.h"

namespace {

using teste::conta;
using teste::restauro;

std::string execucao(int numero, const char* lambda, const char* mi, const char* c,
                     const std::string& resultados) {
    const std::string n = std::to_string(numero);
    return "\n\n\tSimulacao #" + n + "\n\nTaxa de Chegada Media no Sistema de Fila: " + lambda +
           "\nTaxa Media de Servico por Servidor: " + mi +
           "\nNumero de Servidores e Capacidade do Sistema: " + c +
           "\n\n\t\tResultado da Simulacao #" + n + resultados;
}

const std::string resultados_2_1_3 =
    "\n\nIntensidade do Trafico: 2.000000"
    "\nUtizacao do Servidor: 0.526316"
    "\nProbabilidade dos Servidores estarem Ociosos: 0.157895"
    "\nProbabilidade de Todos os Servidores estarem Ocupados: 0.210526"
    "\nTaxa de Chegada dentro do Sistema: 1.578947"
    "\nNumero Medio de Clientes no Sistema: 1.578947"
    "\nTempo Medio que o Cliente Espera no Sistema: 1.000000";

const std::string relatorio_2_1_3 = execucao(1, "2.000000", "1.000000", "3", resultados_2_1_3);
const std::string continuar = "\n\n\n\tDeseja Continuar?\n\t(S)im         (N)ao";
const std::string p_chegada = "\n\nTaxa de Chegada Media no Sistema de Fila: ";
const std::string p_servico = "\nTaxa Media de Servico por Servidor: ";
const std::string p_servidores = "\nNumero de Servidores e Capacidade do Sistema: ";

TEST(LossqueuePipes, ExampleReportAndASecondRunAppended) {
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(LOSSQUEUE, "2\n1\n3\ns\n2\n1\n3\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 0);
    const std::string relatorio = dir.le("fila2.out");
    EXPECT_EQ(relatorio,
              relatorio_2_1_3 + execucao(2, "2.000000", "1.000000", "3", resultados_2_1_3));
    EXPECT_EQ(conta(relatorio, "\n"), 16u + 16u);
    EXPECT_EQ(r.tela, "\n\tSimulacao #1" + p_chegada + p_servico + p_servidores +
                          "\n\n\t\tResultado da Simulacao #1" + resultados_2_1_3 + continuar +
                          "\n\tSimulacao #2" + p_chegada + p_servico + p_servidores +
                          "\n\n\t\tResultado da Simulacao #2" + resultados_2_1_3 + continuar);
}

TEST(LossqueuePipes, RejectedEntriesGiveOneEcho) {
    teste::DiretorioTemporario dir;
    // 0, -1, 2 for the arrival rate; letters for the service rate in the first
    // run; 2.5 servers read as 2... then 3 on a later line is not needed.
    const auto r =
        teste::roda_com_pipes(LOSSQUEUE, "0\n-1\n2\nletras\n1\n0\n3.5\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(conta(r.tela, p_chegada), 3u);
    EXPECT_EQ(conta(r.tela, p_servico), 2u);
    EXPECT_EQ(conta(r.tela, p_servidores), 2u);
    EXPECT_EQ(dir.le("fila2.out"), relatorio_2_1_3);
}

TEST(LossqueuePipes, CountOfTwoPointFiveIsTwo) {
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(LOSSQUEUE, "1\n1\n2.5\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(dir.le("fila2.out").find("Capacidade do Sistema: 2\n"), std::string::npos);
}

TEST(LossqueuePipes, LettersInTheSecondRunKeepTheFirstRunsValues) {
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(LOSSQUEUE, "2\n1\n3\nS\nabc\nxyz\n?\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.le("fila2.out"),
              relatorio_2_1_3 + execucao(2, "2.000000", "1.000000", "3", resultados_2_1_3));
    EXPECT_EQ(conta(r.tela, p_servico), 2u);
}

TEST(LossqueuePipes, LargeEntriesShowFiniteMeasures) {
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(
        LOSSQUEUE, "1000\n1\n20\ns\n950\n1\n32767\ns\n1e300\n1e-10\n1\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 0);
    const std::string relatorio = dir.le("fila2.out");
    EXPECT_EQ(relatorio.find("nan"), std::string::npos);
    EXPECT_EQ(relatorio.find("inf"), std::string::npos);
    EXPECT_EQ(conta(relatorio, "Tempo Medio que o Cliente Espera no Sistema: 1.000000"), 2u);
    // lambda / mi = 1e310 passes the double range: accepted and printed in
    // full, like the mean time 1 / mi.
    EXPECT_EQ(conta(r.tela, p_servico), 3u);
    const auto traficos =
        relatorio.find("Intensidade do Trafico: 1" + std::string(310, '0').substr(0, 15));
    EXPECT_NE(traficos, std::string::npos);
    EXPECT_EQ(relatorio.find('\n', traficos) - traficos,
              std::string("Intensidade do Trafico: ").size() + 311 + 7);
    EXPECT_NE(relatorio.find("Tempo Medio que o Cliente Espera no Sistema: 10000000000.0000"),
              std::string::npos);
}

// A formatted text of exactly the short buffer's size and one beyond it:
// the traffic of 2e300 and 1e-178 makes a text of 512 bytes, that of 1e300
// and 1e-300 one of 634. Each goes out whole, its last digit too, and no
// NUL with it, on the screen and in the report.
TEST(LossqueuePipes, TextsOfTheShortBuffersSizeAndBeyondGoOutWhole) {
    if (std::getenv("FILAS_VALGRIND") != nullptr) {
        // Valgrind computes long double in double precision: these traffics
        // pass the double range.
        GTEST_SKIP() << "the traffics need the extended exponent range";
    }
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(LOSSQUEUE, "2e300\n1e-178\n1\ns\n1e300\n1e-300\n1\nn\n",
                                         dir.caminho());
    EXPECT_EQ(r.status, 0);
    const struct {
        const char* inicio;
        size_t tamanho;
        const char* fim;
    } textos[] = {
        {"\n\nIntensidade do Trafico: 2", 512, "63978769793024.000000"},
        {"\n\nIntensidade do Trafico: 1", 634, "28908177743413248.000000"},
    };
    for (const std::string& saida : {r.tela, dir.le("fila2.out")}) {
        EXPECT_EQ(saida.find('\0'), std::string::npos);
        for (const auto& texto : textos) {
            const size_t inicio = saida.find(texto.inicio);
            ASSERT_NE(inicio, std::string::npos) << texto.tamanho;
            const std::string lido = saida.substr(inicio, texto.tamanho + 1);
            EXPECT_TRUE(lido.ends_with(std::string(texto.fim) + "\n")) << lido;
        }
    }
}

TEST(LossqueuePipes, ContinueKeys) {
    const struct {
        const char* tecla;
        int execucoes;
    } casos[] = {{"s", 2}, {"S", 2}, {"n", 1}, {"", 1}, {"\x1b", 1}, {"7", 1}};
    for (const auto& caso : casos) {
        teste::DiretorioTemporario dir;
        const auto r = teste::roda_com_pipes(
            LOSSQUEUE, std::string("2\n1\n3\n") + caso.tecla + "\n2\n1\n3\nn\n", dir.caminho());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(conta(dir.le("fila2.out"), "Resultado da Simulacao"),
                  static_cast<size_t>(caso.execucoes))
            << "key \"" << caso.tecla << '"';
    }
}

TEST(LossqueuePipes, EndOfInputAtAPromptEndsWithStatusOne) {
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(LOSSQUEUE, "abc\n", dir.caminho());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.tela, "\n\tSimulacao #1" + p_chegada + p_chegada);
    EXPECT_EQ(dir.le("fila2.out"), "\n\n\tSimulacao #1");
}

TEST(LossqueuePipes, ReportThatCannotBeCreated) {
    teste::DiretorioTemporario dir;
    ASSERT_EQ(mkdir(dir.arquivo("fila2.out").c_str(), 0755), 0);
    const auto r = teste::roda_com_pipes(LOSSQUEUE, "2\n1\n3\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.tela, "");
    EXPECT_EQ(r.erro, "lossqueue: nao foi possivel criar fila2.out: Is a directory\n");
}

TEST(LossqueuePipes, FullDiskEndsWithStatus255) {
    teste::DiretorioTemporario dir;
    ASSERT_EQ(symlink("/dev/full", dir.arquivo("fila2.out").c_str()), 0);
    const auto r = teste::roda_com_pipes(LOSSQUEUE, "2\n1\n3\nn\n", dir.caminho());
    EXPECT_EQ(r.status, 255);
}

std::vector<teste::Passo> uma_execucao(const char* tecla) {
    return {{"Fila: ", "2\n"},
            {"Servidor: ", "1\n"},
            {"Sistema: ", "3\n"},
            {"(S)im         (N)ao", tecla, true}};
}

TEST(LossqueueTerminal, TwoRunsKeepTheCursorAndRestoreTheTerminal) {
    teste::DiretorioTemporario dir;
    teste::SessaoPty pty(LOSSQUEUE, dir.caminho());
    ASSERT_TRUE(pty.espera("\x1b[39;49m\x1b[2J\x1b[H\r\n\tSimulacao #1"));
    auto passos = uma_execucao("S");
    passos.push_back({"Simulacao #2", ""});
    // Letters keep the first run's values; -1 is asked again.
    for (const auto& passo : std::vector<teste::Passo>{{"Fila: ", "dois\n"},
                                                       {"Servidor: ", "um\n"},
                                                       {"Sistema: ", "-1\n"},
                                                       {"Sistema: ", "3\n"},
                                                       {"(S)im         (N)ao", "n", true}}) {
        passos.push_back(passo);
    }
    ASSERT_TRUE(teste::conversa(pty, passos)) << pty.tela();
    EXPECT_EQ(pty.termina(), 0);
    EXPECT_EQ(dir.le("fila2.out"),
              relatorio_2_1_3 + execucao(2, "2.000000", "1.000000", "3", resultados_2_1_3));
    EXPECT_EQ(pty.tela().find("\x1b[?25l"), std::string::npos); // the cursor is never hidden
    EXPECT_TRUE(pty.tela().ends_with("(S)im         (N)ao" + restauro));
    EXPECT_TRUE(teste::mesmo_modo(pty.modo(), pty.modo_inicial()));
}

TEST(LossqueueTerminal, ContinueKeys) {
    for (const char* tecla : {"s", "N", "\r", "\x1b", "\x1b[D", "5"}) {
        teste::DiretorioTemporario dir;
        teste::SessaoPty pty(LOSSQUEUE, dir.caminho());
        ASSERT_TRUE(teste::conversa(pty, uma_execucao(tecla))) << pty.tela();
        const bool continua = std::string(tecla) == "s";
        if (continua) {
            ASSERT_TRUE(pty.espera("Simulacao #2"));
            ASSERT_TRUE(pty.espera("Fila: "));
            pty.envia("\x04");
        }
        EXPECT_EQ(pty.termina(), continua ? 1 : 0) << "key " << tecla;
        EXPECT_TRUE(pty.tela().ends_with(restauro));
        EXPECT_TRUE(teste::mesmo_modo(pty.modo(), pty.modo_inicial()));
    }
}

} // namespace
