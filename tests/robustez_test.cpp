// What users do to the four programs: streams closed or failing, a byte-order
// mark, huge lines, signals, a dumb terminal, Ctrl-Z under a job-control
// shell. One table of the programs, so each case runs for all four.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include "processo.h"

namespace {

using teste::conta;
using teste::Passo;
using teste::restauro;

struct Programa {
    const char* nome;
    const char* caminho;
    const char* relatorio;
    std::string entrada;         // one run through pipes, then "n"
    std::string primeiro_prompt; // the text of the first entry's prompt
    std::vector<Passo> execucao; // one run on a terminal, up to the continue question
    std::string pergunta;        // the end of the continue question on a terminal
    std::string segunda;         // the first prompt, as the second run shows it
    std::string segunda_entrada; // entries of a second run whose first value is 5
    std::string eco_segunda;     // the report's echo of that 5
    // The three entries in the order asked: the words of each prompt, and
    // each type ('s' a 16-bit count, 'f' a float, 'd' a double).
    std::vector<std::string> rotulos;
    std::string tipos;
};

const std::vector<Programa>& programas() {
    static const std::vector<Programa> lista = {
        {"finqueue",
         FINQUEUE,
         "fila1.out",
         "1\n2\n3\nn\n",
         "\n\nTaxa de Chegada Media no Sistema de Fila: ",
         {{"Fila: ", "1\n"}, {"Servidor: ", "2\n"}, {"Sistema: ", "3\n"}},
         "(S)im         (N)ao",
         "Fila: ",
         "5\n2\n3\n",
         "Simulacao 2\n\nTaxa de Chegada Media no Sistema de Fila: 5.000000",
         {"Taxa de Chegada Media no Sistema de Fila", "Taxa Media de Servico por Servidor",
          "Capacidade Maxima do Sistema"},
         "ffs"},
        {"tracequeue",
         TRACEQUEUE,
         "fila_saida.out",
         "6\n0.5\n1\n\nn\n",
         "\nNumero Total de Chegadas para a Simulacao: ",
         {{"Simulacao: ", "6\n"},
          {"Chegadas: ", "0.5\n"},
          {"Servico: ", "1\n"},
          {"Cliente 6 ocupara o servidor por 1.290 tempo\r\n", " ", true}},
         "(n) Nao",
         "Simulacao: ",
         "5\n0.5\n1\n",
         "Simulacao #2\n\nNumero Total de Chegadas para a Simulacao: 5\n",
         {"Numero Total de Chegadas para a Simulacao",
          "Parametro da Distribuicao Exponencial\nRelativa ao Tempo entre Chegadas",
          "Parametro da Distribuicao Exponencial\nRelativa a Duracao do Servico"},
         "sdd"},
        {"multiqueue",
         MULTIQUEUE,
         "fila.out",
         "3\n2\n2\nn\n",
         "\n\n\tTaxa de Chegada Media:  ",
         {{"Media:  ", "3\n"}, {"Servico:  ", "2\n"}, {"Servidores:  ", "2\n"}},
         "(S)        (N)\r\n",
         "Media:  ",
         "5\n2\n3\n",
         "Simulacao 2\n\n\tTaxa de Chegada Media: 5.000000",
         {"Taxa de Chegada Media", "Taxa de Servico", "Numero de Servidores"},
         "ffs"},
        {"lossqueue",
         LOSSQUEUE,
         "fila2.out",
         "2\n1\n3\nn\n",
         "\n\nTaxa de Chegada Media no Sistema de Fila: ",
         {{"Fila: ", "2\n"}, {"Servidor: ", "1\n"}, {"Sistema: ", "3\n"}},
         "(S)im         (N)ao",
         "Fila: ",
         "5\n1\n3\n",
         "Simulacao #2\n\nTaxa de Chegada Media no Sistema de Fila: 5.000000",
         {"Taxa de Chegada Media no Sistema de Fila", "Taxa Media de Servico por Servidor",
          "Numero de Servidores e Capacidade do Sistema"},
         "dds"},
    };
    return lista;
}

// The report and screen of a plain run through pipes.
teste::Execucao referencia(const Programa& p, std::string& relatorio) {
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(p.caminho, p.entrada, dir.caminho());
    relatorio = dir.le(p.relatorio);
    return r;
}

// The steps of one run, then the wait at the continue question.
std::vector<Passo> ate_a_pergunta(const Programa& p) {
    return p.execucao;
}

bool chega_a_pergunta(teste::SessaoPty& pty, const Programa& p) {
    return teste::conversa(pty, ate_a_pergunta(p)) && pty.espera(p.pergunta) && pty.espera_tecla();
}

// The lines of a text, each with its line end.
std::vector<std::string> linhas_de(const std::string& texto) {
    std::vector<std::string> linhas;
    for (size_t inicio = 0; inicio < texto.size();) {
        const size_t fim = texto.find('\n', inicio);
        const size_t proximo = fim == std::string::npos ? texto.size() : fim + 1;
        linhas.push_back(texto.substr(inicio, proximo - inicio));
        inicio = proximo;
    }
    return linhas;
}

// The three entries of the plain piped run, and what follows them: "n\n",
// in tracequeue "\nn\n" (a line for the key after the trace first).
std::string entradas_de(const Programa& p) {
    const auto linhas = linhas_de(p.entrada);
    return linhas[0] + linhas[1] + linhas[2];
}

std::string resto_de(const Programa& p) {
    return p.entrada.substr(entradas_de(p).size());
}

// The plain run, "s", then a second run with these entries.
std::string duas_corridas(const Programa& p, const std::string& segunda) {
    const std::string resto = resto_de(p);
    return entradas_de(p) + resto.substr(0, resto.size() - 2) + "s\n" + segunda + resto;
}

// A prompt's words on one line, as a message names them.
std::string numa_linha(std::string rotulo) {
    std::replace(rotulo.begin(), rotulo.end(), '\n', ' ');
    return rotulo;
}

// The programs take no arguments. --help and --version answer on standard
// output; any other argument is refused with a usage line. None of them
// touches the report or the terminal.
TEST(Robustez, ArgumentsAreAnsweredBeforeAnythingIsOpened) {
    const struct {
        std::vector<std::string> argumentos;
        int status;
        std::string recusado; // the argument the usage line names
    } casos[] = {
        {{"--help"}, 0, ""},
        {{"--version"}, 0, ""},
        {{"-h"}, 2, "-h"},
        {{"fila1.out"}, 2, "fila1.out"},
        {{""}, 2, ""},
        {{"--help", "x"}, 2, "x"},
        {{"--version", "--help"}, 2, "--help"},
        {{"--versao"}, 2, "--versao"},
    };
    for (const auto& p : programas()) {
        for (const auto& caso : casos) {
            std::vector<std::string> comando = {p.caminho};
            comando.insert(comando.end(), caso.argumentos.begin(), caso.argumentos.end());
            SCOPED_TRACE(std::string(p.nome) + " " + caso.argumentos[0]);
            teste::DiretorioTemporario dir;
            {
                std::ofstream anterior(dir.arquivo(p.relatorio));
                anterior << "a run of before";
            }
            const auto r = teste::roda_com_pipes(comando, p.entrada, dir.caminho());
            EXPECT_EQ(r.status, caso.status);
            EXPECT_EQ(dir.le(p.relatorio), "a run of before");
            const std::string nome = p.nome;
            if (caso.status == 2) {
                EXPECT_EQ(r.tela, "");
                EXPECT_EQ(r.erro, nome + ": argumento nao aceito: \"" + caso.recusado +
                                      "\"\nuso: " + nome + " [--help | --version]\n");
            } else if (caso.argumentos[0] == "--version") {
                EXPECT_EQ(r.erro, "");
                EXPECT_EQ(r.tela, nome + " (filas) " FILAS_VERSAO "\n");
            } else {
                EXPECT_EQ(r.erro, "");
                EXPECT_TRUE(r.tela.starts_with("uso: " + nome + " [--help | --version]\n\n"))
                    << r.tela;
                EXPECT_NE(r.tela.find("\n" + std::string(p.relatorio) + ", no diretorio atual"),
                          std::string::npos)
                    << r.tela;
                EXPECT_NE(r.tela.find("nao recebe argumentos"), std::string::npos) << r.tela;
                EXPECT_TRUE(r.tela.ends_with("\nManual: man " + nome + "\n")) << r.tela;
            }
        }
        // On a terminal: no control sequence, the terminal's mode untouched,
        // and no report where there was none.
        teste::DiretorioTemporario dir;
        teste::SessaoPty pty(std::vector<std::string>{p.caminho, "--help"}, dir.caminho());
        EXPECT_EQ(pty.termina(), 0) << p.nome;
        EXPECT_EQ(pty.tela().find('\x1b'), std::string::npos) << p.nome;
        EXPECT_NE(pty.tela().find("Manual: man"), std::string::npos) << p.nome;
        EXPECT_TRUE(teste::mesmo_modo(pty.modo(), pty.modo_inicial())) << p.nome;
        EXPECT_NE(access(dir.arquivo(p.relatorio).c_str(), F_OK), 0) << p.nome;
    }
}

// An answer to --help or --version that cannot be written is a failure:
// its message and status 1, as for any screen write.
TEST(Robustez, AnAnswerToAnArgumentThatCannotBeWrittenIsAFailure) {
    for (const auto& p : programas()) {
        for (const char* argumento : {"--help", "--version"}) {
            SCOPED_TRACE(std::string(p.nome) + " " + argumento);
            teste::DiretorioTemporario dir;
            teste::Opcoes opcoes;
            opcoes.saida = "/dev/full";
            const auto r = teste::roda_com_pipes(std::vector<std::string>{p.caminho, argumento}, "",
                                                 dir.caminho(), opcoes);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.erro, std::string(p.nome) +
                                  ": erro ao escrever na tela: No space left on device\n");
            EXPECT_NE(access(dir.arquivo(p.relatorio).c_str(), F_OK), 0);
        }
    }
}

