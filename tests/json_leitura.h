// A small reader of JSON text for the tests of the page's exports: objects,
// arrays, strings (with their escapes), numbers, true, false and null. A
// text that is not JSON fails the test that reads it.
#pragma once

#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace json {

// Parses a whole JSON text by recursive descent into a tree of values that own their children,
// then lets a test walk it by field name or index. Parsing starts at le, which builds a reader for
// one pass; valor picks the branch from the next character and calls itself for nested values,
// while the helpers share and advance one position in the text. The tag tells which members of a
// value hold data, the others keeping their defaults. Both bad syntax and a lookup that finds
// nothing throw std::runtime_error.
struct Valor {
    enum Tipo { nulo, logico, numero, cadeia, lista, objeto } tipo = nulo;
    bool sim = false;
    double n = 0;
    std::string s; // a string's characters, or a number's text as written
    std::vector<Valor> itens;
    std::map<std::string, Valor> campos;

    bool e_nulo() const {
        return tipo == nulo;
    }
    // The field of that name of an object (an error where there is none).
    const Valor& operator[](const std::string& nome) const {
        const auto i = campos.find(nome);
        if (tipo != objeto || i == campos.end()) {
            throw std::runtime_error("JSON sem o campo " + nome);
        }
        return i->second;
    }
    // Lets a caller test for an optional field without the throw of operator[]; false also for a
    // value that is not an object.
    bool tem(const std::string& nome) const {
        return tipo == objeto && campos.count(nome) != 0;
    }
    const Valor& operator[](std::size_t i) const {
        if (tipo != lista || i >= itens.size()) {
            throw std::runtime_error("JSON sem o item " + std::to_string(i));
        }
        return itens[i];
    }
};

class Leitor {
  public:
    explicit Leitor(const std::string& texto) : t_(texto) {}

    Valor tudo() {
        Valor v = valor();
        espacos();
        // Only blanks may follow the top value, so "1 2" fails here with the position at 2.
        if (p_ != t_.size()) {
            falha("texto depois do valor");
        }
        return v;
    }

  private:
    [[noreturn]] void falha(const char* porque) const {
        throw std::runtime_error(std::string("JSON invalido na posicao ") + std::to_string(p_) +
                                 ": " + porque);
    }
    void espacos() {
        while (p_ < t_.size() &&
               (t_[p_] == ' ' || t_[p_] == '\n' || t_[p_] == '\t' || t_[p_] == '\r')) {
            ++p_;
        }
    }
    // Skips blanks, then consumes c only if it comes next; on false the blanks stay consumed,
    // which is harmless between tokens.
    bool ve(char c) {
        espacos();
        if (p_ < t_.size() && t_[p_] == c) {
            ++p_;
            return true;
        }
        return false;
    }
    void exige(char c) {
        if (!ve(c)) {
            falha("falta um sinal");
        }
    }
    // Compares a prefix only: in "nullx" the word matches and the left-over x makes the next exige
    // or tudo fail.
    bool palavra(const char* w) {
        const std::string s(w);
        if (t_.compare(p_, s.size(), s) == 0) {
            p_ += s.size();
            return true;
        }
        return false;
    }
    std::string texto() {
        exige('"');
        std::string r;
        while (p_ < t_.size() && t_[p_] != '"') {
            char c = t_[p_++];
            if (c == '\\') {
                if (p_ >= t_.size()) {
                    falha("escape no fim");
                }
                const char e = t_[p_++];
                switch (e) {
                case 'n':
                    r += '\n';
                    break;
                case 't':
                    r += '\t';
                    break;
                case 'r':
                    r += '\r';
                    break;
                case 'b':
                    r += '\b';
                    break;
                case 'f':
                    r += '\f';
                    break;
                case 'u': {
                    const unsigned long u = std::stoul(t_.substr(p_, 4), nullptr, 16);
                    p_ += 4;
                    if (u >= 0x80) {
                        falha("escape \\u fora do ASCII");
                    }
                    r += static_cast<char>(u);
                    break;
                }
                default:
                    r += e;
                }
            } else if (static_cast<unsigned char>(c) < 0x20) {
                falha("caractere de controle numa cadeia");
            } else {
                r += c;
            }
        }
        // The loop also stops at the end of the text; an unclosed string fails here.
        exige('"');
        return r;
    }
    Valor valor() {
        espacos();
        Valor v;
        if (p_ >= t_.size()) {
            falha("fim do texto");
        }
        const char c = t_[p_];
        if (c == '{') {
            ++p_;
            v.tipo = Valor::objeto;
            // The empty object is settled first, so after a comma another field is required and a
            // trailing comma fails.
            if (!ve('}')) {
                do {
                    espacos();
                    const std::string nome = texto();
                    exige(':');
                    if (v.campos.count(nome) != 0) {
                        falha("campo repetido");
                    }
                    v.campos[nome] = valor();
                } while (ve(','));
                exige('}');
            }
        } else if (c == '[') {
            ++p_;
            v.tipo = Valor::lista;
            if (!ve(']')) {
                do {
                    v.itens.push_back(valor());
                } while (ve(','));
                exige(']');
            }
        } else if (c == '"') {
            v.tipo = Valor::cadeia;
            v.s = texto();
        } else if (palavra("null")) {
            v.tipo = Valor::nulo;
        } else if (palavra("true")) {
            v.tipo = Valor::logico;
            v.sim = true;
        } else if (palavra("false")) {
            v.tipo = Valor::logico;
        } else {
            char* fim = nullptr;
            // The end pointer gives the new position: "12.50," stores 12.5 in n, "12.50" in s, and
            // stops at the comma.
            v.n = std::strtod(t_.c_str() + p_, &fim);
            if (fim == t_.c_str() + p_) {
                falha("valor desconhecido");
            }
            v.tipo = Valor::numero;
            const std::size_t inicio = p_;
            p_ = static_cast<std::size_t>(fim - t_.c_str());
            v.s = t_.substr(inicio, p_ - inicio);
        }
        return v;
    }

    // A reference, not a copy: the text must outlive the reader.
    const std::string& t_;
    std::size_t p_ = 0;
};

inline Valor le(const std::string& texto) {
    return Leitor(texto).tudo();
}

} // namespace json
