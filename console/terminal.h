// The seam inside the console layer. What every platform shares (the number
// reader, the report and its failures, the continue question, the screen
// buffer) lives in comum.cpp; each platform has a terminal backend, chosen by
// the build: terminal_posix.cpp for POSIX terminals, terminal_windows.cpp for
// the Win32 console. The backend also defines clrscr, textcolor,
// textbackground, _setcursortype and descarta_entrada of console.h.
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

} // namespace console::terminal
