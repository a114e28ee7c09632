// How a program ends in the middle of its work: an end signal during
// tracequeue's long trace, a report that fills up mid-trace, a continuation
// while a screen write is only partly done. The screen and the report must
// agree line for line, and a message must be the last thing on the screen.
#include <algorithm>
#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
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

// From the longest trace's key wait: a key, "n" at the continue question,
// back at the shell's prompt.
bool termina_trace(teste::SessaoPty& pty) {
    if (!pty.espera_tecla()) {
        return false;
    }
    pty.envia(" ");
    if (!pty.espera("(n) Nao") || !pty.espera_tecla()) {
        return false;
    }
    pty.envia("n");
    return pty.espera("$ ");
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

// The last bytes of the screen, where a step that failed stood.
std::string fim_da_tela(const teste::SessaoPty& pty) {
    const std::string& tela = pty.tela();
    return tela.substr(tela.size() < 300 ? 0 : tela.size() - 300);
}

// The screen write that the program waits in: where its text starts and how
// many bytes it asks to write (/proc/PID/syscall).
struct Escrita {
    unsigned long inicio = 0;
    unsigned long tamanho = 0;
    unsigned long fim() const {
        return inicio + tamanho;
    }
};

bool espera_escrita(pid_t pid, Escrita& escrita) {
    for (int i = 0; i < 20000; ++i) {
        std::ifstream chamada("/proc/" + std::to_string(pid) + "/syscall");
        long numero = -1;
        std::string fd, inicio, tamanho;
        if (chamada >> numero >> fd >> inicio >> tamanho && numero == SYS_write && fd == "0x1") {
            escrita = {std::stoul(inicio, nullptr, 16), std::stoul(tamanho, nullptr, 16)};
            return true;
        }
        usleep(500);
    }
    return false;
}

// Two stops (Ctrl-Z; no shell stops the program here, so each only gives the
// terminal back and takes it again) during one write of the trace's long
// block: each waits for the end of the line being written, the second as the
// first. The terminal holds less than a block, so the program waits inside
// the block's write while the terminal is not read; that the second stop
// came in the same write as the first is seen from the write the program
// waits in, which ends where the block does.
TEST(Fim, TwoStopsDuringOneLongWriteEachWaitForALineEnd) {
    teste::DiretorioTemporario dir;
    teste::SessaoPty pty(TRACEQUEUE, dir.caminho());
    ASSERT_TRUE(inicia_trace(pty)) << pty.tela();
    const std::string devolvido = "\x1b[0m\x1b[?25h";
    const std::string retomado = "\x1b[97;41m\x1b[?25l";
    int pares = 0;
    for (int tentativa = 0; tentativa < 20 && pares < 2; ++tentativa) {
        SCOPED_TRACE(testing::Message() << "attempt " << tentativa << ", pairs " << pares);
        Escrita antes;
        ASSERT_TRUE(espera_escrita(pty.pid(), antes)) << fim_da_tela(pty);
        pty.sinal(SIGTSTP);
        ASSERT_TRUE(pty.espera(devolvido) && pty.espera(retomado)) << fim_da_tela(pty);
        Escrita depois;
        ASSERT_TRUE(espera_escrita(pty.pid(), depois)) << fim_da_tela(pty);
        if (depois.fim() != antes.fim() || depois.inicio <= antes.inicio) {
            continue; // the first stop came at the end of a write: once more
        }
        pty.sinal(SIGTSTP);
        ASSERT_TRUE(pty.espera(devolvido) && pty.espera(retomado)) << fim_da_tela(pty);
        ++pares;
    }
    EXPECT_EQ(pares, 2);
    pty.sinal(SIGTERM);
    pty.termina();
    const std::string& tela = pty.tela();
    EXPECT_GE(conta(tela, devolvido), 4u);
    for (size_t i = tela.find(devolvido); i != std::string::npos; i = tela.find(devolvido, i + 1)) {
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

// A stop (Ctrl-Z) that comes while a flush waits is taken at the end of
// that write: the terminal is given back after the text, and, as no shell
// stops the program here, taken again (the hidden cursor); the run goes on.
TEST(Fim, AStopDuringAHeldWriteIsTakenAtTheEndOfTheWrite) {
    teste::DiretorioTemporario dir;
    teste::SessaoPty pty(FINQUEUE, dir.caminho());
    ASSERT_TRUE(bloqueia_apos_a_primeira_entrada(pty)) << pty.tela();
    pty.sinal(SIGTSTP); // pending before the write can go on
    pty.envia("\x11");  // Ctrl-Q
    ASSERT_TRUE(pty.espera("Taxa Media de Servico por Servidor: ")) << fim_da_tela(pty);
    EXPECT_TRUE(pty.espera("\x1b[0m\x1b[?25h")) << "the stop was not taken: " << fim_da_tela(pty);
    EXPECT_TRUE(pty.espera("\x1b[?25l")) << fim_da_tela(pty);
    pty.envia("2\n");
    ASSERT_TRUE(teste::conversa(pty, {{"Sistema: ", "3\n"}})) << pty.tela();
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
    ASSERT_TRUE(termina_trace(pty)) << fim_da_tela(pty);
    pty.envia("exit\n");
    pty.termina();
}

// Ends a process at the end of a test, whatever its state.
struct Encerra {
    pid_t pid = -1;
    ~Encerra() {
        if (pid > 0) {
            kill(pid, SIGKILL);
        }
    }
};

// With stty tostop a write from the background stops the program (SIGTTOU)
// at once, also in the middle of the trace's long write: that stop cannot
// wait for a line end, as the write cannot go on before it.
TEST(Fim, WithTostopTheTraceInTheBackgroundStopsAtItsNextWrite) {
    teste::DiretorioTemporario dir;
    teste::Opcoes opcoes{{"PS1=$ ", "ENV=", "TERM=xterm"}, {}, false, "", -1};
    teste::SessaoPty pty(std::vector<std::string>{"dash", "-i"}, dir.caminho(), opcoes);
    ASSERT_TRUE(pty.espera("$ "));
    pty.envia("stty tostop\n");
    ASSERT_TRUE(pty.espera("$ "));
    pty.envia(std::string(TRACEQUEUE) + "\n");
    ASSERT_TRUE(inicia_trace(pty)) << pty.tela();
    Encerra programa{filho_de(pty.pid())};
    ASSERT_GT(programa.pid, 0);
    pty.envia("\x1a"); // Ctrl-Z, then bg: the trace goes on in the background
    ASSERT_TRUE(pty.espera("Stopped") && pty.espera("$ ")) << fim_da_tela(pty);
    const std::size_t desde_bg = pty.tela().size();
    pty.envia("bg\n");
    // The shell has continued the program when it prompts again: stopped
    // after that, it stopped anew.
    ASSERT_TRUE(pty.espera("$ ")) << fim_da_tela(pty);
    ASSERT_TRUE(parado(programa.pid)) << "it did not stop: " << fim_da_tela(pty);
    // The shell tells of the stop before its next prompt: the one after bg
    // where the program stopped before it, else the one after this Enter.
    pty.envia("\n");
    ASSERT_TRUE(pty.espera("$ ")) << fim_da_tela(pty);
    ASSERT_NE(pty.tela().find("Stopped (tty output)", desde_bg), std::string::npos)
        << fim_da_tela(pty);
    pty.envia("fg\n");
    ASSERT_TRUE(pty.espera("Cliente 32767 ocupara", 30000)) << fim_da_tela(pty);
    ASSERT_TRUE(termina_trace(pty)) << fim_da_tela(pty);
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

// The state of a process (/proc/PID/stat): 'S' asleep, 'T' stopped, ...
char estado(pid_t pid) {
    std::ifstream arquivo("/proc/" + std::to_string(pid) + "/stat");
    std::string linha;
    std::getline(arquivo, linha);
    const size_t fim = linha.rfind(')');
    return fim != std::string::npos && fim + 2 < linha.size() ? linha[fim + 2] : '?';
}

// The text that a screen write asks to write, from the program's memory.
std::string memoria(pid_t pid, const Escrita& escrita) {
    const int fd = open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY);
    std::string texto(escrita.tamanho, '\0');
    const ssize_t lido =
        fd < 0 ? -1 : pread(fd, texto.data(), texto.size(), static_cast<off_t>(escrita.inicio));
    if (fd >= 0) {
        close(fd);
    }
    texto.resize(lido < 0 ? 0 : static_cast<size_t>(lido));
    return texto;
}

// Waits until the program sleeps in a screen write that cannot go on (the
// terminal is not read and holds no room for more), not just passes through
// one, and gives what that write has still to write.
bool espera_escrita_detida(pid_t pid, Escrita& escrita, std::string& texto) {
    for (int vez = 0; vez < 1000; ++vez) {
        Escrita depois;
        if (!espera_escrita(pid, escrita)) {
            return false;
        }
        if (estado(pid) == 'S') {
            texto = memoria(pid, escrita);
            if (espera_escrita(pid, depois) && depois.inicio == escrita.inicio &&
                depois.tamanho == escrita.tamanho && estado(pid) == 'S') {
                return texto.size() == escrita.tamanho;
            }
        }
        usleep(500);
    }
    return false;
}

// The trace from its first line to its last, as the screen (without CR) or
// the report holds it.
std::string trace_inteiro(const std::string& texto) {
    const size_t inicio = texto.find("Cliente 1 chega ao sistema\n");
    const size_t ultima = texto.find("Cliente 32767 ocupara", inicio);
    if (inicio == std::string::npos || ultima == std::string::npos) {
        return "";
    }
    const size_t fim = texto.find('\n', ultima);
    return texto.substr(inicio, fim == std::string::npos ? std::string::npos : fim + 1 - inicio);
}

// A stop (SIGTSTP, as Ctrl-Z sends it) while the write of one of the trace's
// long blocks is only partly done, under a shell with job control: the
// program stops at the end of the line being written, inside the block, not
// at the block's end. When it is seen stopped, the terminal has the block's
// text up to a line end and none of the lines after it; fg writes them next,
// and the screen and the report then hold the whole trace.
TEST(Fim, AStopMidBlockIsTakenAtTheNextLineEndNotAtTheEndOfTheBlock) {
    teste::DiretorioTemporario dir;
    const teste::Opcoes opcoes{
        {"PS1=$ ", "ENV=", "TERM=xterm", "INPUTRC=/dev/null"}, {}, false, "", -1};
    teste::SessaoPty pty({"bash", "--norc", "--noprofile", "-i"}, dir.caminho(), opcoes);
    ASSERT_TRUE(pty.espera("$ "));
    pty.envia(std::string(TRACEQUEUE) + "\n");
    ASSERT_TRUE(inicia_trace(pty)) << pty.tela();
    Encerra programa{filho_de(pty.pid())};
    ASSERT_GT(programa.pid, 0);
    // The terminal is not read now: the program waits in the write of a
    // block, which holds many lines still to go out.
    Escrita bloco;
    std::string resto;
    ASSERT_TRUE(espera_escrita_detida(programa.pid, bloco, resto)) << fim_da_tela(pty);
    ASSERT_TRUE(resto.ends_with("\n"));
    ASSERT_GT(conta(resto, "\n"), 100u);
    // Sent to the program itself, not typed: Ctrl-Z would also discard
    // what the terminal holds unread.
    kill(programa.pid, SIGTSTP);
    const std::string devolvido = "\x1b[0m\x1b[?25h";
    ASSERT_TRUE(pty.espera(devolvido)) << fim_da_tela(pty);
    ASSERT_TRUE(parado(programa.pid)) << fim_da_tela(pty);
    ASSERT_TRUE(pty.espera("Stopped") && pty.espera("$ ")) << fim_da_tela(pty);
    // All the program wrote before it stopped, up to the terminal's reset.
    const size_t parada = pty.tela().rfind(devolvido, pty.tela().find("Stopped"));
    const std::string ate_a_parada = sem_cr(pty.tela().substr(0, parada));
    ASSERT_TRUE(ate_a_parada.ends_with("\n")) << fim_da_tela(pty);
    // Where in the block it stopped: after the last line on the screen.
    const size_t inicio_ultima = ate_a_parada.rfind('\n', ate_a_parada.size() - 2) + 1;
    const std::string ultima = ate_a_parada.substr(inicio_ultima);
    const size_t achada = resto.find(ultima);
    const size_t feito =
        achada == std::string::npos ? resto.find('\n') + 1 : achada + ultima.size();
    ASSERT_TRUE(ate_a_parada.ends_with(resto.substr(0, feito)))
        << "the screen does not end inside the block: " << ultima;
    EXPECT_LT(feito, resto.size()) << "the stop waited for the end of the block";
    const std::string depois = resto.substr(feito);
    pty.envia("fg\n");
    const std::string retomado = "\x1b[97;41m\x1b[?25l";
    ASSERT_TRUE(pty.espera(retomado)) << fim_da_tela(pty);
    ASSERT_TRUE(pty.espera("Cliente 32767 ocupara", 30000)) << fim_da_tela(pty);
    ASSERT_TRUE(termina_trace(pty)) << fim_da_tela(pty);
    pty.envia("echo fim=$?\n");
    EXPECT_TRUE(pty.espera("fim=0")) << fim_da_tela(pty);
    pty.envia("exit\n");
    pty.termina();
    const std::string& tela = pty.tela();
    // Between the stop and the continuation (which puts the state back in
    // its handler and again as the stop returns) only the shell wrote; the
    // rest of the block came right after the continuation.
    size_t continuacao = tela.find(retomado, parada);
    while (tela.compare(continuacao, retomado.size(), retomado) == 0) {
        continuacao += retomado.size();
    }
    const std::string entre = tela.substr(parada, continuacao - parada);
    EXPECT_EQ(entre.find("liente "), std::string::npos) << entre;
    EXPECT_TRUE(sem_cr(tela.substr(continuacao)).starts_with(depois))
        << tela.substr(continuacao, 200);
    const std::string trace =
        trace_inteiro(sem_cr(tela.substr(0, parada) + tela.substr(continuacao)));
    EXPECT_EQ(conta(trace, " chega ao sistema\n"), 32767u);
    const std::string relatorio = trace_inteiro(dir.le("fila_saida.out"));
    const auto diferenca =
        std::mismatch(trace.begin(), trace.end(), relatorio.begin(), relatorio.end());
    EXPECT_TRUE(diferenca.first == trace.end() && diferenca.second == relatorio.end())
        << "the screen's trace and the report's differ at byte " << diferenca.first - trace.begin()
        << " of " << trace.size() << " and " << relatorio.size() << ": "
        << trace.substr(diferenca.first - trace.begin(), 80);
}

// A report that is a FIFO with no reader yet: the open waits for one, and an
// end signal during that wait ends the program at once, as during a read.
// Nothing has been written to the terminal then, and nothing is: not even
// the fresh line that an end after some screen text gets.
TEST(Fim, AnEndSignalWhileTheReportWaitsForAReaderEndsAtOnce) {
    for (const auto& p : programas) {
        teste::DiretorioTemporario dir;
        ASSERT_EQ(mkfifo(dir.arquivo(p.relatorio).c_str(), 0644), 0);
        teste::SessaoPty pty(p.caminho, dir.caminho());
        ASSERT_TRUE(pty.espera_chamada({SYS_openat})) << p.nome;
        pty.sinal(SIGTERM);
        EXPECT_EQ(pty.termina(5000), -1) << p.nome;
        EXPECT_EQ(pty.sinal_final(), SIGTERM) << p.nome;
        EXPECT_EQ(pty.tela(), "") << p.nome;
        EXPECT_TRUE(teste::mesmo_modo(pty.modo(), pty.modo_inicial())) << p.nome;
    }
}

} // namespace
