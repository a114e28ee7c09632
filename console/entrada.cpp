// Standard input decoded: the byte-order mark at its start, UTF-16 input as
// its characters in UTF-8, and what a failed read means.
#include "console/entrada.h"

#include "console/terminal.h"

#include <cerrno>
#include <cstdio>
#include <initializer_list>

namespace console {

constinit Entrada entrada_padrao;

// What a read that gave EOF means: the end of the input, or a failure,
// whose reason is kept; true when it was only interrupted (EINTR).
bool Entrada::interrompido() {
    if (!std::ferror(stdin)) {
        return false;
    }
    if (errno == EINTR) {
        std::clearerr(stdin);
        return true;
    }
    erro_ = errno != 0 ? errno : EIO;
    return false;
}

// One byte as it comes; EOF at the end or on a failure.
int Entrada::byte_cru() {
    for (;;) {
        terminal::inicio_leitura();
        const int ch = std::getc(stdin);
        terminal::fim_leitura();
        if (ch != EOF || !interrompido()) {
            return ch;
        }
    }
}

void Entrada::guarda(int byte) {
    pendentes_[n_pendentes_++] = static_cast<unsigned char>(byte);
}

// Reads the start of the input: a mark is dropped, any other bytes stay to
// be read.
void Entrada::le_marca() {
    codificacao_ = Codificacao::utf8;
    const int primeiro = byte_cru();
    if (primeiro == EOF) {
        return;
    }
    if (primeiro == 0xFF || primeiro == 0xFE) {
        const int segundo = byte_cru();
        if (segundo == (primeiro == 0xFF ? 0xFE : 0xFF)) {
            codificacao_ = primeiro == 0xFF ? Codificacao::utf16le : Codificacao::utf16be;
            return;
        }
        guarda(primeiro);
        if (segundo != EOF) {
            guarda(segundo);
        }
        return;
    }
    guarda(primeiro);
    if (primeiro != 0xEF) {
        return;
    }
    for (int esperado : {0xBB, 0xBF}) {
        const int seguinte = byte_cru();
        if (seguinte == EOF) {
            return;
        }
        guarda(seguinte);
        if (seguinte != esperado) {
            return;
        }
    }
    n_pendentes_ = 0; // the UTF-8 mark
}

// One UTF-16 code unit; -1 at the end.
int Entrada::unidade() {
    if (unidade_guardada_ >= 0) {
        const int guardada = unidade_guardada_;
        unidade_guardada_ = -1;
        return guardada;
    }
    const int a = byte_cru();
    if (a == EOF) {
        return -1;
    }
    const int b = byte_cru();
    if (b == EOF) {
        return 0xFFFD;
    }
    return codificacao_ == Codificacao::utf16le ? a | (b << 8) : (a << 8) | b;
}

// The next UTF-16 character as UTF-8 into the pending bytes, in place of
// those already given; false at the end.
bool Entrada::caractere_utf16() {
    n_pendentes_ = 0;
    i_pendente_ = 0;
    const int u = unidade();
    if (u < 0) {
        return false;
    }
    unsigned long c = static_cast<unsigned long>(u);
    if (u >= 0xD800 && u <= 0xDBFF) {
        const int v = unidade();
        if (v >= 0xDC00 && v <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + static_cast<unsigned long>(v - 0xDC00);
        } else {
            c = 0xFFFD;
            unidade_guardada_ = v;
        }
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
        c = 0xFFFD;
    }
    if (c < 0x80) {
        guarda(static_cast<int>(c));
    } else if (c < 0x800) {
        guarda(static_cast<int>(0xC0 | (c >> 6)));
        guarda(static_cast<int>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        guarda(static_cast<int>(0xE0 | (c >> 12)));
        guarda(static_cast<int>(0x80 | ((c >> 6) & 0x3F)));
        guarda(static_cast<int>(0x80 | (c & 0x3F)));
    } else {
        guarda(static_cast<int>(0xF0 | (c >> 18)));
        guarda(static_cast<int>(0x80 | ((c >> 12) & 0x3F)));
        guarda(static_cast<int>(0x80 | ((c >> 6) & 0x3F)));
        guarda(static_cast<int>(0x80 | (c & 0x3F)));
    }
    return true;
}

// UTF-16 input: the first UTF-8 byte of its next character, the others
// left pending; EOF at the end.
int Entrada::byte_utf16() {
    return caractere_utf16() ? pendentes_[i_pendente_++] : EOF;
}

// Input not known to be plain UTF-8: at its start, read for a mark first,
// then as what the mark says; after a UTF-16 mark, as UTF-16.
int Entrada::byte_marcado() {
    if (codificacao_ == Codificacao::inicio) {
        le_marca();
        return byte();
    }
    return byte_utf16();
}

} // namespace console