// A report that a running start of the program holds is neither emptied nor
// written by a second start in the same directory, which says so and ends;
// once the first has ended, a new start takes the report as usual.
TEST(Robustez, AReportInUseIsLeftToTheProgramThatHoldsIt) {
    for (const auto& p : programas()) {
        std::string esperado;
        referencia(p, esperado);
        teste::DiretorioTemporario dir;
        const std::string em_uso =
            std::string(p.nome) + ": " + p.relatorio + " em uso por outro programa\n";
        const auto segundo = [&] {
            const auto r = teste::roda_com_pipes(p.caminho, p.entrada, dir.caminho());
            EXPECT_EQ(r.status, 1) << p.nome;
            EXPECT_EQ(r.erro, em_uso);
            EXPECT_EQ(r.tela, "") << p.nome;
        };
        {
            teste::SessaoPty primeiro(p.caminho, dir.caminho());
            ASSERT_TRUE(teste::conversa(primeiro, {p.execucao[0]})) << p.nome;
            ASSERT_TRUE(primeiro.espera(p.execucao[1].espera)) << p.nome;
            segundo(); // while the first waits for an entry
            primeiro.envia(p.execucao[1].envia);
            std::vector<Passo> resto(p.execucao.begin() + 2, p.execucao.end());
            ASSERT_TRUE(teste::conversa(primeiro, resto)) << p.nome << ": " << primeiro.tela();
            ASSERT_TRUE(primeiro.espera(p.pergunta) && primeiro.espera_tecla()) << p.nome;
            segundo(); // and at the continue question
            primeiro.envia("n");
            EXPECT_EQ(primeiro.termina(), 0) << p.nome;
        }
        EXPECT_EQ(dir.le(p.relatorio), esperado) << p.nome;
        const auto r =
            teste::roda_com_pipes(p.caminho, p.segunda_entrada + resto_de(p), dir.caminho());
        EXPECT_EQ(r.status, 0) << p.nome;
        EXPECT_EQ(r.erro, "") << p.nome;
        EXPECT_NE(dir.le(p.relatorio), esperado) << p.nome;
    }
}

