// The screen and report streams hold 64 KiB before they write: nothing goes
// out per line or per kilobyte, only at the flush before a read.
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console/bloco.h"
#include "console/console.h"
#include "processo.h"

namespace {

// Runs the body in a child process and returns the number it writes into
// the pipe (-1 when it writes none).
template <typename Corpo>
long no_filho(Corpo corpo) {
    int canal[2];
    if (pipe(canal) != 0) {
        return -1;
    }
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(canal[0]);
        const long valor = corpo();
        (void)!write(canal[1], &valor, sizeof valor);
        _exit(0);
    }
    close(canal[1]);
    long valor = -1;
    if (read(canal[0], &valor, sizeof valor) != sizeof valor) {
        valor = -1;
    }
    close(canal[0]);
    waitpid(pid, nullptr, 0);
    return valor;
}

long tamanho_de(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

const std::string texto(60000, 'x');

TEST(ConsoleStreams, TheScreenHoldsSixtyKilobytesBeforeItWrites) {
    teste::DiretorioTemporario dir;
    const std::string arquivo = dir.arquivo("tela");
    const long escrito = no_filho([&] {
        std::FILE* tela = std::fopen(arquivo.c_str(), "w");
        dup2(fileno(tela), STDOUT_FILENO);
        std::fwrite(texto.data(), 1, texto.size(), stdout);
        return tamanho_de(STDOUT_FILENO);
    });
    EXPECT_EQ(escrito, 0);
}

TEST(ConsoleStreams, TheReportHoldsSixtyKilobytesBeforeItWrites) {
    teste::DiretorioTemporario dir;
    const std::string caminho = dir.caminho();
    const long escrito = no_filho([&] {
        if (chdir(caminho.c_str()) != 0) {
            return -2L;
        }
        std::FILE* relatorio = console::cria_relatorio("prova.out");
        if (relatorio == nullptr) {
            return -3L;
        }
        std::fwrite(texto.data(), 1, texto.size(), relatorio);
        return tamanho_de(fileno(relatorio));
    });
    EXPECT_EQ(escrito, 0);
}

} // namespace

namespace {

TEST(ConsoleStreams, AScreenWriteThatFailedOnceIsAFailureEvenIfTheNextSucceeds) {
    // The screen is a pipe that is full for a moment: a write fails (EAGAIN),
    // then the reader catches up. The text lost then is a failed screen
    // write, found at the next flush, which itself succeeds.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        int canal[2];
        if (pipe(canal) != 0) {
            _exit(10);
        }
        fcntl(canal[1], F_SETFL, O_NONBLOCK);
        fcntl(canal[0], F_SETFL, O_NONBLOCK);
        dup2(canal[1], STDOUT_FILENO);
        const int nulo = open("/dev/null", O_RDWR);
        dup2(nulo, STDIN_FILENO);
        dup2(nulo, STDERR_FILENO);
        char bloco[4096] = {};
        while (write(canal[1], bloco, sizeof bloco) > 0) {
        }
        const std::string texto(70000, 'x');
        std::fwrite(texto.data(), 1, texto.size(), stdout); // fails: the pipe is full
        while (read(canal[0], bloco, sizeof bloco) > 0) {
        }
        console::getch(); // flushes the screen first
        _exit(0);
    }
    int estado = 0;
    waitpid(pid, &estado, 0);
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 1);
}

} // namespace

