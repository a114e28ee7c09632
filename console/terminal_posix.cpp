// The terminal backend for POSIX terminals.
//
// ECMA-48 control sequences written by this layer:
//   SGR  CSI n;m m   select graphic rendition: 30-37/90-97 foreground,
//                    40-47/100-107 background, 39/49 default colours, 0 reset
//   ED   CSI 2 J     erase the whole display (in the current background)
//   CUP  CSI H       cursor to the top-left corner (home)
//   DECTCEM CSI ? 25 l / h   hide / show the text cursor
#include "console/console.h"
#include "console/painel.h"
#include "console/terminal.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace console {

namespace {

constexpr char restaura_tela[] = "\x1b[0m\x1b[?25h";
constexpr char oculta_cursor[] = "\x1b[?25l";

// Milliseconds to wait for the rest of a key that sends several bytes.
constexpr int espera_sequencia_ms = 50;

// --- State of the terminal --------------------------------------------------
//
// Three kinds of handler run beside the program: trata_fim (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT), trata_parada (SIGTSTP, SIGTTIN, SIGTTOU) and
// trata_continuacao (SIGCONT). What they read or write is in `visto`; what
// only the program itself uses is below it. A value that a handler reads
// together with another is published behind std::atomic_signal_fence.
//
// flag              written by               read by                 meaning
// tela_tty          prepara                  handlers                the screen is a terminal
// entrada_terminal  prepara                  handlers                keys come from a terminal
// modo_original,    captura_modo             handlers                the terminal's own mode
//   modo_tecla                                                       and the key mode
// modo_conhecido    captura_modo             handlers                both modes have been read
// tela_alterada     escreve_controle         handlers                a control sequence went out
// quer_tecla        the key wait             aplica_modo             a key wait is in progress
// modo_alterado     aplica_modo, the key     handlers, the key       the terminal is in the key
//                   wait, devolve_terminal   wait                    mode
// tela_usada        usa_tela                 termina_terminal        the screen has been written
// terminado         termina_terminal         termina_terminal        given back at the end
// sinal_recebido    trata_fim                safe points, reads      an end signal waits
// lendo             inicio/fim_leitura       trata_fim               a read waits: an end signal
//                                                                    ends the program at once
// escrevendo        inicio/fim_escrita       trata_parada,           a screen write is going on
//                                            retoma_terminal
// retoma_pendente   retoma_terminal          fim_escrita             the screen's state waits for
//                                                                    the end of the write
// parada_pendente   trata_parada (Ctrl-Z)    escreve_tela,           a stop waits for a line end
//                                            fim_escrita             or the end of the write
// estado_tela,      atualiza_estado          reescreve_estado        what a continuation writes
//   tamanho_estado,                                                  (colours, hidden cursor), in
//   estado_atual                                                     two buffers: a handler never
//                                                                    reads the one being rewritten
struct Visto {
    bool tela_tty = false;
    bool entrada_terminal = false;
    termios modo_original{};
    termios modo_tecla{};
    // The terminal's own mode is read in the foreground only: a program
    // started in the background would read the mode of whatever owns the
    // terminal then (a shell's line editor keeps it raw while it waits for a
    // command).
    volatile std::sig_atomic_t modo_conhecido = 0;
    volatile std::sig_atomic_t tela_alterada = 0;
    volatile std::sig_atomic_t quer_tecla = 0;
    volatile std::sig_atomic_t modo_alterado = 0;
    volatile std::sig_atomic_t tela_usada = 0;
    volatile std::sig_atomic_t terminado = 0;
    volatile std::sig_atomic_t sinal_recebido = 0;
    volatile std::sig_atomic_t lendo = 0;
    volatile std::sig_atomic_t escrevendo = 0;
    volatile std::sig_atomic_t retoma_pendente = 0;
    volatile std::sig_atomic_t parada_pendente = 0;
    char estado_tela[2][48] = {};
    volatile std::sig_atomic_t tamanho_estado[2] = {0, 0};
    volatile std::sig_atomic_t estado_atual = 0;
};
Visto visto;

// The program's own: never read by a handler.
bool preparado = false;
bool saida_terminal = false; // control sequences go to the screen
bool cursor_oculto = false;
int codigo_frente = 39; // the colours of the last clrscr
int codigo_fundo = 49;
bool houve_clrscr = false;

void escreve_tudo(const char* texto, size_t tamanho) {
    while (tamanho > 0) {
        const ssize_t escrito = write(STDOUT_FILENO, texto, tamanho);
        if (escrito < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        texto += escrito;
        tamanho -= static_cast<size_t>(escrito);
    }
}

bool em_primeiro_plano(int fd) {
    return tcgetpgrp(fd) == getpgrp();
}

// Reads the terminal's own mode, once, when the program is in the
// foreground. Async-signal-safe.
void captura_modo() {
    if (visto.modo_conhecido || !em_primeiro_plano(STDIN_FILENO)) {
        return;
    }
    if (tcgetattr(STDIN_FILENO, &visto.modo_original) == 0) {
        visto.modo_tecla = visto.modo_original;
        visto.modo_tecla.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        visto.modo_tecla.c_cc[VMIN] = 1;
        visto.modo_tecla.c_cc[VTIME] = 0;
        // The two modes are complete before a handler can see the flag.
        std::atomic_signal_fence(std::memory_order_release);
        visto.modo_conhecido = 1;
    }
}

// Sets the mode the program wants now, the key mode during a key wait and
// the terminal's own otherwise, when it runs in the foreground; in the
// background the mode is left alone. Async-signal-safe.
void aplica_modo() {
    if (!em_primeiro_plano(STDIN_FILENO)) {
        return;
    }
    captura_modo();
    if (visto.modo_conhecido) {
        std::atomic_signal_fence(std::memory_order_acquire);
        visto.modo_alterado = visto.quer_tecla;
        tcsetattr(STDIN_FILENO, TCSANOW,
                  visto.quer_tecla ? &visto.modo_tecla : &visto.modo_original);
    }
}

// Gives the terminal back its mode, colours and cursor. Async-signal-safe.
void devolve_terminal() {
    if (visto.modo_alterado) {
        tcsetattr(STDIN_FILENO, TCSANOW, &visto.modo_original);
        visto.modo_alterado = 0;
    }
    if (visto.tela_alterada) {
        escreve_tudo(restaura_tela, sizeof restaura_tela - 1);
    }
}

// The colours of the last clrscr and the hidden cursor, on the screen again.
// Async-signal-safe.
void reescreve_estado() {
    if (visto.tela_alterada) {
        const int i = visto.estado_atual;
        std::atomic_signal_fence(std::memory_order_acquire);
        escreve_tudo(visto.estado_tela[i], static_cast<size_t>(visto.tamanho_estado[i]));
    }
}

// Puts back what the program had before a stop, when it runs in the
// foreground again; the screen's part waits for the end of a screen write in
// progress. Async-signal-safe.
void retoma_terminal() {
    const int fd = visto.entrada_terminal ? STDIN_FILENO : STDOUT_FILENO;
    if (!visto.entrada_terminal && !visto.tela_tty) {
        return;
    }
    if (!em_primeiro_plano(fd)) {
        return; // in the background: the terminal is not ours now
    }
    if (visto.entrada_terminal) {
        aplica_modo();
    }
    if (visto.escrevendo) {
        visto.retoma_pendente = 1;
        return;
    }
    reescreve_estado();
}

// The end of the program on a terminal: restored, then a fresh line, so the
// shell's prompt starts at the left margin. Async-signal-safe.
void termina_terminal(bool inicio_de_linha = false) {
    if (visto.terminado) {
        return;
    }
    visto.terminado = 1;
    devolve_terminal();
    if (visto.tela_tty && visto.tela_usada && !inicio_de_linha) {
        escreve_tudo("\n", 1);
    }
}

void restaura_no_fim() {
    // The screen text still buffered goes out before the terminal is restored.
    std::fflush(stdout);
    termina_terminal();
}

// An end signal: recorded, and taken at the next safe point (after the line
// being written), where the screen and the report get everything written
// so far. During a read everything has gone out already, so the program
// ends at once; so does a second end signal that comes before the first
// has been taken.
extern "C" void trata_fim(int sinal) {
    if (!visto.lendo && visto.sinal_recebido == 0) {
        visto.sinal_recebido = sinal;
        return;
    }
    termina_terminal();
    std::signal(sinal, SIG_DFL);
    std::raise(sinal);
}

struct sigaction acao_parada {};

// The stop itself: the terminal is given back first, the program stops by
// the signal's default action, and the terminal is taken again when the
// program goes on. Called with the stop signals blocked. Async-signal-safe.
void para(int sinal) {
    devolve_terminal();
    struct sigaction padrao {};
    padrao.sa_handler = SIG_DFL;
    sigemptyset(&padrao.sa_mask);
    sigaction(sinal, &padrao, nullptr);
    sigset_t mascara;
    sigemptyset(&mascara);
    sigaddset(&mascara, sinal);
    sigset_t antes;
    sigprocmask(SIG_UNBLOCK, &mascara, &antes);
    std::raise(sinal); // the program stops here until SIGCONT
    sigprocmask(SIG_SETMASK, &antes, nullptr);
    sigaction(sinal, &acao_parada, nullptr);
    // Also when the stop did not happen (a process group without a shell to
    // continue it), the terminal gets back what the program had.
    retoma_terminal();
}

// A stop: Ctrl-Z during a screen write waits for the end of the line being
// written (parada_pendente), so that the terminal's reset never lands inside
// the text; any other stop (a read or a write tried in the background, which
// cannot go on) is taken at once.
extern "C" void trata_parada(int sinal) {
    const int erro = errno;
    if (sinal == SIGTSTP && visto.escrevendo) {
        visto.parada_pendente = sinal;
    } else {
        para(sinal);
    }
    errno = erro;
}

// Takes a stop that waited for a line end, outside any handler.
void toma_parada_pendente() {
    if (visto.parada_pendente == 0) {
        return;
    }
    sigset_t paradas;
    sigemptyset(&paradas);
    for (int sinal : {SIGTSTP, SIGTTIN, SIGTTOU}) {
        sigaddset(&paradas, sinal);
    }
    sigset_t antes;
    sigprocmask(SIG_BLOCK, &paradas, &antes);
    const int sinal = visto.parada_pendente;
    visto.parada_pendente = 0;
    const int escrevia = visto.escrevendo;
    visto.escrevendo = 0; // what the continuation puts back goes out at once
    std::atomic_signal_fence(std::memory_order_seq_cst);
    para(sinal);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    visto.escrevendo = escrevia;
    sigprocmask(SIG_SETMASK, &antes, nullptr);
}

extern "C" void trata_continuacao(int) {
    const int erro = errno;
    retoma_terminal();
    errno = erro;
}

// Rewrites what a continuation puts back on the screen.
void atualiza_estado() {
    const int livre = 1 - visto.estado_atual;
    int tamanho = 0;
    if (houve_clrscr) {
        tamanho = std::snprintf(visto.estado_tela[livre], sizeof visto.estado_tela[livre],
                                "\x1b[%d;%dm", codigo_frente, codigo_fundo);
    }
    if (cursor_oculto) {
        std::memcpy(visto.estado_tela[livre] + tamanho, oculta_cursor, sizeof oculta_cursor - 1);
        tamanho += static_cast<int>(sizeof oculta_cursor - 1);
    }
    visto.tamanho_estado[livre] = tamanho;
    // The new text is complete before a handler can choose it.
    std::atomic_signal_fence(std::memory_order_release);
    visto.estado_atual = livre;
}

// Descriptors 0, 1 and 2 stay taken, so that no file opened later becomes a
// standard stream.
void abre_padroes() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            const int novo = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
            if (novo >= 0 && novo != fd) {
                dup2(novo, fd);
                close(novo);
            }
        }
    }
}

