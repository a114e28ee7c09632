// Runs a program end to end, through pipes or through a pseudo-terminal, in a
// directory of the test's own.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include <sys/types.h>
#include <termios.h>

namespace teste {

// A fresh directory under the system's temporary folder, removed with its
// contents at the end of the test.
class DiretorioTemporario {
  public:
    DiretorioTemporario();
    ~DiretorioTemporario();
    DiretorioTemporario(const DiretorioTemporario&) = delete;
    DiretorioTemporario& operator=(const DiretorioTemporario&) = delete;

    const std::string& caminho() const {
        return caminho_;
    }
    std::string arquivo(const std::string& nome) const {
        return caminho_ + "/" + nome;
    }
    // The whole content of a file in the directory ("" when it is missing).
    std::string le(const std::string& nome) const;

  private:
    std::string caminho_;
};

struct Execucao {
    std::string tela;  // standard output
    std::string erro;  // standard error
    int status = -1;   // exit status, or -1 when ended by a signal
    int sinal = 0;     // the signal that ended it, or 0
    long pico_kib = 0; // peak resident memory seen while it ran, in KiB
};

// How a program is started, beyond its directory.
struct Opcoes {
    std::vector<std::string> ambiente; // "NAME=value", added to the environment
    std::vector<int> ignorados;        // signals ignored when the program starts
    bool sem_saida = false;            // standard output closed
    std::string saida;                 // standard output to this file, not a pipe
    long long le_ate = -1;             // the screen pipe is closed after these bytes
    bool erro_na_tela = false;         // standard error into the screen pipe, as 2>&1
    long long limite_arquivo = -1;     // the largest file it may write (RLIMIT_FSIZE)
};

// Runs the program with the given standard input (closed after it), standard
// output and error captured, and waits for its end (at most 60 s). With
// FILAS_VALGRIND set in the environment the program runs under valgrind's
// memcheck, any error it finds gives exit status 99, and the wait is
// FILAS_FATOR_VALGRIND times as long.
Execucao roda_com_pipes(const std::string& programa, const std::string& entrada,
                        const std::string& diretorio, const Opcoes& opcoes = {});
// The same for a command with its arguments.
Execucao roda_com_pipes(const std::vector<std::string>& comando, const std::string& entrada,
                        const std::string& diretorio, const Opcoes& opcoes = {});

// A program running on the slave side of a pseudo-terminal.
class SessaoPty {
  public:
    SessaoPty(const std::string& programa, const std::string& diretorio, const Opcoes& opcoes = {});
    // A command with its arguments, such as a shell.
    SessaoPty(const std::vector<std::string>& comando, const std::string& diretorio,
              const Opcoes& opcoes = {});
    ~SessaoPty();
    SessaoPty(const SessaoPty&) = delete;
    SessaoPty& operator=(const SessaoPty&) = delete;

    // Waits until the output after the last match contains the text; the
    // next search starts after it. False on timeout or end of the program.
    bool espera(const std::string& texto, int ms = 10000);
    // Waits until the terminal is in the non-canonical mode of a key wait.
    bool espera_tecla(int ms = 10000);
    // Waits until none of these input and local flags is set in the
    // terminal's mode, reading the program's output meanwhile.
    bool espera_modo(tcflag_t sem_entrada, tcflag_t sem_local, int ms = 10000);
    // Reads the program's output for ms milliseconds; false if the program's
    // side of the terminal closed before (the program ended).
    bool segue(int ms);
    void envia(const std::string& texto);
    void sinal(int numero);
    // Waits for the end of the program and reads what is left of its output.
    // Returns the exit status, or -1 when a signal ended it (see sinal_final).
    int termina(int ms = 10000);
    int sinal_final() const {
        return sinal_final_;
    }
    const std::string& tela() const {
        return tela_;
    }
    pid_t pid() const {
        return pid_;
    }
    // The terminal's mode as the program sees it, and as it was at the start.
    termios modo() const;
    // Sets the terminal's mode from outside, as a shell does when it takes
    // the terminal back.
    void muda_modo(const termios& modo);
    // The system call the program waits in (-1 when it runs or has ended).
    long chamada() const;
    // Waits until the program waits in one of these system calls.
    bool espera_chamada(std::initializer_list<long> chamadas, int ms = 10000) const;
    // Waits until the program is stopped.
    bool espera_parada(int ms = 10000) const;
    const termios& modo_inicial() const {
        return modo_inicial_;
    }

  private:
    enum class Leitura { nada, lida, fechada };
    // One read of the program's output, waiting at most ms for it.
    Leitura le(int ms);
    // Whether that read found output.
    bool le_mais(int ms);

    pid_t pid_ = -1;
    int mestre_ = -1;
    bool fim_ = false;
    int sinal_final_ = 0;
    std::string tela_;
    size_t marca_ = 0;
    termios modo_inicial_{};
};

// Same terminal mode, as far as a program can change it.
bool mesmo_modo(const termios& a, const termios& b);

// What a program writes to a terminal at its end: colours reset, cursor shown,
// then a fresh line for the shell's prompt.
inline const std::string restauro = "\x1b[0m\x1b[?25h\r\n";

// How many times the part occurs in the text.
size_t conta(const std::string& texto, const std::string& parte);

// One step of a terminal dialogue: wait for the text, then send the answer;
// a key answer also waits for the terminal's key mode first.
struct Passo {
    std::string espera;
    std::string envia;
    bool tecla = false;
};

// Plays the steps in order; false, with the screen so far in the failure
// message of the caller, when a text does not come.
bool conversa(SessaoPty& pty, const std::vector<Passo>& passos);

} // namespace teste
