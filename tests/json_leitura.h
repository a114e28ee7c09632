// A small reader of JSON text for the tests: null, true and false, numbers
// (kept as their text), strings (escapes decoded to UTF-8), arrays and
// objects. A text that is not JSON throws std::runtime_error, naming where.
#pragma once

#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace teste {

struct Json {
    enum Tipo { nulo, logico, numero, texto, lista, objeto };
    Tipo tipo = nulo;
    bool sim = false;
    std::string valor; // a number's text or a string's characters
    std::vector<Json> itens;
    std::map<std::string, Json> campos;
    std::vector<std::string> ordem; // the object's names in their order

    bool tem(const std::string& nome) const {
        return tipo == objeto && campos.count(nome) > 0;
    }
    const Json& operator[](const std::string& nome) const {
        const auto i = campos.find(nome);
        if (tipo != objeto || i == campos.end()) {
            throw std::runtime_error("JSON: no field " + nome);
        }
        return i->second;
    }
    const Json& operator[](std::size_t i) const {
        if (tipo != lista || i >= itens.size()) {
            throw std::runtime_error("JSON: no item " + std::to_string(i));
        }
        return itens[i];
    }
};

namespace detalhe_json {

class Leitor {
  public:
    explicit Leitor(const std::string& t) : t_(t) {}

    Json tudo() {
        Json v = valor();
        espacos();
        if (i_ != t_.size()) {
            erro("text after the value");
        }
        return v;
    }

  private:
    [[noreturn]] void erro(const std::string& o_que) const {
        throw std::runtime_error("JSON: " + o_que + " at " + std::to_string(i_));
    }
    void espacos() {
        while (i_ < t_.size() &&
               (t_[i_] == ' ' || t_[i_] == '\n' || t_[i_] == '\t' || t_[i_] == '\r')) {
            ++i_;
        }
    }
    bool le(const std::string& palavra) {
        if (t_.compare(i_, palavra.size(), palavra) == 0) {
            i_ += palavra.size();
            return true;
        }
        return false;
    }
    void espera(char c) {
        espacos();
        if (i_ >= t_.size() || t_[i_] != c) {
            erro(std::string("expected ") + c);
        }
        ++i_;
    }
    static void utf8(std::string& s, unsigned c) {
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else if (c < 0x800) {
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            s += static_cast<char>(0xE0 | (c >> 12));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    std::string cadeia() {
        espera('"');
        std::string s;
        while (true) {
            if (i_ >= t_.size()) {
                erro("unterminated string");
            }
            const char c = t_[i_++];
            if (c == '"') {
                return s;
            }
            if (static_cast<unsigned char>(c) < 0x20) {
                erro("control character in a string");
            }
            if (c != '\\') {
                s += c;
                continue;
            }
            if (i_ >= t_.size()) {
                erro("unterminated escape");
            }
            const char e = t_[i_++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                s += e;
                break;
            case 'n':
                s += '\n';
                break;
            case 't':
                s += '\t';
                break;
            case 'r':
                s += '\r';
                break;
            case 'b':
                s += '\b';
                break;
            case 'f':
                s += '\f';
                break;
            case 'u':
                if (i_ + 4 > t_.size()) {
                    erro("short \\u escape");
                }
                utf8(s, static_cast<unsigned>(std::stoul(t_.substr(i_, 4), nullptr, 16)));
                i_ += 4;
                break;
            default:
                erro("unknown escape");
            }
        }
    }
    Json valor() {
        espacos();
        Json v;
        if (i_ >= t_.size()) {
            erro("missing value");
        }
        const char c = t_[i_];
        if (c == '{') {
            v.tipo = Json::objeto;
            ++i_;
            espacos();
            if (i_ < t_.size() && t_[i_] == '}') {
                ++i_;
                return v;
            }
            do {
                espacos();
                std::string nome = cadeia();
                espera(':');
                if (v.campos.count(nome) > 0) {
                    erro("repeated name " + nome);
                }
                v.ordem.push_back(nome);
                v.campos.emplace(nome, valor());
                espacos();
            } while (i_ < t_.size() && t_[i_] == ',' && ++i_);
            espera('}');
        } else if (c == '[') {
            v.tipo = Json::lista;
            ++i_;
            espacos();
            if (i_ < t_.size() && t_[i_] == ']') {
                ++i_;
                return v;
            }
            do {
                v.itens.push_back(valor());
                espacos();
            } while (i_ < t_.size() && t_[i_] == ',' && ++i_);
            espera(']');
        } else if (c == '"') {
            v.tipo = Json::texto;
            v.valor = cadeia();
        } else if (le("null")) {
            v.tipo = Json::nulo;
        } else if (le("true") || le("false")) {
            v.tipo = Json::logico;
            v.sim = t_[i_ - 1] == 'e' && t_[i_ - 2] == 'u';
        } else {
            const std::size_t inicio = i_;
            while (i_ < t_.size() &&
                   std::string("+-.eE0123456789").find(t_[i_]) != std::string::npos) {
                ++i_;
            }
            if (i_ == inicio) {
                erro("unexpected character");
            }
            v.tipo = Json::numero;
            v.valor = t_.substr(inicio, i_ - inicio);
        }
        return v;
    }

    const std::string& t_;
    std::size_t i_ = 0;
};

} // namespace detalhe_json

inline Json le_json(const std::string& texto) {
    return detalhe_json::Leitor(texto).tudo();
}

} // namespace teste
