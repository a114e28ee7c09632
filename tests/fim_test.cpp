// How a program ends in the middle of its work: an end signal during
// tracequeue's long trace, a report that fills up mid-trace, a continuation
// while a screen write is only partly done. The screen and the report must
// agree line for line, and a message must be the last thing on the screen.
#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "processo.h"

namespace {

using teste::conta;
using teste::Passo;
using teste::restauro;

const std::string entrada_longa = "32767\n0.9\n1\n";

// The entries of the longest trace typed on a terminal.
bool inicia_trace(teste::SessaoPty& pty) {
    return teste::conversa(pty, {{"Simulacao: ", "32767\n"},
                                 {"Chegadas: ", "0.9\n"},
                                 {"Servico: ", "1\n"},
                                 {"Cliente 1 chega", ""}});
}

// The screen text as the program wrote it (the terminal's CR LF as LF).
std::string sem_cr(const std::string& texto) {
    std::string unix;
    for (size_t i = 0; i < texto.size(); ++i) {
        if (!(texto[i] == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n')) {
            unix += texto[i];
        }
    }
    return unix;
}

// The trace on the screen: what follows the clear before it, up to the first
// control sequence after it.
std::string trace_da_tela(const std::string& tela) {
    const std::string limpa = "\x1b[2J\x1b[H";
    const size_t inicio = tela.rfind(limpa);
    if (inicio == std::string::npos) {
        return "";
    }
    const std::string resto = sem_cr(tela.substr(inicio + limpa.size()));
    return resto.substr(0, resto.find('\x1b'));
}

// The trace in the report: what follows the service rate's echo.
std::string trace_do_relatorio(const std::string& relatorio) {
    const std::string eco = "Relativa a Duracao do Servico: 1.000000\n\n\n";
    const size_t inicio = relatorio.find(eco);
    return inicio == std::string::npos ? "" : relatorio.substr(inicio + eco.size());
}

// Whether the program waits inside a write to its screen (the terminal is
// not being read, so the write is only partly done).
bool bloqueado_na_escrita(pid_t pid) {
    std::ifstream chamada("/proc/" + std::to_string(pid) + "/syscall");
    long numero = -1;
    return chamada >> numero && numero == SYS_write;
}

bool espera_bloqueio(pid_t pid) {
    for (int i = 0; i < 20000; ++i) {
        if (bloqueado_na_escrita(pid)) {
            return true;
        }
        usleep(500);
    }
    return false;
}

TEST(Fim, AnEndSignalMidTraceLeavesInTheReportEveryLineOfTheScreen) {
    for (int sinal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sinal);
        teste::DiretorioTemporario dir;
        teste::SessaoPty pty(TRACEQUEUE, dir.caminho());
        ASSERT_TRUE(inicia_trace(pty)) << pty.tela();
        ASSERT_TRUE(pty.espera("Cliente 3000 chega"));
        // The program waits in a screen write that is only partly done.
        ASSERT_TRUE(espera_bloqueio(pty.pid()));
        pty.sinal(sinal);
        EXPECT_EQ(pty.termina(), -1);
        EXPECT_EQ(pty.sinal_final(), sinal);
        const std::string tela = trace_da_tela(pty.tela());
        const std::string relatorio = trace_do_relatorio(dir.le("fila_saida.out"));
        // Every line that reached the screen is in the report, no line is
        // cut, and the end came soon: within the block being written.
        EXPECT_TRUE(tela.ends_with("\n")) << tela.substr(tela.size() < 200 ? 0 : tela.size() - 200);
        EXPECT_EQ(relatorio, tela);
        EXPECT_LT(conta(relatorio, "chega ao sistema"), 6000u);
        EXPECT_TRUE(teste::mesmo_modo(pty.modo(), pty.modo_inicial()));
        if (sinal != SIGHUP) {
            EXPECT_TRUE(pty.tela().ends_with(restauro));
        }
    }
}

// A report that cannot grow beyond 64 KiB, as on a small full disk.
teste::Opcoes disco_cheio() {
    teste::Opcoes opcoes;
    opcoes.limite_arquivo = 64 << 10;
    opcoes.ignorados = {SIGXFSZ};
    return opcoes;
}

const std::string mensagem_disco = "tracequeue: erro ao gravar fila_saida.out: File too large";

TEST(Fim, AReportFullMidTraceEndsWithItsMessageLastOnTheScreen) {
    teste::DiretorioTemporario dir;
    teste::SessaoPty pty(TRACEQUEUE, dir.caminho(), disco_cheio());
    ASSERT_TRUE(inicia_trace(pty)) << pty.tela();
    EXPECT_EQ(pty.termina(), 255);
    // The trace shown up to a line end, the terminal given back, the message
    // on the next line (no empty one before it), and nothing after it.
    const std::string fim = "\r\n\x1b[0m\x1b[?25h" + mensagem_disco + "\r\n";
    EXPECT_TRUE(pty.tela().ends_with(fim) && !pty.tela().ends_with("\r\n" + fim))
        << pty.tela().substr(pty.tela().size() < 300 ? 0 : pty.tela().size() - 300);
    EXPECT_EQ(conta(pty.tela(), mensagem_disco), 1u);
    EXPECT_TRUE(teste::mesmo_modo(pty.modo(), pty.modo_inicial()));
}

TEST(Fim, AReportFullMidTraceThroughPipesShowsNoTraceAfterTheMessage) {
    teste::DiretorioTemporario dir;
    teste::Opcoes opcoes = disco_cheio();
    opcoes.erro_na_tela = true; // as 2>&1: the message among the screen text
    const auto r =
        teste::roda_com_pipes(TRACEQUEUE, entrada_longa + "\nn\n", dir.caminho(), opcoes);
    EXPECT_EQ(r.status, 255);
    EXPECT_TRUE(r.tela.ends_with("\n" + mensagem_disco + "\n"))
        << r.tela.substr(r.tela.size() < 300 ? 0 : r.tela.size() - 300);
    EXPECT_EQ(conta(r.tela, mensagem_disco), 1u);
}

TEST(Fim, AContinuationDuringAPartlyDoneScreenWriteWaitsForALineEnd) {
    teste::DiretorioTemporario dir;
    teste::SessaoPty pty(TRACEQUEUE, dir.caminho());
    ASSERT_TRUE(inicia_trace(pty)) << pty.tela();
    const std::string estado = "\x1b[97;41m\x1b[?25l"; // what a continuation puts back
    const size_t antes = conta(pty.tela(), estado);
    for (int vez = 0; vez < 6; ++vez) {
        ASSERT_TRUE(espera_bloqueio(pty.pid()));
        pty.sinal(SIGCONT);
        // Reads on, so the write goes on and later ones follow.
        ASSERT_TRUE(pty.espera("Cliente " + std::to_string(3000 * (vez + 1)) + " chega"));
    }
    pty.sinal(SIGTERM);
    pty.termina();
    const std::string& tela = pty.tela();
    EXPECT_GT(conta(tela, estado), antes);
    // Each one stands between two lines, never inside a line or a sequence.
    for (size_t i = tela.find(estado); i != std::string::npos; i = tela.find(estado, i + 1)) {
        EXPECT_TRUE(i >= 2 && tela.compare(i - 2, 2, "\r\n") == 0)
            << tela.substr(i < 80 ? 0 : i - 80, 120);
    }
}

// finqueue with its screen output held (Ctrl-S) while it writes the prompt
// after the first entry: it waits inside the write.
bool bloqueia_apos_a_primeira_entrada(teste::SessaoPty& pty) {
    if (!pty.espera("Sistema de Fila: ")) {
        return false;
    }
    pty.envia("\x13"); // Ctrl-S
    pty.envia("1\n");
    return espera_bloqueio(pty.pid());
}

// An end signal that comes while a write waits is taken when the program
// next waits for input, at the start of that read.
TEST(Fim, AnEndSignalDuringAHeldWriteIsTakenAtTheNextRead) {
    teste::DiretorioTemporario dir;
    teste::SessaoPty pty(FINQUEUE, dir.caminho());
    ASSERT_TRUE(bloqueia_apos_a_primeira_entrada(pty)) << pty.tela();
    pty.sinal(SIGTERM);
    pty.envia("\x11"); // Ctrl-Q: the write goes on, then the program reads
    EXPECT_EQ(pty.termina(5000), -1);
    EXPECT_EQ(pty.sinal_final(), SIGTERM);
    EXPECT_NE(pty.tela().find("Taxa Media de Servico por Servidor: "), std::string::npos);
}

// A continuation while a write waits does not fail the write.
TEST(Fim, AContinuationDuringAHeldWriteLetsTheWriteGoOn) {
    teste::DiretorioTemporario dir;
    teste::SessaoPty pty(FINQUEUE, dir.caminho());
    ASSERT_TRUE(bloqueia_apos_a_primeira_entrada(pty)) << pty.tela();
    pty.sinal(SIGCONT);
    pty.envia("\x11");
    ASSERT_TRUE(teste::conversa(pty, {{"Servidor: ", "2\n"}, {"Sistema: ", "3\n"}})) << pty.tela();
    ASSERT_TRUE(pty.espera("(N)ao"));
    ASSERT_TRUE(pty.espera_tecla());
    pty.envia("n");
    EXPECT_EQ(pty.termina(), 0) << pty.tela();
    EXPECT_NE(dir.le("fila1.out").find("Tempo Medio que o Cliente Espera na Fila: 0.285714"),
              std::string::npos);
}

} // namespace