// A device in the report's place (/dev/null, /dev/full) is one file for
// every program on the machine: it is not held, so two starts in two
// directories, each with its report on /dev/null, both run.
TEST(Robustez, AReportOnADeviceIsNotHeld) {
    for (const auto& p : programas()) {
        teste::DiretorioTemporario a, b;
        ASSERT_EQ(symlink("/dev/null", a.arquivo(p.relatorio).c_str()), 0);
        ASSERT_EQ(symlink("/dev/null", b.arquivo(p.relatorio).c_str()), 0);
        teste::SessaoPty primeiro(p.caminho, a.caminho());
        ASSERT_TRUE(teste::conversa(primeiro, {p.execucao[0]})) << p.nome;
        ASSERT_TRUE(primeiro.espera(p.execucao[1].espera)) << p.nome;
        // While the first waits for an entry.
        const auto r = teste::roda_com_pipes(p.caminho, p.entrada, b.caminho());
        EXPECT_EQ(r.status, 0) << p.nome;
        EXPECT_EQ(r.erro, "") << p.nome;
        primeiro.envia(p.execucao[1].envia);
        std::vector<Passo> resto(p.execucao.begin() + 2, p.execucao.end());
        ASSERT_TRUE(teste::conversa(primeiro, resto)) << p.nome << ": " << primeiro.tela();
        ASSERT_TRUE(primeiro.espera(p.pergunta) && primeiro.espera_tecla()) << p.nome;
        primeiro.envia("n");
        EXPECT_EQ(primeiro.termina(), 0) << p.nome;
    }
}

TEST(Robustez, AFailingReportSaysWhyAndEndsAtOnce) {
    for (const auto& p : programas()) {
        teste::DiretorioTemporario dir;
        ASSERT_EQ(symlink("/dev/full", dir.arquivo(p.relatorio).c_str()), 0);
        const auto r = teste::roda_com_pipes(p.caminho, p.entrada, dir.caminho());
        EXPECT_EQ(r.status, 255) << p.nome;
        EXPECT_EQ(r.erro, std::string(p.nome) + ": erro ao gravar " + p.relatorio +
                              ": No space left on device\n");
        // The first flush, before the first entry is read, finds the failure.
        EXPECT_TRUE(r.tela.ends_with(p.primeiro_prompt)) << p.nome << ": " << r.tela;
        EXPECT_EQ(conta(r.tela, p.primeiro_prompt), 1u) << p.nome;
        // With both streams in one (2>&1) the message comes after the
        // screen text, last.
        teste::DiretorioTemporario junto;
        ASSERT_EQ(symlink("/dev/full", junto.arquivo(p.relatorio).c_str()), 0);
        teste::Opcoes opcoes;
        opcoes.erro_na_tela = true;
        const auto j = teste::roda_com_pipes(p.caminho, p.entrada, junto.caminho(), opcoes);
        EXPECT_EQ(j.tela, r.tela + r.erro) << p.nome;
    }
}

// A program started with a system call that fails as on a rarer system
// (tests/falhas.cpp, preloaded): the definition chooses which.
bool com_falha(teste::Opcoes& opcoes, const std::string& definicao) {
#ifdef FALHAS
    opcoes.ambiente = {"LD_PRELOAD=" FALHAS, definicao};
    return true;
#else
    (void)opcoes;
    (void)definicao;
    return false;
#endif
}

// A report whose close fails (a network file system writes at the close):
// its message and status 255, after a whole run and when the input ends at
// a prompt alike; the report keeps what was written.
TEST(Robustez, AReportWhoseCloseFailsSaysWhy) {
    for (const auto& p : programas()) {
        std::string esperado;
        referencia(p, esperado);
        const std::string falha =
            std::string(p.nome) + ": erro ao gravar " + p.relatorio + ": No space left on device\n";
        for (bool inteira : {true, false}) {
            SCOPED_TRACE(std::string(p.nome) + (inteira ? ", a whole run" : ", input ended"));
            teste::DiretorioTemporario dir;
            teste::Opcoes opcoes;
            if (!com_falha(opcoes, std::string("FILAS_FALHA_FECHA=") + p.relatorio)) {
                GTEST_SKIP() << "no library can be preloaded here";
            }
            const std::string entrada = inteira ? p.entrada : linhas_de(p.entrada)[0];
            const auto r = teste::roda_com_pipes(p.caminho, entrada, dir.caminho(), opcoes);
            EXPECT_EQ(r.status, 255);
            if (inteira) {
                EXPECT_EQ(r.erro, falha);
                EXPECT_EQ(dir.le(p.relatorio), esperado);
            } else {
                EXPECT_TRUE(r.erro.ends_with("\"\n" + falha)) << r.erro;
                EXPECT_EQ(conta(r.erro, falha), 1u) << r.erro;
                EXPECT_TRUE(esperado.starts_with(dir.le(p.relatorio)));
            }
        }
    }
}