struct sigaction acao_de(void (*tratador)(int)) {
    struct sigaction acao {};
    acao.sa_handler = tratador;
    // No stop inside a handler: with these blocked, its writes and mode
    // changes go through also from the background.
    sigemptyset(&acao.sa_mask);
    sigaddset(&acao.sa_mask, SIGTSTP);
    sigaddset(&acao.sa_mask, SIGTTIN);
    sigaddset(&acao.sa_mask, SIGTTOU);
    // An interrupted read goes on after the handler, so a stop never looks
    // like the end of the input.
    acao.sa_flags = SA_RESTART;
    return acao;
}

void instala(int sinal, void (*tratador)(int)) {
    const struct sigaction acao = acao_de(tratador);
    // A signal that the program was started to ignore stays ignored.
    struct sigaction anterior {};
    if (sigaction(sinal, nullptr, &anterior) == 0 && anterior.sa_handler != SIG_IGN) {
        sigaction(sinal, &acao, nullptr);
    }
}

void prepara() {
    if (preparado) {
        return;
    }
    preparado = true;
    abre_padroes();
    const char* term = std::getenv("TERM");
    visto.tela_tty = isatty(STDOUT_FILENO) == 1;
    saida_terminal = visto.tela_tty && !(term != nullptr && std::strcmp(term, "dumb") == 0);
    termios modo{};
    visto.entrada_terminal = isatty(STDIN_FILENO) == 1 && tcgetattr(STDIN_FILENO, &modo) == 0;
    if (visto.entrada_terminal) {
        captura_modo();
    }
    std::atexit(restaura_no_fim);
    // A screen that is a closed pipe shows as a failed write, not as death.
    std::signal(SIGPIPE, SIG_IGN);
    for (int sinal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        instala(sinal, trata_fim);
    }
    acao_parada = acao_de(trata_parada);
    for (int sinal : {SIGTSTP, SIGTTIN, SIGTTOU}) {
        instala(sinal, trata_parada);
    }
    instala(SIGCONT, trata_continuacao);
}