namespace {

struct Programa {
    const char* nome;
    const char* caminho;
    const char* relatorio;
};

const Programa programas[] = {
    {"finqueue", FINQUEUE, "fila1.out"},
    {"tracequeue", TRACEQUEUE, "fila_saida.out"},
    {"multiqueue", MULTIQUEUE, "fila.out"},
    {"lossqueue", LOSSQUEUE, "fila2.out"},
};

TEST(Fim, AReportThatCannotBeCreatedOnATerminalLeavesOnlyItsMessage) {
    for (const auto& p : programas) {
        teste::DiretorioTemporario dir;
        ASSERT_EQ(mkdir(dir.arquivo(p.relatorio).c_str(), 0755), 0);
        teste::SessaoPty pty(p.caminho, dir.caminho());
        EXPECT_EQ(pty.termina(), 1) << p.nome;
        EXPECT_EQ(pty.tela(), std::string(p.nome) + ": nao foi possivel criar " + p.relatorio +
                                  ": Is a directory\r\n");
        EXPECT_TRUE(teste::mesmo_modo(pty.modo(), pty.modo_inicial())) << p.nome;
    }
}

// The first child of a process (the program started by a shell).
pid_t filho_de(pid_t pai) {
    std::ifstream filhos("/proc/" + std::to_string(pai) + "/task/" + std::to_string(pai) +
                         "/children");
    long pid = -1;
    return filhos >> pid ? static_cast<pid_t>(pid) : -1;
}

// Waits until the process is stopped.
bool parado(pid_t pid) {
    for (int i = 0; i < 50000; ++i) {
        std::ifstream arquivo("/proc/" + std::to_string(pid) + "/stat");
        std::string linha;
        std::getline(arquivo, linha);
        const size_t fim = linha.rfind(')');
        if (fim != std::string::npos && fim + 2 < linha.size() && linha[fim + 2] == 'T') {
            return true;
        }
        usleep(200);
    }
    return false;
}

TEST(Fim, ContinuedInTheBackgroundTheProgramStopsForInputNotToChangeTheTerminal) {
    // Ctrl-Z during the trace, then bg: the trace goes on in the background
    // and the program stops at the key wait after it, for its input. It
    // must not try to set the terminal's key mode from the background.
    teste::DiretorioTemporario dir;
    teste::Opcoes opcoes{{"PS1=$ ", "ENV=", "TERM=xterm", "LC_ALL=C"}, {}, false, "", -1};
    teste::SessaoPty pty(std::vector<std::string>{"dash", "-i"}, dir.caminho(), opcoes);
    ASSERT_TRUE(pty.espera("$ "));
    pty.envia(std::string(TRACEQUEUE) + "\n");
    ASSERT_TRUE(inicia_trace(pty)) << pty.tela();
    pty.envia("\x1a");
    ASSERT_TRUE(pty.espera("Stopped")) << pty.tela();
    const pid_t programa = filho_de(pty.pid());
    ASSERT_GT(programa, 0);
    pty.envia("bg\n");
    const size_t no_bg = pty.tela().size();
    ASSERT_TRUE(pty.espera("Cliente 32767 ocupara", 30000));
    ASSERT_TRUE(parado(programa));
    pty.envia("\n"); // the shell tells of the stop before its next prompt
    ASSERT_TRUE(pty.espera("Stopped")) << pty.tela();
    EXPECT_TRUE(pty.espera("(tty input)", 1000)) << pty.tela().substr(pty.tela().size() - 200);
    // In the background the screen is not the program's: no cursor hidden
    // again before fg.
    EXPECT_EQ(pty.tela().find("\x1b[?25l", no_bg), std::string::npos);
    pty.envia("fg\n");
    ASSERT_TRUE(pty.espera_tecla());
    pty.envia(" ");
    ASSERT_TRUE(pty.espera("(n) Nao"));
    ASSERT_TRUE(pty.espera_tecla());
    pty.envia("n");
    ASSERT_TRUE(pty.espera("$ "));
    pty.envia("exit\n");
    pty.termina();
}

// Ctrl-Z while a long screen write is only partly done, under a shell with
// job control: the terminal is given back after the line being written,
// never inside it, and fg puts the colours and the hidden cursor back before
// the rest of the trace.
TEST(Fim, AStopDuringAPartlyDoneScreenWriteWaitsForALineEnd) {
    teste::DiretorioTemporario dir;
    // The shell's messages in English whatever the caller's locale: under
    // pt_BR bash tells of the stop as "Parado".
    const teste::Opcoes opcoes{
        {"PS1=$ ", "ENV=", "TERM=xterm", "INPUTRC=/dev/null", "LC_ALL=C"}, {}, false, "", -1};
    teste::SessaoPty pty({"bash", "--norc", "--noprofile", "-i"}, dir.caminho(), opcoes);
    ASSERT_TRUE(pty.espera("$ "));
    pty.envia(std::string(TRACEQUEUE) + "\n");
    ASSERT_TRUE(inicia_trace(pty)) << pty.tela();
    const pid_t programa = filho_de(pty.pid());
    ASSERT_GT(programa, 0);
    for (int vez = 0; vez < 3; ++vez) {
        ASSERT_TRUE(espera_bloqueio(programa));
        pty.envia("\x1a"); // Ctrl-Z
        ASSERT_TRUE(pty.espera("Stopped") && pty.espera("$ "))
            << pty.tela().substr(pty.tela().size() - 300);
        pty.envia("fg\n");
        ASSERT_TRUE(pty.espera("Cliente " + std::to_string(3000 * (vez + 1)) + " chega"));
    }
    kill(programa, SIGTERM);
    ASSERT_TRUE(pty.espera("$ "));
    pty.envia("exit\n");
    pty.termina();
    // Without the terminal's own echo of Ctrl-Z, which comes where the key was typed.
    std::string tela = pty.tela();
    for (size_t i; (i = tela.find("^Z")) != std::string::npos;) {
        tela.erase(i, 2);
    }
    const std::string devolvido = "\x1b[0m\x1b[?25h";
    const std::string estado = "\x1b[97;41m\x1b[?25l";
    EXPECT_GE(conta(tela, devolvido), 4u);
    for (size_t i = tela.find(devolvido); i != std::string::npos; i = tela.find(devolvido, i + 1)) {
        EXPECT_TRUE(i >= 2 && tela.compare(i - 2, 2, "\r\n") == 0)
            << tela.substr(i < 80 ? 0 : i - 80, 120);
        // Before any more of the trace, the program's own colours again.
        const size_t seguinte = tela.find("Cliente", i);
        if (seguinte != std::string::npos) {
            EXPECT_NE(tela.substr(i, seguinte - i).find(estado), std::string::npos)
                << tela.substr(i, 160);
        }
    }
}

// A report that is a FIFO with no reader yet: the open waits for one, and an
// end signal during that wait ends the program at once, as during a read.
TEST(Fim, AnEndSignalWhileTheReportWaitsForAReaderEndsAtOnce) {
    for (const auto& p : programas) {
        teste::DiretorioTemporario dir;
        ASSERT_EQ(mkfifo(dir.arquivo(p.relatorio).c_str(), 0644), 0);
        teste::SessaoPty pty(p.caminho, dir.caminho());
        ASSERT_TRUE(pty.espera_chamada({SYS_openat})) << p.nome;
        pty.sinal(SIGTERM);
        EXPECT_EQ(pty.termina(5000), -1) << p.nome;
        EXPECT_EQ(pty.sinal_final(), SIGTERM) << p.nome;
    }
}

} // namespace