// On a file system without locks (fcntl's lock fails with ENOLCK) the report
// is written unlocked, as usual.
TEST(Robustez, AReportOnAFileSystemWithoutLocksIsWrittenAsUsual) {
    for (const auto& p : programas()) {
        std::string esperado;
        const auto comum = referencia(p, esperado);
        teste::DiretorioTemporario dir;
        teste::Opcoes opcoes;
        if (!com_falha(opcoes, "FILAS_FALHA_TRAVA=1")) {
            GTEST_SKIP() << "no library can be preloaded here";
        }
        const auto r = teste::roda_com_pipes(p.caminho, p.entrada, dir.caminho(), opcoes);
        EXPECT_EQ(r.status, 0) << p.nome;
        EXPECT_EQ(r.erro, "") << p.nome;
        EXPECT_EQ(r.tela, comum.tela) << p.nome;
        EXPECT_EQ(dir.le(p.relatorio), esperado) << p.nome;
    }
}

// A text as a terminal shows it: every line break as CR LF.
std::string com_cr(const std::string& texto) {
    std::string tela;
    for (char ch : texto) {
        tela += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    }
    return tela;
}

TEST(Robustez, AFailingReportOnATerminalEndsBeforeTheFirstEntry) {
    for (const auto& p : programas()) {
        teste::DiretorioTemporario dir;
        ASSERT_EQ(symlink("/dev/full", dir.arquivo(p.relatorio).c_str()), 0);
        teste::SessaoPty pty(p.caminho, dir.caminho());
        EXPECT_EQ(pty.termina(), 255) << p.nome;
        // The prompt already written, the terminal given back, then the
        // message on a line of its own, and nothing after it.
        EXPECT_TRUE(pty.tela().ends_with(com_cr(p.primeiro_prompt) + restauro + p.nome +
                                         ": erro ao gravar " + p.relatorio +
                                         ": No space left on device\r\n"))
            << p.nome << ": " << pty.tela();
        EXPECT_TRUE(teste::mesmo_modo(pty.modo(), pty.modo_inicial())) << p.nome;
    }
}

TEST(Robustez, ClosedStandardOutputLeavesTheReportAsUsual) {
    for (const auto& p : programas()) {
        std::string esperado;
        ASSERT_EQ(referencia(p, esperado).status, 0);
        teste::DiretorioTemporario dir;
        teste::Opcoes opcoes;
        opcoes.sem_saida = true;
        const auto r = teste::roda_com_pipes(p.caminho, p.entrada, dir.caminho(), opcoes);
        EXPECT_EQ(r.status, 0) << p.nome;
        EXPECT_EQ(r.erro, "") << p.nome;
        EXPECT_EQ(dir.le(p.relatorio), esperado) << p.nome;
    }
}

TEST(Robustez, AClosedScreenPipeEndsQuietlyAndKeepsTheReport) {
    for (const auto& p : programas()) {
        std::string completo;
        referencia(p, completo);
        teste::DiretorioTemporario dir;
        teste::Opcoes opcoes;
        opcoes.le_ate = 0; // the reader is gone before the first screen write
        const auto r = teste::roda_com_pipes(p.caminho, p.entrada, dir.caminho(), opcoes);
        EXPECT_EQ(r.sinal, 0) << p.nome;
        EXPECT_EQ(r.status, 1) << p.nome;
        EXPECT_EQ(r.erro, "") << p.nome;
        // What was written before the failure is in the report.
        const std::string relatorio = dir.le(p.relatorio);
        EXPECT_FALSE(relatorio.empty()) << p.nome;
        EXPECT_TRUE(completo.starts_with(relatorio)) << p.nome << ": " << relatorio;
    }
}

TEST(Robustez, AScreenPipeClosedDuringALongTraceKeepsTheReportWritten) {
    const std::string entrada = "32767\n0.9\n1\n\nn\n";
    std::string completo;
    {
        teste::DiretorioTemporario dir;
        ASSERT_EQ(teste::roda_com_pipes(TRACEQUEUE, entrada, dir.caminho()).status, 0);
        completo = dir.le("fila_saida.out");
    }
    for (long long bytes : {10LL, 100000LL, 1000000LL}) {
        teste::DiretorioTemporario dir;
        teste::Opcoes opcoes;
        opcoes.le_ate = bytes; // as "| head -c N"
        const auto r = teste::roda_com_pipes(TRACEQUEUE, entrada, dir.caminho(), opcoes);
        EXPECT_EQ(r.sinal, 0) << bytes;
        EXPECT_EQ(r.status, 1) << bytes;
        EXPECT_EQ(r.erro, "") << bytes;
        const std::string relatorio = dir.le("fila_saida.out");
        EXPECT_TRUE(completo.starts_with(relatorio)) << bytes;
        // The report has at least what the screen showed before it closed.
        EXPECT_GE(relatorio.size() + 1000, static_cast<size_t>(bytes)) << bytes;
    }
}

TEST(Robustez, AScreenWriteErrorIsNamed) {
    for (const auto& p : programas()) {
        std::string completo;
        referencia(p, completo);
        teste::DiretorioTemporario dir;
        teste::Opcoes opcoes;
        opcoes.saida = "/dev/full";
        const auto r = teste::roda_com_pipes(p.caminho, p.entrada, dir.caminho(), opcoes);
        EXPECT_EQ(r.status, 1) << p.nome;
        EXPECT_EQ(r.erro,
                  std::string(p.nome) + ": erro ao escrever na tela: No space left on device\n");
        EXPECT_TRUE(completo.starts_with(dir.le(p.relatorio))) << p.nome;
    }
}