void escreve_controle(const char* sequencia) {
    prepara();
    if (saida_terminal) {
        std::fputs(sequencia, stdout);
        visto.tela_alterada = 1;
    }
}

// --- Keys --------------------------------------------------------------------

// Waits a little for the next byte of a key; -1 when none comes.
int byte_seguinte() {
    pollfd pf{STDIN_FILENO, POLLIN, 0};
    int pronto;
    do {
        pronto = poll(&pf, 1, espera_sequencia_ms);
    } while (pronto < 0 && errno == EINTR);
    if (pronto <= 0) {
        return -1;
    }
    unsigned char byte;
    ssize_t lido;
    do {
        lido = read(STDIN_FILENO, &byte, 1);
    } while (lido < 0 && errno == EINTR);
    return lido == 1 ? byte : -1;
}

// In the background the read stops the program, and the continuation in the
// foreground sets the key mode.
void entra_modo_tecla() {
    visto.quer_tecla = 1;
    aplica_modo();
}

void sai_modo_tecla() {
    visto.quer_tecla = 0;
    if (visto.modo_alterado) {
        tcsetattr(STDIN_FILENO, TCSANOW, &visto.modo_original);
        visto.modo_alterado = 0;
    }
}

int tecla_do_terminal() {
    entra_modo_tecla();
    unsigned char byte = 0;
    ssize_t lido;
    do {
        lido = read(STDIN_FILENO, &byte, 1);
    } while (lido < 0 && errno == EINTR);
    const int tecla = lido == 1 ? terminal::tecla_de_bytes(byte, byte_seguinte) : EOF;
    sai_modo_tecla();
    return tecla;
}

} // namespace

