// A key from the bytes that a terminal sends for it, alike for every backend
// that reads a terminal's bytes: a control sequence, Alt with a key and a
// multi-byte UTF-8 character are read whole and give 0.
#include "console/terminal.h"

namespace console {

namespace {

// Bytes that still belong to a UTF-8 character whose lead byte is given.
int continuacoes_utf8(int lider) {
    if (lider >= 0xF0) {
        return 3;
    }
    if (lider >= 0xE0) {
        return 2;
    }
    return lider >= 0xC0 ? 1 : 0;
}

void consome_utf8(int lider, int (*seguinte)()) {
    for (int resta = continuacoes_utf8(lider); resta > 0 && seguinte() >= 0; --resta) {
    }
}

// After an Esc: consumes the rest of a control sequence or an Alt+key.
// Returns false for Esc alone.
bool consome_sequencia(int (*seguinte)()) {
    int byte = seguinte();
    if (byte < 0) {
        return false;
    }
    if (byte == '[') {
        // CSI: parameter and intermediate bytes up to a final byte 0x40-0x7E.
        while ((byte = seguinte()) >= 0 && (byte < 0x40 || byte > 0x7E)) {
        }
    } else if (byte == 'O') {
        seguinte(); // SS3 and the one byte it introduces
    } else {
        consome_utf8(byte, seguinte); // Alt with a key, possibly a multi-byte one
    }
    return true;
}

} // namespace

int terminal::tecla_de_bytes(int primeiro, int (*seguinte)()) {
    if (primeiro == 0x1b) {
        return consome_sequencia(seguinte) ? 0 : 0x1b;
    }
    if (continuacoes_utf8(primeiro) > 0) {
        consome_utf8(primeiro, seguinte);
        return 0;
    }
    return primeiro;
}

} // namespace console