TEST(Robustez, AByteOrderMarkAtTheStartIsSkipped) {
    for (const auto& p : programas()) {
        std::string esperado;
        const auto sem_marca = referencia(p, esperado);
        teste::DiretorioTemporario dir;
        const auto r = teste::roda_com_pipes(p.caminho, "\xEF\xBB\xBF" + p.entrada, dir.caminho());
        EXPECT_EQ(r.status, 0) << p.nome;
        EXPECT_EQ(dir.le(p.relatorio), esperado) << p.nome;
        EXPECT_EQ(r.tela, sem_marca.tela) << p.nome;
    }
}

// Two equal bytes at the start (FF FF, FE FE) are no UTF-16 mark: a line of
// input with no number, after which the entry is asked again and the run
// goes on as usual.
TEST(Robustez, TwoEqualBytesAtTheStartAreALineOfInput) {
    for (const auto& p : programas()) {
        std::string esperado;
        const auto sem_linha = referencia(p, esperado);
        for (const std::string inicio : {"\xFF\xFF\n", "\xFE\xFE\n"}) {
            SCOPED_TRACE(std::string(p.nome) + (inicio[0] == '\xFF' ? " FF FF" : " FE FE"));
            teste::DiretorioTemporario dir;
            const auto r = teste::roda_com_pipes(p.caminho, inicio + p.entrada, dir.caminho());
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.erro, "");
            EXPECT_EQ(dir.le(p.relatorio), esperado);
            EXPECT_EQ(conta(r.tela, p.primeiro_prompt),
                      conta(sem_linha.tela, p.primeiro_prompt) + 1);
        }
    }
}

// The text in UTF-16, with its byte-order mark (ASCII only).
std::string em_utf16(const std::string& texto, bool little_endian) {
    std::string saida = little_endian ? "\xFF\xFE" : "\xFE\xFF";
    for (char ch : texto) {
        saida += little_endian ? std::string{ch, '\0'} : std::string{'\0', ch};
    }
    return saida;
}

// What Notepad's "Unicode" and PowerShell's ">" save: the same runs, the same
// report and screen as the text in UTF-8, with either line end.
TEST(Robustez, UTF16InputReadsAsItsText) {
    for (const auto& p : programas()) {
        std::string esperado;
        const auto utf8 = referencia(p, esperado);
        std::string crlf;
        for (char ch : p.entrada) {
            crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        }
        for (bool le : {true, false}) {
            for (const auto& texto : {p.entrada, crlf}) {
                teste::DiretorioTemporario dir;
                const auto r = teste::roda_com_pipes(p.caminho, em_utf16(texto, le), dir.caminho());
                SCOPED_TRACE(std::string(p.nome) + (le ? " LE" : " BE") +
                             (texto == crlf ? " CR LF" : " LF"));
                EXPECT_EQ(r.status, 0);
                EXPECT_EQ(r.erro, "");
                EXPECT_EQ(dir.le(p.relatorio), esperado);
                EXPECT_EQ(r.tela, utf8.tela);
            }
        }
    }
}

TEST(Robustez, AHugeLineIsOneEntryAndCostsNoMemory) {
    // 32 MiB without a line break; 1 MiB under valgrind, whose run checks
    // the memory accesses (the memory bound is measured natively).
    const size_t tamanho = std::getenv("FILAS_VALGRIND") != nullptr ? 1 << 20 : 32 << 20;
    const std::string enorme(tamanho, '\0');
    for (const auto& p : programas()) {
        std::string esperado;
        const auto comum = referencia(p, esperado);
        teste::DiretorioTemporario dir;
        const auto r = teste::roda_com_pipes(p.caminho, enorme + "\n" + p.entrada, dir.caminho());
        EXPECT_EQ(r.status, 0) << p.nome;
        // The line is no number: the first prompt comes once more, and the
        // report is that of the plain run.
        EXPECT_EQ(conta(r.tela, p.primeiro_prompt), conta(comum.tela, p.primeiro_prompt) + 1)
            << p.nome;
        EXPECT_EQ(dir.le(p.relatorio), esperado) << p.nome;
        EXPECT_LT(r.pico_kib, comum.pico_kib + 8 * 1024) << p.nome;
    }
}

// A number beyond its entry's type is no value for it: the entry is asked
// again, in every run, also where a line with no number keeps the value of
// the run before. The report is that of the same runs without it.
TEST(Robustez, ANumberBeyondItsTypeIsAskedAgainInEveryRun) {
    const std::map<char, std::vector<std::string>> fora = {
        {'s', {"99999", "-40000"}}, {'f', {"1e39", "-1e39"}}, {'d', {"1e309", "-2e308"}}};
    for (const auto& p : programas()) {
        teste::DiretorioTemporario base;
        const auto comum =
            teste::roda_com_pipes(p.caminho, duas_corridas(p, p.segunda_entrada), base.caminho());
        ASSERT_EQ(comum.status, 0) << p.nome;
        const std::string esperado = base.le(p.relatorio);
        const auto segunda = linhas_de(p.segunda_entrada);
        for (size_t i = 0; i < 3; ++i) {
            const std::string prompt = p.rotulos[i] + ": ";
            for (const auto& numero : fora.at(p.tipos[i])) {
                std::string com;
                for (size_t j = 0; j < 3; ++j) {
                    com += (j == i ? numero + "\n" : "") + segunda[j];
                }
                teste::DiretorioTemporario dir;
                const auto r =
                    teste::roda_com_pipes(p.caminho, duas_corridas(p, com), dir.caminho());
                SCOPED_TRACE(std::string(p.nome) + ", run 2, " + numero + " for " + prompt);
                EXPECT_EQ(r.status, 0);
                EXPECT_EQ(r.erro, "");
                EXPECT_EQ(dir.le(p.relatorio), esperado);
                EXPECT_EQ(conta(r.tela, prompt), conta(comum.tela, prompt) + 1);
            }
        }
    }
}

