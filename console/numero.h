// Inside the console layer: the number at the start of a line of input, read
// a byte at a time, and its conversion to the entry's type.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <type_traits>

#include "console/conversao.h"

namespace console {

// Significant digits that the number reader keeps. A double needs at most
// 767 to be rounded right; every later digit only tells whether the number
// lies above the kept ones, which one sticky digit records.
inline constexpr size_t maximo_digitos = 800;

inline bool espaco(int ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

inline bool digito(int ch) {
    return ch >= '0' && ch <= '9';
}

// The number at the start of a line, read a byte at a time: leading blanks,
// an optional sign, digits (for a real also a point with more digits and an
// exponent). Only what decides the value is kept: at most maximo_digitos
// significant digits, whether a later one is not zero, and where the point
// stands; so a line of any length takes the same memory.
class Numero {
  public:
    explicit Numero(bool real) : real_(real) {}

    void poe(int ch) {
        switch (fase_) {
        case Fase::brancos:
            if (espaco(ch)) {
                return;
            }
            em_branco_ = false;
            if (ch == '+' || ch == '-') {
                negativo_ = ch == '-';
                fase_ = Fase::sinal;
            } else {
                mantissa(ch);
            }
            return;
        case Fase::sinal:
            mantissa(ch);
            return;
        case Fase::inteira:
            if (digito(ch)) {
                digito_inteiro(ch);
            } else if (real_ && ch == '.') {
                fase_ = Fase::fracao;
            } else if ((ch == 'x' || ch == 'X') && digitos_lidos_ == 1 && n_digitos_ == 0) {
                hexadecimal_ = true; // "0x...": a form the reader does not take
                fase_ = Fase::fim;
            } else {
                depois_da_mantissa(ch);
            }
            return;
        case Fase::fracao:
            if (digito(ch)) {
                digito_fracao(ch);
            } else {
                depois_da_mantissa(ch);
            }
            return;
        case Fase::letra_e:
            if (ch == '+' || ch == '-') {
                expoente_negativo_ = ch == '-';
                fase_ = Fase::sinal_e;
            } else {
                digito_expoente(ch);
            }
            return;
        case Fase::sinal_e:
        case Fase::expoente:
            digito_expoente(ch);
            return;
        case Fase::fim:
            return;
        }
    }

    bool em_branco() const {
        return em_branco_;
    }

    // The line begins with a number, whether or not the target can take it
    // (too large for its type, or in a hexadecimal form).
    bool tem_numero() const {
        return digitos_lidos_ > 0;
    }

    bool converte(short& alvo) const {
        if (digitos_lidos_ == 0 || hexadecimal_) {
            return false;
        }
        if (n_digitos_ > 5) {
            return false; // beyond 16 bits
        }
        int valor = 0;
        for (size_t i = 0; i < n_digitos_; ++i) {
            valor = valor * 10 + (digitos_[i] - '0');
        }
        if (negativo_) {
            valor = -valor;
        }
        if (valor < -32768 || valor > 32767) {
            return false;
        }
        alvo = static_cast<short>(valor);
        return true;
    }

    template <typename Real>
    bool converte_real(Real& alvo) const {
        if (digitos_lidos_ == 0 || hexadecimal_) {
            return false;
        }
        if (n_digitos_ == 0) {
            alvo = negativo_ ? -Real{0} : Real{0};
            return true;
        }
        // 0.DIGITS times ten to the power e, with the sticky digit.
        long long e = posicao_;
        if (expoente_lido_) {
            e += expoente_negativo_ ? -expoente_ : expoente_;
        }
        constexpr long long limite = 100000; // far beyond every real's range
        e = e > limite ? limite : (e < -limite ? -limite : e);
        char texto[maximo_digitos + 32];
        char* p = texto;
        if (negativo_) {
            *p++ = '-';
        }
        *p++ = '0';
        *p++ = '.';
        p = std::copy(digitos_, digitos_ + n_digitos_, p);
        if (pegajoso_) {
            *p++ = '1';
        }
        *p++ = 'e';
        p = std::to_chars(p, texto + sizeof texto, e).ptr;
        Real valor;
        const std::errc erro = le_real(texto, p, valor);
        if (erro == std::errc{}) {
            alvo = valor;
            return true;
        }
        if (erro == std::errc::result_out_of_range && e <= 0) {
            // Below the smallest subnormal: the rounded value is a zero.
            alvo = negativo_ ? -Real{0} : Real{0};
            return true;
        }
        return false; // too large for the type
    }

  private:
    enum class Fase { brancos, sinal, inteira, fracao, letra_e, sinal_e, expoente, fim };

    void mantissa(int ch) {
        if (digito(ch)) {
            fase_ = Fase::inteira;
            digito_inteiro(ch);
        } else if (real_ && ch == '.') {
            fase_ = Fase::fracao;
        } else {
            fase_ = Fase::fim;
        }
    }

    void depois_da_mantissa(int ch) {
        fase_ = real_ && digitos_lidos_ > 0 && (ch == 'e' || ch == 'E') ? Fase::letra_e : Fase::fim;
    }

    void digito_inteiro(int ch) {
        ++digitos_lidos_;
        if (n_digitos_ == 0 && ch == '0') {
            return; // a leading zero
        }
        ++posicao_;
        guarda(ch);
    }

    void digito_fracao(int ch) {
        ++digitos_lidos_;
        if (n_digitos_ == 0 && ch == '0') {
            --posicao_; // a zero before the first significant digit
            return;
        }
        guarda(ch);
    }

    void guarda(int ch) {
        if (n_digitos_ < maximo_digitos) {
            digitos_[n_digitos_++] = static_cast<char>(ch);
        } else if (ch != '0') {
            pegajoso_ = true;
        }
    }

    void digito_expoente(int ch) {
        if (!digito(ch)) {
            fase_ = Fase::fim; // "1e" and "1e+" end before the letter
            return;
        }
        fase_ = Fase::expoente;
        expoente_lido_ = true;
        if (expoente_ < 1000000000) {
            expoente_ = expoente_ * 10 + (ch - '0');
        }
    }

    bool real_;
    Fase fase_ = Fase::brancos;
    bool em_branco_ = true;
    bool negativo_ = false;
    bool hexadecimal_ = false;
    char digitos_[maximo_digitos]; // significant digits, the first not zero
    size_t n_digitos_ = 0;
    long long posicao_ = 0; // value = 0.digitos_ x 10^posicao_
    long long digitos_lidos_ = 0;
    bool pegajoso_ = false; // a dropped digit was not zero
    bool expoente_lido_ = false;
    bool expoente_negativo_ = false;
    long long expoente_ = 0;
};

// The number's value in the target: false when there is none or the target
// cannot hold it.
template <typename Alvo>
bool converte_em(const Numero& numero, Alvo& alvo) {
    if constexpr (std::is_same_v<Alvo, short>) {
        return numero.converte(alvo);
    } else {
        return numero.converte_real(alvo);
    }
}

} // namespace console