void terminal::prepara() {
    console::prepara();
}

bool terminal::teclado() {
    console::prepara();
    return visto.entrada_terminal;
}

int terminal::tecla() {
    return tecla_do_terminal();
}

void terminal::usa_tela() {
    visto.tela_usada = 1;
}

bool terminal::tela_fechada(int erro) {
    return erro == EPIPE;
}

int terminal::sinal_pendente() {
    return visto.sinal_recebido;
}

void terminal::termina_por_sinal(int sinal) {
    termina_terminal();
    std::signal(sinal, SIG_DFL);
    sigset_t mascara;
    sigemptyset(&mascara);
    sigaddset(&mascara, sinal);
    sigprocmask(SIG_UNBLOCK, &mascara, nullptr);
    std::raise(sinal);
    std::_Exit(128 + sinal); // not reached: the signal ends the program
}

void terminal::inicio_leitura() {
    visto.lendo = 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (visto.sinal_recebido != 0) {
        terminal::termina_por_sinal(visto.sinal_recebido);
    }
}

void terminal::fim_leitura() {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    visto.lendo = 0;
}

void terminal::inicio_escrita() {
    visto.escrevendo = 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

void terminal::fim_escrita() {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    visto.escrevendo = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (visto.parada_pendente) {
        const int erro = errno;
        toma_parada_pendente();
        errno = erro;
    }
    if (visto.retoma_pendente) {
        const int erro = errno;
        visto.retoma_pendente = 0;
        if (em_primeiro_plano(STDOUT_FILENO)) {
            reescreve_estado();
        }
        errno = erro;
    }
}

namespace {

// Where the line being written ends: at feito itself when a line has just
// ended there, else after the next line break (or at the end of the text).
unsigned long fim_da_linha(const char* texto, unsigned long feito, unsigned long tamanho) {
    if (feito > 0 && texto[feito - 1] == '\n') {
        return feito;
    }
    const void* fim = std::memchr(texto + feito, '\n', tamanho - feito);
    return fim == nullptr ? tamanho
                          : static_cast<unsigned long>(static_cast<const char*>(fim) - texto + 1);
}

} // namespace

long terminal::escreve_tela(const char* texto, unsigned long tamanho) {
    terminal::inicio_escrita();
    unsigned long feito = 0;
    // An end signal that has come while the text was going out.
    bool fim = false;
    while (feito < tamanho) {
        // A stop or an end signal waits for the end of the line being
        // written: there the program stops and then writes the rest, or the
        // write ends.
        unsigned long limite = tamanho;
        if (visto.parada_pendente || fim) {
            limite = fim_da_linha(texto, feito, tamanho);
            if (limite == feito) {
                if (fim) {
                    break;
                }
                toma_parada_pendente();
                continue;
            }
        }
        const ssize_t escrito = write(STDOUT_FILENO, texto + feito, limite - feito);
        if (escrito < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int erro = errno;
            terminal::fim_escrita();
            errno = erro;
            return -1;
        }
        feito += static_cast<unsigned long>(escrito);
        fim = visto.sinal_recebido != 0;
    }
    terminal::fim_escrita();
    return static_cast<long>(feito);
}

bool terminal::escreve_relatorio(std::FILE* relatorio, const char* texto, unsigned long tamanho) {
    if (std::fflush(relatorio) != 0) {
        return false;
    }
    const int fd = fileno(relatorio);
    unsigned long feito = 0;
    while (feito < tamanho) {
        const ssize_t escrito = write(fd, texto + feito, tamanho - feito);
        if (escrito < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        feito += static_cast<unsigned long>(escrito);
    }
    return true;
}

void terminal::antes_da_mensagem(bool inicio_de_linha) {
    console::prepara();
    termina_terminal(inicio_de_linha);
}

// A terminal stays open after the program: the message stays readable.
void terminal::avisou() {}

// The report is opened without emptying it, then locked (a lock of the
// whole file, for writing, which every start of the four programs asks for),
// and only then emptied. A file system without locks leaves it unlocked. A
// device or a pipe in the report's place is neither locked (/dev/null is one
// file for every program on the machine) nor emptied, as with "w".
std::FILE* terminal::abre_relatorio(const char* nome, bool& em_uso) {
    em_uso = false;
    // A FIFO in the report's place holds the open until it has a reader: a
    // wait like a read, which an end signal ends at once.
    terminal::inicio_leitura();
    const int fd = open(nome, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    const int erro_da_abertura = errno;
    terminal::fim_leitura();
    errno = erro_da_abertura;
    if (fd < 0) {
        return nullptr;
    }
    struct stat estado {};
    const bool arquivo = fstat(fd, &estado) == 0 && S_ISREG(estado.st_mode);
    struct flock trava {};
    trava.l_type = F_WRLCK;
    trava.l_whence = SEEK_SET;
    int erro = 0;
    if (arquivo && fcntl(fd, F_SETLK, &trava) == -1 && (errno == EACCES || errno == EAGAIN)) {
        em_uso = true;
    } else if (arquivo && ftruncate(fd, 0) != 0) {
        erro = errno;
    } else if (std::FILE* relatorio = fdopen(fd, "w")) {
        return relatorio;
    } else {
        erro = errno;
    }
    close(fd);
    errno = erro;
    return nullptr;
}

void clrscr() {
    codigo_frente = terminal::sgr_frente();
    codigo_fundo = terminal::sgr_fundo();
    houve_clrscr = true;
    char sequencia[32];
    std::snprintf(sequencia, sizeof sequencia, "\x1b[%d;%dm\x1b[2J\x1b[H", codigo_frente,
                  codigo_fundo);
    escreve_controle(sequencia);
    atualiza_estado();
}

void _setcursortype(int tipo) {
    cursor_oculto = tipo == 0;
    escreve_controle(tipo == 0 ? oculta_cursor : "\x1b[?25h");
    atualiza_estado();
}

void descarta_entrada() {
    prepara();
    if (visto.entrada_terminal) {
        tcflush(STDIN_FILENO, TCIFLUSH);
    }
}

// A terminal shows nothing beside the screen.
void entradas_da_corrida(const double*, int) {}

} // namespace console
