#include "web/contas/contas_json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace contas {

namespace {

template <typename T, typename Le>
std::string mais_curto(T valor, int maximo, Le le) {
    char texto[64];
    if (std::isfinite(valor) && valor == std::trunc(valor) &&
        std::fabs(static_cast<long double>(valor)) < 1e15L) {
        std::snprintf(texto, sizeof texto, "%.0Lf", static_cast<long double>(valor));
        return texto;
    }
    for (int digitos = 1; digitos <= maximo; ++digitos) {
        std::snprintf(texto, sizeof texto, "%.*Lg", digitos, static_cast<long double>(valor));
        const T lido = le(texto);
        if (lido == valor || (std::isnan(valor) && std::isnan(lido))) {
            break;
        }
    }
    return texto;
}

std::string opcional(const std::optional<std::string>& s) {
    return s ? cadeia(*s) : "null";
}

std::string objeto(const Valor& v) {
    std::string s = "{\"tipo\":" + cadeia(v.tipo) + ",\"guardado\":" + cadeia(v.guardado) +
                    ",\"impresso\":" + opcional(v.impresso) + ",\"exato\":" + opcional(v.exato) +
                    ",\"nota\":" + opcional(v.nota);
    if (v.formula) {
        s += ",\"formula\":" + cadeia(*v.formula);
    }
    return s + "}";
}

} // namespace

std::string guardado(float valor) {
    return mais_curto(valor, 9, [](const char* t) { return std::strtof(t, nullptr); });
}

std::string guardado(double valor) {
    return mais_curto(valor, 17, [](const char* t) { return std::strtod(t, nullptr); });
}

std::string guardado(long double valor) {
    return mais_curto(valor, 21, [](const char* t) { return std::strtold(t, nullptr); });
}

std::string seis_decimais(double valor) {
    char texto[400];
    std::snprintf(texto, sizeof texto, "%f", valor);
    return texto;
}

std::string seis_decimais(long double valor) {
    char texto[5000];
    std::snprintf(texto, sizeof texto, "%Lf", valor);
    return texto;
}

Valor de_float(float valor) {
    return {"float", guardado(valor), std::nullopt, std::nullopt, std::nullopt, std::nullopt};
}

Valor de_double(double valor) {
    return {"double", guardado(valor), std::nullopt, std::nullopt, std::nullopt, std::nullopt};
}

Valor de_longo(long double valor) {
    return {"long double", guardado(valor), std::nullopt, std::nullopt, std::nullopt, std::nullopt};
}

Valor de_inteiro(long long valor, const char* tipo) {
    return {tipo, std::to_string(valor), std::nullopt, std::nullopt, std::nullopt, std::nullopt};
}

void com_impresso(Valor& v, double impresso, long double exato, const std::string& nota) {
    v.impresso = seis_decimais(impresso);
    const std::string certo = seis_decimais(exato);
    if (certo != *v.impresso) {
        v.exato = certo;
        v.nota = nota;
    }
}

void Texto::valor(const std::string& nome, const Valor& v) {
    valores_.emplace_back(nome, v);
}

void Texto::passo(const std::string& nome) {
    passos_.push_back(nome);
}

void Texto::lista(const std::string& nome, const std::vector<Valor>& itens) {
    std::string s;
    const auto poe = [&](std::size_t i) {
        if (!s.empty() && s.back() != '[') {
            s += ',';
        }
        s += objeto(itens[i]);
    };
    if (itens.size() <= 50) {
        s = "[";
        for (std::size_t i = 0; i < itens.size(); ++i) {
            poe(i);
        }
        s += "]";
    } else {
        s = "{\"itens\":[";
        for (std::size_t i = 0; i < 5; ++i) {
            poe(i);
        }
        for (std::size_t i = itens.size() - 5; i < itens.size(); ++i) {
            poe(i);
        }
        s += "],\"omitidos\":" + std::to_string(itens.size() - 10) + "}";
    }
    listas_.emplace_back(nome, s);
}

std::string Texto::json() const {
    std::string s = "{\"programa\":" + cadeia(programa_) + ",\"valores\":{";
    for (std::size_t i = 0; i < valores_.size(); ++i) {
        s += (i ? "," : "") + cadeia(valores_[i].first) + ":" + objeto(valores_[i].second);
    }
    s += "},\"passos\":[";
    for (std::size_t i = 0; i < passos_.size(); ++i) {
        s += (i ? "," : "") + cadeia(passos_[i]);
    }
    s += "],\"listas\":{";
    for (std::size_t i = 0; i < listas_.size(); ++i) {
        s += (i ? "," : "") + cadeia(listas_[i].first) + ":" + listas_[i].second;
    }
    return s + "}}";
}

std::string cadeia(const std::string& s) {
    std::string r = "\"";
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            r += '\\';
            r += c;
        } else if (b < 0x20 || b == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", b);
            r += escape;
        } else {
            r += c;
        }
    }
    return r + "\"";
}

int copia(const std::string& texto, char* saida, int capacidade) {
    const int tamanho = static_cast<int>(texto.size());
    for (int i = 0; i < tamanho && i < capacidade; ++i) {
        saida[i] = texto[static_cast<std::size_t>(i)];
    }
    return tamanho;
}

} // namespace contas
