// The console backend of a build without a terminal (WebAssembly under node):
// standard input and output are pipes or files, as for the POSIX backend when
// they are not a terminal. Keys are lines, no control sequence is written and
// there is no terminal mode to give back.
#include <cerrno>

#include "console.h"
#include "terminal.h"

namespace console {

void terminal::prepara() {}

bool terminal::teclado() {
    return false;
}

int terminal::tecla() {
    return -1;
}

void terminal::usa_tela() {}

bool terminal::tela_fechada(int erro) {
    return erro == EPIPE;
}

void clrscr() {}

void textcolor(int) {}

void textbackground(int) {}

void _setcursortype(int) {}

void descarta_entrada() {}

} // namespace console
