// Inside the console layer: standard input as the readers see it, a byte at
// a time, in UTF-8.
#pragma once

namespace console {

// Standard input, a byte at a time, as UTF-8. A byte-order mark is looked
// for once, at the very start of the input: the UTF-8 one that some editors
// write is skipped; after a UTF-16 one, little- or big-endian (Notepad's
// "Unicode", PowerShell's redirection), every character is read from its
// code units and given as its UTF-8 bytes, so that such input reads as the
// same text in UTF-8 would. A code unit that forms no character (a lone
// surrogate, an odd last byte) gives U+FFFD.
class Entrada {
  public:
    // The next byte; EOF (-1) at the end of the input or on a failure.
    int byte() {
        if (i_pendente_ < n_pendentes_) {
            return pendentes_[i_pendente_++];
        }
        if (codificacao_ == Codificacao::utf8) {
            return byte_cru();
        }
        return byte_marcado();
    }

    // The reason of a failed read (an errno), or 0 when none failed.
    int erro() const {
        return erro_;
    }

  private:
    enum class Codificacao { inicio, utf8, utf16le, utf16be };

    bool interrompido();
    int byte_cru();
    void guarda(int byte);
    void le_marca();
    int unidade();
    bool caractere_utf16();
    int byte_utf16();
    int byte_marcado();

    Codificacao codificacao_ = Codificacao::inicio;
    unsigned char pendentes_[4] = {}; // bytes read ahead or of one character
    int n_pendentes_ = 0;
    int i_pendente_ = 0;
    int unidade_guardada_ = -1; // a UTF-16 code unit read ahead
    int erro_ = 0;
};

// The program's standard input (constant-initialized: it is there before
// any other object of the program is built).
extern Entrada entrada_padrao;

inline Entrada& entrada() {
    return entrada_padrao;
}

} // namespace console
