// The colours of the next clear, alike on every platform: textcolor and
// textbackground only record them; the backend's clrscr applies them.
#include "console/console.h"
#include "console/terminal.h"

namespace console {

namespace {

int cor_frente = -1; // -1: the console's own colour
int cor_fundo = -1;

// SGR foreground code of each palette colour; the background code is 10 more.
// The palette's order (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 light grey, then their bright forms) differs from SGR's.
constexpr int sgr_da_cor[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};

} // namespace

void textcolor(int cor) {
    terminal::prepara();
    cor_frente = cor & 15;
}

void textbackground(int cor) {
    terminal::prepara();
    cor_fundo = cor & 15;
}

int terminal::frente() {
    return cor_frente;
}

int terminal::fundo() {
    return cor_fundo;
}

int terminal::sgr_frente() {
    return cor_frente < 0 ? 39 : sgr_da_cor[cor_frente];
}

int terminal::sgr_fundo() {
    return cor_fundo < 0 ? 49 : sgr_da_cor[cor_fundo] + 10;
}

} // namespace console
