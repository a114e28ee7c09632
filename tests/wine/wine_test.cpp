// The Windows programs under Wine, each beside its Linux build. Through
// pipes: the same reports and screens, but for the Windows line ends (every
// line of a report and of the screen ends in CR LF there), the same messages
// and exit statuses. On a pseudo-terminal, which Wine's console drives: keys
// typed one by one, a single key at the continue question, an arrow taken as
// one key, and the report as the Linux program writes it.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "processo.h"

namespace {

using teste::conta;

// Wine's console draws slowly on a busy machine, a character at a time. A
// wait ends as soon as what it waits for comes; its limit only stops a test
// whose program hangs.
constexpr int limite_ms = 90000;

struct Programa {
    const char* nome;
    const char* linux;
    const char* windows;
    const char* relatorio;
    std::vector<std::string> entradas; // piped inputs, each run on both builds
    const char* exe;                   // the program itself, for a start from cmd
};

const std::vector<Programa>& programas() {
    static const std::vector<Programa> lista = {
        {"finqueue",
         FINQUEUE,
         FINQUEUE_EXE,
         "fila1.out",
         {"1\n2\n3\ns\n2\n2\n3\nn\n", "0\n-2\n3\nxyz\n\n  \n2 9\n0\n2.5\nn\n",
          "1,5\n2\n3\nS\nabc\nabc\nk\nn\n", "1e30\n1e-30\n1\n5\nn\n",
          "2\n1\n200\ns\n1e8\n1\n5\nn\n",
          "33554432\n1\n1\ns\n1e-38\n1e-38\n100\ns\n1e-39\n2e-39\n10\ns\n2\n1\n32767\nn\n", "1\n",
          "1\n2\n3"},
         FINQUEUE_WINDOWS},
        {"tracequeue",
         TRACEQUEUE,
         TRACEQUEUE_EXE,
         "fila_saida.out",
         // Tiny rates print every digit of 300-digit times.
         {"6\n0.5\n1\n\nS\n6\nx\nx\n\nn\n", "1\n2\n1\n\nn\n", "32767\n0.9\n1\n\nn\n",
          "1000\n1e-300\n1e-300\n\nn\n", "6\n0.5\n"},
         TRACEQUEUE_WINDOWS},
        {"multiqueue",
         MULTIQUEUE,
         MULTIQUEUE_EXE,
         "fila.out",
         {"3\n2\n2\ns\nabc\n2 servidores\nxyz\nn\n", "0\n-1\nletras\n3\n-2\n2\n0\n-5\n2\nn\n",
          "2\n1\n2\ns\n3\n1\n2\nn\n", "3e38\n1e-38\n1\nn\n", "45\n1\n50\ns\n30000\n1\n32767\nn\n",
          "3\n2\n"},
         MULTIQUEUE_WINDOWS},
        {"lossqueue",
         LOSSQUEUE,
         LOSSQUEUE_EXE,
         "fila2.out",
         {"2\n1\n3\ns\n10\n1\n10\nn\n", "0\n-1\n2\nletras\n1\n0\n3.5\nn\n",
          "2\n1\n3\nS\nabc\nxyz\n?\nn\n", "1000\n1\n20\ns\n950\n1\n32767\ns\n1e300\n1e-10\n1\nn\n",
          "abc\n"},
         LOSSQUEUE_WINDOWS},
    };
    return lista;
}

// The text with every CR LF as LF.
std::string sem_cr(const std::string& texto) {
    std::string unix;
    for (size_t i = 0; i < texto.size(); ++i) {
        if (!(texto[i] == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n')) {
            unix += texto[i];
        }
    }
    return unix;
}

// Every line end is CR LF, and there is no CR but those.
bool linhas_windows(const std::string& texto) {
    return conta(texto, "\r\n") == conta(texto, "\n") && conta(texto, "\r") == conta(texto, "\n");
}

struct Par {
    teste::Execucao linux, windows;
    std::string relatorio_linux, relatorio_windows;
};

Par roda_os_dois(const Programa& p, const std::string& entrada, const teste::Opcoes& opcoes = {}) {
    Par par;
    teste::DiretorioTemporario a, b;
    par.linux = teste::roda_com_pipes(p.linux, entrada, a.caminho(), opcoes);
    par.windows = teste::roda_com_pipes(p.windows, entrada, b.caminho(), opcoes);
    par.relatorio_linux = a.le(p.relatorio);
    par.relatorio_windows = b.le(p.relatorio);
    return par;
}

// Each test runs once per program, so that ctest runs the four side by side.
class WinePipes : public ::testing::TestWithParam<size_t> {
  protected:
    const Programa& programa() const {
        return programas()[GetParam()];
    }
};

std::string nome_do_programa(const ::testing::TestParamInfo<size_t>& info) {
    return programas()[info.param].nome;
}

TEST_P(WinePipes, ReportsAndScreensAsOnLinux) {
    {
        const Programa& p = programa();
        for (const auto& entrada : p.entradas) {
            const Par r = roda_os_dois(p, entrada);
            SCOPED_TRACE(std::string(p.nome) + " with " + entrada);
            EXPECT_EQ(r.windows.status, r.linux.status);
            EXPECT_EQ(sem_cr(r.windows.erro), r.linux.erro);
            EXPECT_EQ(sem_cr(r.relatorio_windows), r.relatorio_linux);
            EXPECT_TRUE(linhas_windows(r.relatorio_windows));
            EXPECT_EQ(sem_cr(r.windows.tela), r.linux.tela);
            EXPECT_TRUE(linhas_windows(r.windows.tela));
            EXPECT_EQ(r.windows.tela.find('\x1b'), std::string::npos);
        }
    }
}

TEST_P(WinePipes, AByteOrderMarkAtTheStartIsSkipped) {
    {
        const Programa& p = programa();
        const Par r = roda_os_dois(p, "\xEF\xBB\xBF" + p.entradas[0]);
        EXPECT_EQ(r.windows.status, 0) << p.nome;
        EXPECT_EQ(sem_cr(r.relatorio_windows), r.relatorio_linux) << p.nome;
        EXPECT_EQ(sem_cr(r.windows.tela), r.linux.tela) << p.nome;
    }
}

TEST_P(WinePipes, AFullDiskForTheReportEndsWith255) {
    {
        const Programa& p = programa();
        teste::DiretorioTemporario dir;
        ASSERT_EQ(symlink("/dev/full", dir.arquivo(p.relatorio).c_str()), 0);
        const auto r = teste::roda_com_pipes(p.windows, p.entradas[0], dir.caminho());
        EXPECT_EQ(r.status, 255) << p.nome;
        EXPECT_EQ(sem_cr(r.erro), std::string(p.nome) + ": erro ao gravar " + p.relatorio +
                                      ": No space left on device\n");
    }
}

TEST_P(WinePipes, AReportThatCannotBeCreatedEndsWithOne) {
    {
        const Programa& p = programa();
        teste::DiretorioTemporario dir;
        ASSERT_EQ(mkdir(dir.arquivo(p.relatorio).c_str(), 0755), 0);
        const auto r = teste::roda_com_pipes(p.windows, p.entradas[0], dir.caminho());
        EXPECT_EQ(r.status, 1) << p.nome;
        EXPECT_EQ(r.tela, "") << p.nome;
        // The reason is the system's own words.
        const std::string inicio =
            std::string(p.nome) + ": nao foi possivel criar " + p.relatorio + ": ";
        EXPECT_TRUE(r.erro.starts_with(inicio)) << r.erro;
        EXPECT_TRUE(r.erro.ends_with("\r\n")) << r.erro;
        EXPECT_EQ(conta(r.erro, "\n"), 1u) << r.erro;
    }
}

TEST_P(WinePipes, AScreenWriteErrorIsNamed) {
    {
        const Programa& p = programa();
        const std::string entrada = p.entradas[0];
        teste::Opcoes opcoes;
        opcoes.saida = "/dev/full";
        const Par r = roda_os_dois(p, entrada, opcoes);
        EXPECT_EQ(r.windows.status, 1) << p.nome;
        EXPECT_EQ(sem_cr(r.windows.erro), r.linux.erro) << p.nome;
        EXPECT_EQ(sem_cr(r.relatorio_windows), r.relatorio_linux) << p.nome;
    }
}

TEST_P(WinePipes, AClosedScreenPipeEndsQuietly) {
    {
        const Programa& p = programa();
        teste::Opcoes opcoes;
        opcoes.le_ate = 0;
        const Par r = roda_os_dois(p, p.entradas[0], opcoes);
        EXPECT_EQ(r.windows.status, 1) << p.nome;
        EXPECT_EQ(r.windows.erro, "") << p.nome;
        // What was written before the failure is in the report.
        const Par inteiro = roda_os_dois(p, p.entradas[0]);
        EXPECT_FALSE(r.relatorio_windows.empty()) << p.nome;
        EXPECT_TRUE(sem_cr(inteiro.relatorio_windows).starts_with(sem_cr(r.relatorio_windows)))
            << p.nome;
    }
}

INSTANTIATE_TEST_SUITE_P(Programas, WinePipes, ::testing::Range<size_t>(0, 4), nome_do_programa);

// --- On a terminal -----------------------------------------------------------

const std::string seta_acima = "\x1b[A";

// Wine's console puts the terminal in a raw mode of its own when it starts.
// Keys typed before that pass the terminal's line discipline (Enter arrives
// as Ctrl-J), so nothing is typed until the mode is there.
bool espera_console(teste::SessaoPty& pty) {
    return pty.espera_modo(ICRNL, ICANON | ECHO, limite_ms);
}

// Wine's processes on the machine now, each with its state and the kernel
// function it sleeps in: what a console that did not come up waits for.
std::string processos_do_wine() {
    std::string lista;
    for (const auto& entrada : std::filesystem::directory_iterator("/proc")) {
        const std::string pasta = entrada.path().string();
        std::ifstream arquivo(pasta + "/cmdline", std::ios::binary);
        std::string comando((std::istreambuf_iterator<char>(arquivo)), {});
        std::replace(comando.begin(), comando.end(), '\0', ' ');
        if (comando.find(".exe") == std::string::npos &&
            comando.find("wineserver") == std::string::npos) {
            continue;
        }
        std::ifstream stat(pasta + "/stat"), wchan(pasta + "/wchan");
        std::string linha, funcao;
        std::getline(stat, linha);
        std::getline(wchan, funcao);
        const size_t fim_do_nome = linha.rfind(')');
        const std::string estado =
            fim_do_nome != std::string::npos ? linha.substr(fim_do_nome + 2, 1) : "?";
        lista += entrada.path().filename().string() + " " + estado + " " + funcao + ": " + comando +
                 "\n";
    }
    return lista;
}

// The state of a start whose console never came up, for the failure message;
// the program is ended here if it still runs.
std::string sem_console(teste::SessaoPty& pty) {
    const std::string processos = processos_do_wine();
    const int status = pty.termina(0);
    const std::string fim = pty.sinal_final() == SIGKILL
                                ? "the program was still running"
                                : "the program had ended with status " + std::to_string(status);
    return fim + "; Wine's processes:\n" + processos + "screen:\n" + pty.tela();
}

// Types the text one key at a time, as a user does: each echoed key of a
// line (a text that ends with Enter) but a blank is waited for before the
// next. A single
// key, which a key wait takes without echo, and a key that sends a control
// sequence (Esc first) are sent whole, as a terminal does.
void digita(teste::SessaoPty& pty, const std::string& texto) {
    if (texto.starts_with("\x1b") || !texto.ends_with("\r")) {
        pty.envia(texto);
        return;
    }
    for (char ch : texto) {
        pty.envia(std::string(1, ch));
        // Wine's console draws a blank as a cursor move, not as a blank.
        if (ch != '\r' && ch != ' ') {
            pty.espera(std::string(1, ch), limite_ms);
        }
    }
}

// One step: wait for the text on the screen, then type the keys. Wine's
// console draws the screen itself, so the texts waited for are those it
// writes whole: no trailing blank, no tab.
struct Passo {
    std::string espera;
    std::string teclas;
};

struct Dialogo {
    const Programa* programa;
    std::vector<Passo> passos;
    std::string entrada_linux; // the same answers through a pipe
};

std::vector<Dialogo> dialogos() {
    const auto& p = programas();
    return {
        {&p[0],
         {{"Fila:", "1\r"},
          {"Servidor:", "2\r"},
          {"Sistema:", "3\r"},
          {"(N)ao", "s"},
          {"Simulacao 2", ""},
          {"Fila:", "2\r"},
          {"Servidor:", "2\r"},
          {"Sistema:", "3\r"},
          {"(N)ao", seta_acima}},
         "1\n2\n3\ns\n2\n2\n3\nn\n"},
        // The arrow at the wait after the trace is one key: the continue
        // question still waits for its own.
        {&p[1],
         {{"Simulacao:", "6\r"},
          {"Chegadas:", "0.5\r"},
          {"Servico:", "1\r"},
          {"Cliente 6 ocupara o servidor por 1.290 tempo", seta_acima},
          {"(n) Nao", "s"},
          {"Simulacao:", "6\r"},
          {"Chegadas:", "0.5\r"},
          {"Servico:", "1\r"},
          {"Cliente 6 ocupara", "x"},
          {"(n) Nao", seta_acima}},
         "6\n0.5\n1\n\ns\n6\n0.5\n1\n\nn\n"},
        {&p[2],
         {{"Media:", "3\r"},
          {"Servico:", "2\r"},
          {"Servidores:", "2\r"},
          {"(N)", "s"},
          {"Simulacao 2", ""},
          {"Media:", "1\r"},
          {"Servico:", "3\r"},
          {"Servidores:", "2\r"},
          {"(N)", seta_acima}},
         "3\n2\n2\ns\n1\n3\n2\nn\n"},
        {&p[3],
         {{"Fila:", "2\r"},
          {"Servidor:", "1\r"},
          {"Sistema:", "3\r"},
          {"(N)ao", "s"},
          {"Simulacao #2", ""},
          {"Fila:", "10\r"},
          {"Servidor:", "1\r"},
          {"Sistema:", "10\r"},
          {"(N)ao", seta_acima}},
         "2\n1\n3\ns\n10\n1\n10\nn\n"},
    };
}

class WineConsole : public ::testing::TestWithParam<size_t> {};

TEST_P(WineConsole, TypedRunsSingleKeysAndAnArrow) {
    {
        const Dialogo d = dialogos()[GetParam()];
        const Programa& p = *d.programa;
        SCOPED_TRACE(p.nome);
        std::string esperado;
        {
            teste::DiretorioTemporario dir;
            ASSERT_EQ(teste::roda_com_pipes(p.linux, d.entrada_linux, dir.caminho()).status, 0);
            esperado = dir.le(p.relatorio);
        }
        teste::DiretorioTemporario dir;
        teste::SessaoPty pty(p.windows, dir.caminho());
        ASSERT_TRUE(espera_console(pty)) << sem_console(pty);
        for (const auto& passo : d.passos) {
            ASSERT_TRUE(pty.espera(passo.espera, limite_ms))
                << "waiting for " << passo.espera << ":\n"
                << pty.tela();
            digita(pty, passo.teclas);
        }
        EXPECT_EQ(pty.termina(limite_ms), 0) << pty.tela();
        // The report right afterwards: that of the Linux program.
        EXPECT_EQ(sem_cr(dir.le(p.relatorio)), esperado);
        EXPECT_TRUE(linhas_windows(dir.le(p.relatorio)));
        // The terminal is given back as it was, with a visible cursor.
        EXPECT_TRUE(teste::mesmo_modo(pty.modo(), pty.modo_inicial()));
        if (std::string(p.nome) != "lossqueue") {
            EXPECT_NE(pty.tela().rfind("\x1b[?25l"), std::string::npos) << pty.tela();
            EXPECT_GT(pty.tela().rfind("\x1b[?25h"), pty.tela().rfind("\x1b[?25l")) << pty.tela();
        }
        if (std::string(p.nome) == "tracequeue") {
            // White on red for the entries and the trace, white on blue for
            // the results.
            const size_t vermelho = pty.tela().find("\x1b[41m");
            EXPECT_NE(vermelho, std::string::npos) << pty.tela();
            EXPECT_GT(pty.tela().find("\x1b[44m"), vermelho) << pty.tela();
            EXPECT_NE(pty.tela().find("\x1b[97m"), std::string::npos) << pty.tela();
        }
    }
}

TEST(WineConsoleKeys, KeyCodes) {
    teste::DiretorioTemporario dir;
    // Wine's console decodes the terminal's bytes in the locale's character
    // set: under C (LANG unset) the two bytes of an e with an acute accent
    // arrive as two keys. A UTF-8 terminal's, whatever the caller's locale.
    teste::Opcoes utf8;
    utf8.ambiente = {"LC_ALL=C.UTF-8"};
    teste::SessaoPty pty(TECLA_PROVA_EXE, dir.caminho(), utf8);
    ASSERT_TRUE(espera_console(pty)) << sem_console(pty);
    const struct {
        std::string teclas;
        std::string codigo;
    } casos[] = {
        {"a", "[97]"},       {"S", "[83]"},       {seta_acima, "[0]"}, {"\x1bOP", "[0]"},
        {"\x1b[15~", "[0]"}, {"\xc3\xa9", "[0]"}, {"\r", "[13]"},      {"s", "[115]"},
    };
    for (const auto& caso : casos) {
        ASSERT_TRUE(pty.espera("tecla?", limite_ms)) << pty.tela();
        pty.envia(caso.teclas);
        ASSERT_TRUE(pty.espera(caso.codigo, limite_ms)) << caso.codigo << ":\n" << pty.tela();
    }
    ASSERT_TRUE(pty.espera("tecla?", limite_ms));
    pty.envia("q");
    ASSERT_TRUE(pty.espera("numero?", limite_ms));
    digita(pty, "2.5 e mais\r");
    ASSERT_TRUE(pty.espera("[2.5]", limite_ms)) << pty.tela();
    EXPECT_EQ(pty.termina(limite_ms), 0);
    // Each key gave one code: no part of a sequence came as a key of its own.
    EXPECT_EQ(conta(pty.tela(), "tecla?"), std::size(casos) + 1) << pty.tela();
    EXPECT_TRUE(teste::mesmo_modo(pty.modo(), pty.modo_inicial()));
}

TEST_P(WineConsole, InterruptRestoresTheConsole) {
    {
        const Programa& p = programas()[GetParam()];
        if (std::string(p.nome) == "tracequeue") {
            GTEST_SKIP() << "interrupted mid-trace: WineConsoleTrace";
        }
        SCOPED_TRACE(p.nome);
        teste::DiretorioTemporario dir;
        teste::SessaoPty pty(p.windows, dir.caminho());
        ASSERT_TRUE(espera_console(pty)) << sem_console(pty);
        ASSERT_TRUE(
            pty.espera(p.nome == std::string("multiqueue") ? "Media:" : "Fila:", limite_ms));
        digita(pty, "1\r");
        ASSERT_TRUE(pty.espera("Servi", limite_ms)) << pty.tela();
        pty.envia("\x03"); // Ctrl-C
        // The status of an interrupted Windows program, 0xC000013A, of which
        // Wine passes the low byte.
        EXPECT_EQ(pty.termina(limite_ms), 0x3A) << pty.tela();
        EXPECT_TRUE(teste::mesmo_modo(pty.modo(), pty.modo_inicial()));
        if (std::string(p.nome) != "lossqueue") {
            EXPECT_GT(pty.tela().rfind("\x1b[?25h"), pty.tela().rfind("\x1b[?25l")) << pty.tela();
        }
        // The report keeps what was written before the interrupt.
        EXPECT_NE(dir.le(p.relatorio), "");
    }
}

TEST(WineConsoleTrace, InterruptMidTraceLeavesWholeLinesInTheReport) {
    const Programa& p = programas()[1];
    std::string completo;
    {
        teste::DiretorioTemporario dir;
        ASSERT_EQ(teste::roda_com_pipes(p.linux, "32767\n0.9\n1\n\nn\n", dir.caminho()).status, 0);
        completo = dir.le(p.relatorio);
    }
    teste::DiretorioTemporario dir;
    teste::SessaoPty pty(p.windows, dir.caminho());
    ASSERT_TRUE(espera_console(pty)) << sem_console(pty);
    for (const auto& [espera, teclas] : std::vector<Passo>{
             {"Simulacao:", "32767\r"}, {"Chegadas:", "0.9\r"}, {"Servico:", "1\r"}}) {
        ASSERT_TRUE(pty.espera(espera, limite_ms)) << pty.tela();
        digita(pty, teclas);
    }
    ASSERT_TRUE(pty.espera("Cliente 2000 chega", limite_ms)) << pty.tela();
    pty.envia("\x03"); // Ctrl-C
    EXPECT_EQ(pty.termina(limite_ms), 0x3A);
    // The report is the whole run's up to a line end: no line is cut.
    const std::string relatorio = sem_cr(dir.le(p.relatorio));
    EXPECT_TRUE(linhas_windows(dir.le(p.relatorio)));
    EXPECT_TRUE(relatorio.ends_with("\n")) << relatorio.substr(relatorio.size() - 100);
    EXPECT_TRUE(completo.starts_with(relatorio));
    EXPECT_NE(relatorio.find("Cliente 1000 chega"), std::string::npos);
    EXPECT_TRUE(teste::mesmo_modo(pty.modo(), pty.modo_inicial()));
}

// --- Arguments, UTF-16 input, a report in use, an end from Explorer --------

TEST_P(WinePipes, ArgumentsAsOnLinux) {
    {
        const Programa& p = programa();
        for (const char* argumento : {"--version", "--help", "-h"}) {
            SCOPED_TRACE(std::string(p.nome) + " " + argumento);
            teste::DiretorioTemporario a, b;
            const auto linux = teste::roda_com_pipes(std::vector<std::string>{p.linux, argumento},
                                                     "", a.caminho());
            const auto windows = teste::roda_com_pipes(
                std::vector<std::string>{p.windows, argumento}, "", b.caminho());
            EXPECT_EQ(windows.status, linux.status);
            EXPECT_EQ(sem_cr(windows.erro), linux.erro);
            EXPECT_EQ(access(b.arquivo(p.relatorio).c_str(), F_OK), -1);
            if (std::string(argumento) == "--help") {
                // The last line points to the manual on Linux, to the README on Windows.
                const std::string tela = sem_cr(windows.tela);
                const size_t fim = linux.tela.rfind("\nManual: man ");
                ASSERT_NE(fim, std::string::npos);
                EXPECT_EQ(tela.substr(0, fim), linux.tela.substr(0, fim));
                EXPECT_EQ(tela.substr(fim),
                          "\nMais informacoes: LEIA-ME.txt, junto com o programa.\n");
            } else {
                EXPECT_EQ(sem_cr(windows.tela), linux.tela);
            }
        }
    }
}

// What Notepad's "Unicode" and PowerShell 5.1's ">" save: UTF-16LE with a
// byte-order mark and CR LF line ends.
TEST_P(WinePipes, UTF16InputAsUTF8OnLinux) {
    {
        const Programa& p = programa();
        std::string utf16 = "\xFF\xFE";
        for (char ch : p.entradas[0]) {
            if (ch == '\n') {
                utf16 += std::string("\r\0", 2);
            }
            utf16 += std::string{ch, '\0'};
        }
        teste::DiretorioTemporario a, b;
        const auto linux = teste::roda_com_pipes(p.linux, p.entradas[0], a.caminho());
        const auto windows = teste::roda_com_pipes(p.windows, utf16, b.caminho());
        EXPECT_EQ(windows.status, 0) << p.nome;
        EXPECT_EQ(sem_cr(b.le(p.relatorio)), a.le(p.relatorio)) << p.nome;
        EXPECT_EQ(sem_cr(windows.tela), linux.tela) << p.nome;
    }
}

// A second start in the folder of a running one leaves its report alone.
TEST_P(WineConsole, AReportInUseIsLeftToTheProgramThatHoldsIt) {
    {
        const Dialogo d = dialogos()[GetParam()];
        const Programa& p = *d.programa;
        SCOPED_TRACE(p.nome);
        teste::DiretorioTemporario dir;
        teste::SessaoPty primeiro(p.windows, dir.caminho());
        ASSERT_TRUE(primeiro.espera(d.passos[0].espera, limite_ms)) << primeiro.tela();
        const auto segundo = teste::roda_com_pipes(p.windows, p.entradas[0], dir.caminho());
        EXPECT_EQ(segundo.status, 1);
        EXPECT_EQ(sem_cr(segundo.erro),
                  std::string(p.nome) + ": " + p.relatorio + " em uso por outro programa\n");
        EXPECT_EQ(segundo.tela, "");
        EXPECT_NE(dir.le(p.relatorio), "") << "the first start's report was emptied";
        primeiro.envia("\x03"); // Ctrl-C
        EXPECT_EQ(primeiro.termina(limite_ms), 0x3A) << primeiro.tela();
    }
}

// The text that Wine's console draws, without the cursor hidden and shown
// around each character it writes one at a time, and with the cursor moves
// it draws for blanks as blanks.
std::string texto_de(const std::string& tela) {
    std::string texto;
    for (size_t i = 0; i < tela.size();) {
        if (tela.compare(i, 5, "\x1b[?25") == 0 && i + 5 < tela.size()) {
            i += 6;
        } else if (tela.compare(i, 7, "\x1b[K\x1b[1C") == 0) {
            texto += ' ';
            i += 7;
        } else {
            texto += tela[i++];
        }
    }
    return texto;
}

// Waits until the drawn text holds the words.
bool espera_texto(teste::SessaoPty& pty, const std::string& palavras, int ms = limite_ms) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (texto_de(pty.tela()).find(palavras) == std::string::npos) {
        const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(
            limite - std::chrono::steady_clock::now());
        if (resta.count() <= 0 || !pty.espera("\x1b[?25h", static_cast<int>(resta.count()))) {
            return texto_de(pty.tela()).find(palavras) != std::string::npos;
        }
    }
    return true;
}

// Whether the console shows no text at all: only its control sequences.
bool nada_desenhado(const std::string& tela) {
    for (size_t i = 0; i < tela.size(); ++i) {
        if (tela[i] == '\x1b') {
            ++i;
            if (i < tela.size() && tela[i] == '[') {
                while (i + 1 < tela.size() && !(tela[i + 1] >= '@' && tela[i + 1] <= '~')) {
                    ++i;
                }
                ++i;
            }
        } else if (std::isalnum(static_cast<unsigned char>(tela[i]))) {
            return false;
        }
    }
    return true;
}

// On a busy machine Wine now and then fails to start a program at all,
// before the program runs: started from cmd, cmd says it cannot recognize
// the program it could not start (a file that is there); started alone in a
// console, the console draws nothing, however long it is waited for. Such a
// start is said and tried again, twice at most, so that only a program that
// started and did wrong fails the test.
constexpr int tentativas = 3;

void nova_tentativa(const char* nome, const std::string& porque, int tentativa) {
    std::fprintf(stderr, "wine_test: Wine did not start %s (%s; try %d of %d); starting it again\n",
                 nome, porque.c_str(), tentativa, tentativas);
}

// A program alone in its console (as after a double click in Explorer; so
// is a program that Wine starts on a terminal) waits for a key after the
// message that ends it, so the window does not close before it is read.
// Started from cmd, it ends at once.
TEST_P(WineConsole, AMessageWaitsForAKeyOnlyWhenAloneInTheConsole) {
    const std::string espera = "Pressione uma tecla para fechar";
    {
        const Programa& p = programas()[GetParam()];
        SCOPED_TRACE(p.nome);
        const std::string mensagem =
            std::string(p.nome) + ": nao foi possivel criar " + p.relatorio + ": ";
        for (int tentativa = 1;; ++tentativa) {
            teste::DiretorioTemporario dir;
            ASSERT_EQ(mkdir(dir.arquivo(p.relatorio).c_str(), 0755), 0);
            teste::SessaoPty pty(p.windows, dir.caminho());
            const bool veio =
                espera_texto(pty, mensagem, tentativa < tentativas ? limite_ms / 3 : limite_ms);
            if (!veio && tentativa < tentativas && nada_desenhado(pty.tela())) {
                nova_tentativa(p.nome, "its console drew nothing: " + sem_console(pty), tentativa);
                continue;
            }
            ASSERT_TRUE(veio) << sem_console(pty);
            ASSERT_TRUE(espera_texto(pty, espera)) << pty.tela();
            EXPECT_GT(texto_de(pty.tela()).find(espera), texto_de(pty.tela()).find(mensagem));
            // Half a second on, the console is still open and nothing is
            // drawn after the words (the whole output read so far is looked
            // at, however Wine's writes came in).
            EXPECT_TRUE(pty.segue(500)) << "ended without a key: " << pty.tela();
            const std::string desenhado = texto_de(pty.tela());
            EXPECT_EQ(desenhado.find('\n', desenhado.find(espera)), std::string::npos)
                << "ended without a key: " << pty.tela();
            pty.envia("x");
            EXPECT_EQ(pty.termina(limite_ms), 1) << pty.tela();
            break;
        }
        for (int tentativa = 1;; ++tentativa) {
            teste::DiretorioTemporario dir;
            ASSERT_EQ(mkdir(dir.arquivo(p.relatorio).c_str(), 0755), 0);
            teste::SessaoPty pty(
                std::vector<std::string>{WINE64, "cmd", "/c", std::string("Z:") + p.exe},
                dir.caminho());
            const bool veio =
                espera_texto(pty, mensagem, tentativa < tentativas ? limite_ms / 3 : limite_ms);
            if (!veio && tentativa < tentativas && nada_desenhado(pty.tela())) {
                nova_tentativa(p.nome, "cmd's console drew nothing: " + sem_console(pty),
                               tentativa);
                continue;
            }
            const int status = pty.termina(limite_ms);
            if (tentativa < tentativas &&
                texto_de(pty.tela()).find("Can't recognize") != std::string::npos &&
                access(p.exe, R_OK) == 0) {
                nova_tentativa(p.nome, "cmd could not start it", tentativa);
                continue;
            }
            EXPECT_EQ(status, 1) << pty.tela();
            EXPECT_NE(texto_de(pty.tela()).find(mensagem), std::string::npos) << pty.tela();
            EXPECT_EQ(texto_de(pty.tela()).find(espera), std::string::npos) << pty.tela();
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Programas, WineConsole, ::testing::Range<size_t>(0, 4), nome_do_programa);

} // namespace