// Piped input that ends at a number prompt says so, naming the entry, in the
// first run and in a later one; the report keeps what was written to it.
TEST(Robustez, PipedInputEndingAtAPromptNamesTheEntry) {
    for (const auto& p : programas()) {
        const auto linhas = linhas_de(entradas_de(p));
        std::string entrada;
        for (size_t i = 0; i < 3; ++i) {
            teste::DiretorioTemporario dir;
            const auto r = teste::roda_com_pipes(p.caminho, entrada, dir.caminho());
            EXPECT_EQ(r.status, 1) << p.nome << " " << i;
            EXPECT_EQ(r.erro, std::string(p.nome) + ": a entrada terminou antes do valor de \"" +
                                  numa_linha(p.rotulos[i]) + "\"\n");
            EXPECT_FALSE(dir.le(p.relatorio).empty() && i > 0) << p.nome;
            entrada += linhas[i];
        }
        std::string esperado;
        referencia(p, esperado);
        teste::DiretorioTemporario dir;
        const std::string resto = resto_de(p);
        const auto r = teste::roda_com_pipes(
            p.caminho, entrada + resto.substr(0, resto.size() - 2) + "s\n", dir.caminho());
        EXPECT_EQ(r.status, 1) << p.nome;
        EXPECT_EQ(r.erro, std::string(p.nome) + ": a entrada terminou antes do valor de \"" +
                              numa_linha(p.rotulos[0]) + "\"\n");
        EXPECT_TRUE(dir.le(p.relatorio).starts_with(esperado)) << p.nome;
    }
}

// Input that cannot be read (a directory) is named as such.
TEST(Robustez, UnreadableInputIsNamed) {
    for (const auto& p : programas()) {
        teste::DiretorioTemporario dir;
        const auto r =
            teste::roda_com_pipes({"sh", "-c", "exec \"$0\" < .", p.caminho}, "", dir.caminho());
        EXPECT_EQ(r.status, 1) << p.nome;
        EXPECT_EQ(r.erro, std::string(p.nome) + ": erro ao ler a entrada: Is a directory\n");
    }
}

// Ctrl-D typed at a number prompt ends the program without a word.
TEST(Robustez, EndOfTypedInputAtAPromptIsQuiet) {
    for (const auto& p : programas()) {
        teste::DiretorioTemporario dir;
        teste::SessaoPty pty(p.caminho, dir.caminho());
        ASSERT_TRUE(teste::conversa(pty, {p.execucao[0]})) << p.nome << ": " << pty.tela();
        ASSERT_TRUE(pty.espera(p.execucao[1].espera)) << p.nome;
        pty.envia("\x04");
        EXPECT_EQ(pty.termina(), 1) << p.nome;
        EXPECT_EQ(pty.tela().find(p.nome + std::string(":")), std::string::npos)
            << p.nome << ": " << pty.tela();
        EXPECT_TRUE(teste::mesmo_modo(pty.modo(), pty.modo_inicial())) << p.nome;
    }
}

TEST(Robustez, ASignalAtTheContinueQuestionLeavesTheWholeReport) {
    for (const auto& p : programas()) {
        std::string esperado;
        referencia(p, esperado);
        teste::DiretorioTemporario dir;
        teste::SessaoPty pty(p.caminho, dir.caminho());
        ASSERT_TRUE(chega_a_pergunta(pty, p)) << p.nome << ": " << pty.tela();
        pty.sinal(SIGTERM);
        EXPECT_EQ(pty.termina(), -1) << p.nome;
        EXPECT_EQ(pty.sinal_final(), SIGTERM) << p.nome;
        EXPECT_EQ(dir.le(p.relatorio), esperado) << p.nome;
        EXPECT_TRUE(pty.tela().ends_with(p.pergunta + restauro)) << p.nome;
        EXPECT_TRUE(teste::mesmo_modo(pty.modo(), pty.modo_inicial())) << p.nome;
    }
}

TEST(Robustez, InputTypedWithTheContinueKeyIsDropped) {
    for (const auto& p : programas()) {
        if (std::string(p.nome) == "tracequeue") {
            continue; // its continue question drops nothing
        }
        teste::DiretorioTemporario dir;
        teste::SessaoPty pty(p.caminho, dir.caminho());
        ASSERT_TRUE(chega_a_pergunta(pty, p)) << p.nome << ": " << pty.tela();
        pty.envia("s1\n"); // one write: the key and a line typed ahead
        // The second run still asks for its first entry.
        ASSERT_TRUE(pty.espera(p.segunda)) << p.nome;
        pty.envia(p.segunda_entrada);
        ASSERT_TRUE(pty.espera(p.pergunta)) << p.nome << ": " << pty.tela();
        ASSERT_TRUE(pty.espera_tecla());
        pty.envia("n");
        EXPECT_EQ(pty.termina(), 0) << p.nome;
        EXPECT_NE(dir.le(p.relatorio).find(p.eco_segunda), std::string::npos)
            << p.nome << ": " << dir.le(p.relatorio);
    }
}

TEST(Robustez, SignalsIgnoredAtTheStartStayIgnored) {
    for (const auto& p : programas()) {
        teste::DiretorioTemporario dir;
        teste::Opcoes opcoes;
        opcoes.ignorados = {SIGINT, SIGQUIT, SIGTERM};
        teste::SessaoPty pty(p.caminho, dir.caminho(), opcoes);
        ASSERT_TRUE(chega_a_pergunta(pty, p)) << p.nome;
        pty.sinal(SIGINT);
        pty.sinal(SIGQUIT);
        pty.sinal(SIGTERM);
        pty.envia("\x03\x1c"); // Ctrl-C and Ctrl-\ at the key wait
        EXPECT_FALSE(pty.espera(restauro, 200)) << p.nome;
        ASSERT_TRUE(pty.espera_tecla());
        pty.envia("n");
        EXPECT_EQ(pty.termina(), 0) << p.nome;
    }
}

