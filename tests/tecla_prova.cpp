// Reads keys with getch and prints each code on a line of its own, until the
// key 'q' or the end of input; then a number prompt, whose value it prints.
#include <cstdio>

#include "console/console.h"

int main() {
    console::_setcursortype(0);
    for (;;) {
        std::printf("tecla? ");
        const int tecla = console::getch();
        std::printf("[%d]\n", tecla);
        if (tecla == 'q' || tecla == -1) {
            break;
        }
    }
    float valor = -1;
    console::le_numero("numero? ", valor);
    std::printf("[%g]\n", static_cast<double>(valor));
    return 0;
}
