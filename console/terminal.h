// The seam inside the console layer. What every platform shares has a file
// for each concern: the screen and report streams, their failures and the
// ends they cause (fluxos.cpp), the screen-and-report write path
// (escrita.cpp), standard input decoded (entrada.cpp), the number lexer and
// its conversions (numero.h, numero.cpp), the number prompt and the key waits
// (leitura.cpp), the command line (argumentos.cpp), the colours set for the
// next clear (cores.cpp), the keys of a terminal's bytes (tecla.cpp).
// Each platform has a terminal backend, chosen by the build:
// terminal_posix.cpp for POSIX terminals, terminal_windows.cpp for the Win32
// console, terminal_pipe.cpp where there is no terminal (WebAssembly under
// node), terminal_web.cpp for the terminal of the web page. The backend also
// defines clrscr, _setcursortype and descarta_entrada of console.h.
#pragma once

#include <cstdio>

namespace console::terminal {

// --- Given by the backend ----------------------------------------------------

// Once, before the first console call or read: standard descriptors, the
// terminal's original state and the handlers that give it back at every end.
void prepara();

// True when keys come one at a time from a keyboard; false when standard
// input is redirected and each key is one line.
bool teclado();

// One key from the keyboard, as getch gives it; -1 at end of input.
int tecla();

// The program has written its screen: the end puts the shell's prompt on a
// fresh line.
void usa_tela();

// Whether a screen write failed, with this errno, because the screen is a
// pipe whose reader has gone (as "| head"): then the program ends quietly.
bool tela_fechada(int erro);

// An end signal (Ctrl-C, Ctrl-Break, SIGTERM, SIGHUP, SIGQUIT) is taken at a
// safe point: its handler records it, and the shared part ends the program
// after the line being written. The signal recorded, or 0 when none came.
int sinal_pendente();

// Gives the terminal back and ends the program by the recorded signal, with
// the status that signal gives.
[[noreturn]] void termina_por_sinal(int sinal);

// Around every read: while the program waits for input (everything written
// has gone out then), an end signal ends it at once; one recorded before the
// wait ends it as the wait begins.
void inicio_leitura();
void fim_leitura();

// Around every write to the screen's descriptor: what a continuation after a
// stop puts back on the screen (colours, hidden cursor), and a stop typed
// meanwhile, wait for the end of the write, so that no control sequence
// lands inside another.
void inicio_escrita();
void fim_escrita();

// Writes the text to the screen, past the screen stream (whose text must
// have been flushed). Returns the bytes written, or -1 with errno on a
// failure: all of them, or, when an end signal comes during the write, those
// up to the end of the line being written.
long escreve_tela(const char* texto, unsigned long tamanho);

// Writes a long text to the report, the text already in its stream first.
// Where the platform allows, past the stream, so that the text is not copied
// into the stream's buffer on its way. True when all of it was written;
// false, with errno, on a failure.
bool escreve_relatorio(std::FILE* relatorio, const char* texto, unsigned long tamanho);

// Before a message that ends the program: the terminal gets back its state,
// and on a terminal the message starts on a fresh line (a line break is
// written unless the screen text ended with one: inicio_de_linha). Nothing
// is written to the screen after it.
void antes_da_mensagem(bool inicio_de_linha);

// Opens the report for writing and empties it, but only when no other
// running program holds it: the report stays held against other writers for
// as long as it is open, and one that another program holds is left
// untouched, with em_uso set. nullptr, with errno, when it cannot be opened.
std::FILE* abre_relatorio(const char* nome, bool& em_uso);

// A message has gone to standard error, and the program is about to end
// because of it. Where the message would vanish with the program's window,
// the end waits for a key after it.
void avisou();

// --- Given by the shared part ------------------------------------------------

// Flushes the screen stream; a failed write ends the program as every failed
// screen write does.
void descarrega_tela();

// The colours that textcolor and textbackground have set for the next
// clrscr: a palette number from 0 to 15, or -1 while the program has set
// none (the console's own colour).
int frente();
int fundo();

// The same as the codes of an ECMA-48 SGR sequence, for a backend that
// writes control sequences: 30-37 or 90-97 for the foreground, 39 for the
// terminal's own; 40-47 or 100-107 for the background, 49 for its own.
int sgr_frente();
int sgr_fundo();

// The key, as getch gives it, of a terminal's bytes: primeiro is the first
// byte (0 to 255), and seguinte gives each next byte of the same key, or -1
// when none comes. Esc alone gives 27; a control sequence (CSI, SS3), Esc
// with a key (Alt) and a multi-byte UTF-8 character are read whole and give 0.
int tecla_de_bytes(int primeiro, int (*seguinte)());

} // namespace console::terminal