TEST(Robustez, QuitKeyRestoresTheTerminalLikeInterrupt) {
    for (const auto& p : programas()) {
        teste::DiretorioTemporario dir;
        teste::SessaoPty pty(p.caminho, dir.caminho());
        ASSERT_TRUE(chega_a_pergunta(pty, p)) << p.nome;
        pty.envia("\x1c"); // Ctrl-\ .
        EXPECT_EQ(pty.termina(), -1) << p.nome;
        EXPECT_EQ(pty.sinal_final(), SIGQUIT) << p.nome;
        EXPECT_TRUE(pty.tela().ends_with(restauro)) << p.nome;
        EXPECT_TRUE(teste::mesmo_modo(pty.modo(), pty.modo_inicial())) << p.nome;
    }
}

TEST(Robustez, ADumbTerminalGetsNoControlSequenceButSingleKeys) {
    for (const auto& p : programas()) {
        teste::DiretorioTemporario dir;
        teste::Opcoes opcoes;
        opcoes.ambiente = {"TERM=dumb"};
        teste::SessaoPty pty(p.caminho, dir.caminho(), opcoes);
        ASSERT_TRUE(chega_a_pergunta(pty, p)) << p.nome << ": " << pty.tela();
        pty.envia("n"); // one key, no Enter
        EXPECT_EQ(pty.termina(), 0) << p.nome;
        EXPECT_EQ(pty.tela().find('\x1b'), std::string::npos) << p.nome;
        // The shell's prompt starts on a fresh line.
        EXPECT_TRUE(pty.tela().ends_with(p.pergunta + "\r\n")) << p.nome;
        EXPECT_TRUE(teste::mesmo_modo(pty.modo(), pty.modo_inicial())) << p.nome;
    }
}

// A job-control shell on the terminal; the program is started from it. Its
// messages are in English whatever the caller's locale (bash's are
// translated).
struct Shell {
    explicit Shell(std::vector<std::string> comando = {"dash", "-i"})
        : pty(comando, dir.caminho(), opcoes) {}

    teste::DiretorioTemporario dir;
    teste::Opcoes opcoes{
        {"PS1=$ ", "ENV=", "TERM=xterm", "INPUTRC=/dev/null", "LC_ALL=C"}, {}, false, "", -1};
    teste::SessaoPty pty;
    termios modo_do_shell{};

    bool inicia(const char* programa) {
        if (!pty.espera("$ ")) {
            return false;
        }
        modo_do_shell = pty.modo();
        pty.envia(std::string(programa) + "\n");
        return true;
    }
    // Ctrl-Z: the program stops and the shell has a sane terminal.
    bool para() {
        pty.envia("\x1a");
        return pty.espera("Stopped") && pty.espera("$ ");
    }
};

TEST(Robustez, CtrlZAndFgAtEachKindOfWait) {
    for (const auto& p : programas()) {
        Shell shell;
        ASSERT_TRUE(shell.inicia(p.caminho)) << p.nome;
        auto& pty = shell.pty;
        std::vector<Passo> passos = ate_a_pergunta(p);

        // Stopped at the first number prompt, then continued.
        ASSERT_TRUE(pty.espera(passos[0].espera)) << p.nome;
        ASSERT_TRUE(shell.para()) << p.nome << ": " << pty.tela();
        EXPECT_TRUE(teste::mesmo_modo(pty.modo(), shell.modo_do_shell)) << p.nome;
        EXPECT_NE(pty.tela().rfind("\x1b[0m\x1b[?25h"), std::string::npos) << p.nome;
        pty.envia("fg\n");
        ASSERT_TRUE(pty.espera(p.caminho)) << p.nome; // the shell names the job it continues
        pty.envia(passos[0].envia);
        passos.erase(passos.begin());
        ASSERT_TRUE(teste::conversa(pty, passos)) << p.nome << ": " << pty.tela();

        // Stopped at the continue question: the key mode and the screen
        // state come back with fg, and one key answers without Enter.
        ASSERT_TRUE(pty.espera(p.pergunta)) << p.nome;
        ASSERT_TRUE(pty.espera_tecla());
        ASSERT_TRUE(shell.para()) << p.nome << ": " << pty.tela();
        EXPECT_TRUE(teste::mesmo_modo(pty.modo(), shell.modo_do_shell)) << p.nome;
        const size_t parada = pty.tela().size();
        pty.envia("fg\n");
        ASSERT_TRUE(pty.espera_tecla()) << p.nome;
        if (std::string(p.nome) == "tracequeue") {
            // White on blue and the hidden cursor, as before the stop.
            ASSERT_TRUE(pty.espera("\x1b[97;44m\x1b[?25l")) << pty.tela().substr(parada);
        } else if (std::string(p.nome) != "lossqueue") {
            ASSERT_TRUE(pty.espera("\x1b[?25l")) << pty.tela().substr(parada);
        }
        pty.envia("s");
        ASSERT_TRUE(pty.espera(p.segunda)) << p.nome << ": " << pty.tela().substr(parada);
        pty.envia("\x04"); // end of input at the first prompt of run 2
        ASSERT_TRUE(pty.espera("$ ")) << p.nome;
        pty.envia("echo fim=$?\n");
        EXPECT_TRUE(pty.espera("fim=1")) << p.nome << ": " << pty.tela().substr(parada);
        EXPECT_TRUE(teste::mesmo_modo(pty.modo(), shell.modo_do_shell)) << p.nome;
        pty.envia("exit\n");
        pty.termina();
    }
}

