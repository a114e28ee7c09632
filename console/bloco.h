// Many lines for the screen and the report at once, as a long trace writes
// them: gathered into a block that goes out whole, first to the screen, then
// to the report, when it lacks room and at esvazia. Its write goes past the
// streams, so an end signal during it cuts it only at a line end, and the
// report then gets what the screen got.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/console.h"

namespace console {

class Bloco {
  public:
    // A short line: shorter than this many bytes.
    static constexpr size_t linha_curta = 128;

    Bloco() = default;
    Bloco(const Bloco&) = delete;
    Bloco& operator=(const Bloco&) = delete;

    // Room for lines of this many bytes in all: the block goes out first if
    // it has less. Lines that are reserved for together end up in one block,
    // so a block, reserved for line by line or a group of lines at a time,
    // always ends at a line end.
    void reserva(size_t bytes) {
        if (tamanho - usado_ < bytes) {
            esvazia();
        }
    }

    // Where the next short line is to be written: linha_curta bytes of room
    // at least. The line ends where fecha says.
    char* linha() {
        reserva(linha_curta);
        return dados_ + usado_;
    }
    void fecha(char* fim) {
        usado_ = static_cast<size_t>(fim - dados_);
    }

    // A piece of a line of any length; a block that lacks the room for it
    // goes out first (a piece longer than a whole block goes out by itself).
    void poe(std::string_view pedaco);

    // The lines gathered so far go out.
    void esvazia();

    // An end signal that waits ends the program here, after the lines
    // gathered so far have gone out (console.h, ponto_seguro).
    void ponto_seguro() {
        if (fim_pedido()) {
            esvazia();
            console::ponto_seguro();
        }
    }

  private:
    static constexpr size_t tamanho = 1 << 16;

    size_t usado_ = 0;
    char dados_[tamanho];
};

} // namespace console
