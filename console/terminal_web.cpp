// The terminal backend of the web page (WebAssembly in a browser). The page
// (web/pagina/filas.js) is the terminal: an xterm.js screen that interprets the same
// ECMA-48 control sequences as a POSIX terminal, a line editor of its own
// (web/terminal/linha.js) and the input queue that the program reads (web/terminal/entrada.js).
// Standard input, output and error are the page's terminal device
// (web/programa/pre.js); a key wait reads from the queue through web/programa/terminal.js.
//
// The page's line editor is a terminal's canonical mode: the typed text is
// echoed, Backspace erases one character (all bytes of a UTF-8 one) and
// Enter hands the line over. During a key wait it gives the bytes one at a
// time, without echo, as the raw mode of a POSIX terminal does; a key that
// sends several bytes (an arrow, a function key, Alt+key, a multi-byte
// character) arrives as one input event, whose bytes are read whole here.
// Whatever else that event held stays in the queue: console's pergunta drops
// it with descarta_entrada after its key, as a terminal's flush does.
//
// There are no signals: Ctrl-C and Ctrl-\ are taken by the page, which ends
// the program while it waits for input (everything written has gone out then)
// and gives the screen back its colours and a visible cursor, as an end
// signal does on a POSIX terminal. A browser has no job control: no Ctrl-Z.
#include "console/console.h"
#include "console/painel.h"
#include "console/terminal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

extern "C" {
// Given by web/programa/terminal.js.
// The page's terminal in the key mode (1) or in its line mode (0).
void filas_modo_tecla(int tecla);
// The next byte typed in the key mode; waits for it (the program is suspended
// and resumed by the page: an asynchronous import).
int filas_tecla();
// The next byte of the same input event as the byte before, or -1.
int filas_resto_da_tecla();
// Drops the input typed and not yet read, the rest of the last key's input
// event and the line being edited too.
void filas_descarta();
// A run's entries, as the program stores them, for the page's study panel.
void filas_corrida(const double* entradas, int n);
}

namespace console {

namespace {

constexpr char restaura_tela[] = "\x1b[0m\x1b[?25h";

bool preparado = false;
bool tela_alterada = false; // a control sequence has been written
bool tela_usada = false;    // the program has written its screen
bool terminado = false;     // the screen has been given back at the end

void escreve_tudo(const char* texto, size_t tamanho) {
    while (tamanho > 0) {
        const ssize_t escrito = write(STDOUT_FILENO, texto, tamanho);
        if (escrito <= 0) {
            return;
        }
        texto += escrito;
        tamanho -= static_cast<size_t>(escrito);
    }
}

// The end of the program: the screen gets back its colours and a visible
// cursor, and the page's next text starts on a fresh line.
void termina_terminal(bool inicio_de_linha = false) {
    if (terminado) {
        return;
    }
    terminado = true;
    if (tela_alterada) {
        escreve_tudo(restaura_tela, sizeof restaura_tela - 1);
    }
    if (tela_usada && !inicio_de_linha) {
        escreve_tudo("\n", 1);
    }
}

void restaura_no_fim() {
    // The screen text still buffered goes out before the screen is restored.
    std::fflush(stdout);
    termina_terminal();
}

void prepara() {
    if (preparado) {
        return;
    }
    preparado = true;
    std::atexit(restaura_no_fim);
}

void escreve_controle(const char* sequencia) {
    prepara();
    std::fputs(sequencia, stdout);
    tela_alterada = true;
}

// The next byte of the key being read, or -1.
int byte_seguinte() {
    return filas_resto_da_tecla();
}

} // namespace

void terminal::prepara() {
    console::prepara();
}

bool terminal::teclado() {
    return true;
}

int terminal::tecla() {
    filas_modo_tecla(1);
    const int byte = filas_tecla();
    const int tecla = byte >= 0 ? terminal::tecla_de_bytes(byte, byte_seguinte) : EOF;
    filas_modo_tecla(0);
    return tecla;
}

void terminal::usa_tela() {
    tela_usada = true;
}

bool terminal::tela_fechada(int) {
    return false; // the page's screen never closes under the program
}

int terminal::sinal_pendente() {
    return 0;
}

void terminal::termina_por_sinal(int sinal) {
    termina_terminal();
    std::_Exit(128 + sinal);
}

void terminal::inicio_leitura() {}

void terminal::fim_leitura() {}

void terminal::inicio_escrita() {}

void terminal::fim_escrita() {}

long terminal::escreve_tela(const char* texto, unsigned long tamanho) {
    unsigned long feito = 0;
    while (feito < tamanho) {
        const ssize_t escrito = write(STDOUT_FILENO, texto + feito, tamanho - feito);
        if (escrito < 0) {
            return -1;
        }
        feito += static_cast<unsigned long>(escrito);
    }
    return static_cast<long>(feito);
}

// Through the stream: the report lives in the page's memory, where writing
// past the stream saves nothing.
bool terminal::escreve_relatorio(std::FILE* relatorio, const char* texto, unsigned long tamanho) {
    return std::fwrite(texto, 1, tamanho, relatorio) == tamanho;
}

void terminal::antes_da_mensagem(bool inicio_de_linha) {
    console::prepara();
    termina_terminal(inicio_de_linha);
}

// The page's screen stays after the program: the message stays readable.
void terminal::avisou() {}

// The page runs one program at a time, in a file system of its own: no other
// writer can hold the report.
std::FILE* terminal::abre_relatorio(const char* nome, bool& em_uso) {
    em_uso = false;
    return std::fopen(nome, "w");
}

void clrscr() {
    char sequencia[32];
    std::snprintf(sequencia, sizeof sequencia, "\x1b[%d;%dm\x1b[2J\x1b[H", terminal::sgr_frente(),
                  terminal::sgr_fundo());
    escreve_controle(sequencia);
}

void _setcursortype(int tipo) {
    escreve_controle(tipo == 0 ? "\x1b[?25l" : "\x1b[?25h");
}

void descarta_entrada() {
    filas_descarta();
}

void entradas_da_corrida(const double* entradas, int n) {
    filas_corrida(entradas, n);
}

} // namespace console