// What /proc/PID/stat tells of a process: its state, its parent, its process
// group and the terminal's foreground group.
struct Estado {
    char letra = 0; // 0 when the process is gone
    pid_t pai = 0, grupo = 0, frente = 0;
};

Estado estado_de(pid_t pid) {
    std::ifstream arquivo("/proc/" + std::to_string(pid) + "/stat");
    std::string linha;
    std::getline(arquivo, linha);
    Estado e;
    const size_t fim_do_nome = linha.rfind(')');
    if (fim_do_nome == std::string::npos) {
        return e;
    }
    // After the name: state ppid pgrp session tty_nr tpgid.
    std::istringstream campos(linha.substr(fim_do_nome + 1));
    int sessao = 0, tty = 0;
    campos >> e.letra >> e.pai >> e.grupo >> sessao >> tty >> e.frente;
    return campos ? e : Estado{};
}

// The job that the shell started: its one child.
pid_t job_do_shell(pid_t shell, int ms = 10000) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        for (const auto& entrada : std::filesystem::directory_iterator("/proc")) {
            const std::string nome = entrada.path().filename().string();
            if (std::all_of(nome.begin(), nome.end(),
                            [](unsigned char c) { return std::isdigit(c) != 0; }) &&
                estado_de(std::stoi(nome)).pai == shell) {
                return std::stoi(nome);
            }
        }
        usleep(1000);
    } while (std::chrono::steady_clock::now() < limite);
    return -1;
}

bool parado(pid_t, const Estado& e) {
    return e.letra == 'T';
}

// In the foreground group, asleep in a read of the terminal.
bool lendo_na_frente(pid_t pid, const Estado& e) {
    if (e.letra != 'S' || e.grupo != e.frente) {
        return false;
    }
    std::ifstream arquivo("/proc/" + std::to_string(pid) + "/syscall");
    long chamada = -1;
    return (arquivo >> chamada) && chamada == SYS_read;
}

bool espera_estado(pid_t pid, bool (*condicao)(pid_t, const Estado&), int ms = 10000) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        const Estado e = estado_de(pid);
        if (e.letra == 0) {
            return false;
        }
        if (condicao(pid, e)) {
            return true;
        }
        usleep(1000);
    } while (std::chrono::steady_clock::now() < limite);
    return false;
}

// Started in the background: the program must not take the shell's mode of
// that moment (bash's line editor keeps the terminal raw while it waits) for
// the terminal's own, and it gives the terminal back when it stops for input.
void em_segundo_plano(const std::vector<std::string>& comando) {
    for (const auto& p : programas()) {
        Shell shell(comando);
        ASSERT_TRUE(shell.pty.espera("$ ")) << p.nome;
        auto& pty = shell.pty;
        pty.envia(std::string(p.caminho) + " &\n");
        ASSERT_TRUE(pty.espera("$ ")) << p.nome;
        // The program starts, writes its first screen and stops at its first
        // read, while the shell waits for a command.
        const pid_t job = job_do_shell(pty.pid());
        ASSERT_GT(job, 0) << p.nome << ": " << pty.tela();
        ASSERT_TRUE(espera_estado(job, parado)) << p.nome << ": " << pty.tela();
        pty.envia("\n");
        // All that the program wrote before it stopped is on the screen before
        // this prompt.
        ASSERT_TRUE(pty.espera("$ ")) << p.nome;
        const std::string antes = pty.tela();
        if (std::string(p.nome) != "lossqueue") {
            // The hidden cursor was shown again before the shell went on.
            const size_t oculto = antes.rfind("\x1b[?25l");
            ASSERT_NE(oculto, std::string::npos) << p.nome;
            EXPECT_NE(antes.find("\x1b[0m\x1b[?25h", oculto), std::string::npos)
                << p.nome << ": " << antes;
        }
        pty.envia("fg\n");
        ASSERT_TRUE(pty.espera(p.caminho)) << p.nome;
        // The first prompt is on the screen already. Typed lines are echoed
        // and end with Enter, as in any run. The keys go once the program
        // reads again in the foreground: the terminal echoes them as they
        // come, so any earlier and what the program puts back on the screen
        // as it goes on could fall inside the echo.
        ASSERT_TRUE(espera_estado(job, lendo_na_frente)) << p.nome << ": " << pty.tela();
        std::vector<Passo> passos = p.execucao;
        pty.envia(passos[0].envia);
        const std::string eco = passos[0].envia.substr(0, passos[0].envia.size() - 1) + "\r\n";
        ASSERT_TRUE(pty.espera(eco, 2000)) << p.nome << ": " << pty.tela();
        passos.erase(passos.begin());
        ASSERT_TRUE(teste::conversa(pty, passos)) << p.nome << ": " << pty.tela();
        ASSERT_TRUE(pty.espera(p.pergunta)) << p.nome << ": " << pty.tela();
        ASSERT_TRUE(pty.espera_tecla()) << p.nome;
        pty.envia("n");
        ASSERT_TRUE(pty.espera("$ ")) << p.nome;
        pty.envia("echo fim=$?\n");
        EXPECT_TRUE(pty.espera("fim=0")) << p.nome << ": " << pty.tela();
        pty.envia("exit\n");
        pty.termina();
    }
}

TEST(Robustez, StartedInTheBackgroundUnderBash) {
    em_segundo_plano({"bash", "--norc", "--noprofile", "-i"});
}

TEST(Robustez, StartedInTheBackgroundUnderDash) {
    em_segundo_plano({"dash", "-i"});
}

} // namespace