namespace {

bool espera_escrita(pid_t pid) {
    for (int i = 0; i < 20000; ++i) {
        std::ifstream chamada("/proc/" + std::to_string(pid) + "/syscall");
        long numero = -1;
        if (chamada >> numero && numero == SYS_write) {
            return true;
        }
        usleep(500);
    }
    return false;
}

// A long text of 64-byte lines to a screen pipe that holds exactly 4096
// bytes, with no reader: the write waits with 64 whole lines written, and an
// end signal then cuts it there, at the line end it stands on. The screen
// gets those 4096 bytes, the report the same.
TEST(ConsoleStreams, AnEndSignalCutsALongWriteAtTheLineEndItStandsOn) {
    teste::DiretorioTemporario dir;
    int canal[2];
    ASSERT_EQ(pipe(canal), 0);
    ASSERT_EQ(fcntl(canal[1], F_SETPIPE_SZ, 4096), 4096);
    std::string linhas;
    for (int i = 0; i < 1000; ++i) {
        linhas += std::string(63, static_cast<char>('a' + i % 26)) + "\n";
    }
    const std::string caminho = dir.caminho();
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(canal[0]);
        dup2(canal[1], STDOUT_FILENO);
        if (chdir(caminho.c_str()) != 0) {
            _exit(10);
        }
        std::FILE* relatorio = console::cria_relatorio("prova.out");
        if (relatorio == nullptr) {
            _exit(11);
        }
        console::tela_e_relatorio(linhas);
        _exit(12); // not reached: the signal ends it after the cut
    }
    close(canal[1]);
    ASSERT_TRUE(espera_escrita(pid));
    kill(pid, SIGTERM);
    // The program ends with nothing more to write; only then is the pipe
    // read (a program that wanted to write more waits, and is read after 10 s).
    int estado = 0;
    bool terminou = false;
    for (int i = 0; i < 20000 && !terminou; ++i) {
        terminou = waitpid(pid, &estado, WNOHANG) == pid;
        if (!terminou) {
            usleep(500);
        }
    }
    std::string tela;
    char bloco[8192];
    for (ssize_t lido; (lido = read(canal[0], bloco, sizeof bloco)) > 0;) {
        tela.append(bloco, static_cast<size_t>(lido));
    }
    close(canal[0]);
    if (!terminou) {
        waitpid(pid, &estado, 0);
    }
    EXPECT_TRUE(terminou) << "it waited to write more";
    ASSERT_TRUE(WIFSIGNALED(estado)) << estado;
    EXPECT_EQ(WTERMSIG(estado), SIGTERM);
    EXPECT_EQ(tela.size(), 4096u);
    EXPECT_TRUE(tela == linhas.substr(0, tela.size()));
    EXPECT_EQ(dir.le("prova.out").size(), tela.size());
    EXPECT_TRUE(dir.le("prova.out") == tela);
}

} // namespace

namespace {

// What a child that ends by a signal left: its screen, its report and the
// signal (0 when it ended otherwise).
struct Fim {
    std::string tela;
    std::string relatorio;
    int sinal = 0;
};

// Runs the body in a child whose screen is a file and whose report is
// prova.out, both in the directory.
template <typename Corpo>
Fim em_filho_com_relatorio(const teste::DiretorioTemporario& dir, Corpo corpo) {
    const std::string caminho = dir.caminho();
    const std::string tela = dir.arquivo("tela");
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(tela.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0 || chdir(caminho.c_str()) != 0) {
            _exit(10);
        }
        if (console::cria_relatorio("prova.out") == nullptr) {
            _exit(11);
        }
        corpo();
        _exit(12);
    }
    int estado = 0;
    waitpid(pid, &estado, 0);
    Fim fim;
    fim.sinal = WIFSIGNALED(estado) ? WTERMSIG(estado) : 0;
    fim.tela = dir.le("tela");
    fim.relatorio = dir.le("prova.out");
    return fim;
}

// An end signal that waits is taken at the next safe point: the text written
// before it, still in the streams' buffers or gathered in a block, reaches
// the screen and the report first.
TEST(ConsoleStreams, AnEndSignalTakenAtASafePointLeavesWhatWasWrittenInBoth) {
    const std::string linhas = "primeira linha\nsegunda linha\n";
    const struct {
        const char* nome;
        void (*corpo)(const std::string& linhas);
    } casos[] = {
        {"a short text, in the buffers",
         [](const std::string& texto) {
             console::tela_e_relatorio(texto);
             std::raise(SIGTERM);
             console::ponto_seguro();
         }},
        {"lines gathered in a block",
         [](const std::string& texto) {
             static console::Bloco bloco;
             bloco.poe(texto);
             std::raise(SIGTERM);
             bloco.ponto_seguro();
         }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        teste::DiretorioTemporario dir;
        const Fim fim = em_filho_com_relatorio(dir, [&] { caso.corpo(linhas); });
        EXPECT_EQ(fim.sinal, SIGTERM);
        EXPECT_EQ(fim.tela, linhas);
        EXPECT_EQ(fim.relatorio, linhas);
    }
}

} // namespace
