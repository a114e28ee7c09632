#include "web/contas/contas_json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "exato/decimal_curto.h"
#include "exato/estendido.h"

namespace contas {

namespace {

// The value with that many significant digits ("%.*g"), or whole (digitos
// 0: "%.0f").
template <typename T>
void escreve(char (&texto)[64], int digitos, T valor) {
    if (digitos == 0) {
        std::snprintf(texto, sizeof texto, "%.0f", static_cast<double>(valor));
    } else {
        std::snprintf(texto, sizeof texto, "%.*g", digitos, static_cast<double>(valor));
    }
}

template <typename T, typename Le>
std::string mais_curto(T valor, int maximo, Le le) {
    char texto[64];
    // A NaN is "nan" whatever its sign, alike on every C library.
    if (std::isnan(valor)) {
        return "nan";
    }
    if (std::isfinite(valor) && valor == std::trunc(valor) &&
        std::fabs(static_cast<long double>(valor)) < 1e15L) {
        escreve(texto, 0, valor);
        return texto;
    }
    for (int digitos = 1; digitos <= maximo; ++digitos) {
        escreve(texto, digitos, valor);
        const T lido = le(texto);
        if (lido == valor) {
            break;
        }
    }
    return texto;
}

// Everything is appended to one text, without temporaries: the page's
// programs carry this code, whose size counts more than its speed.
void poe(std::string& s, const std::string& t) {
    s += '"';
    for (const char c : t) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            s += '\\';
            s += c;
        } else if (b < 0x20 || b == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", b);
            s += escape;
        } else {
            s += c;
        }
    }
    s += '"';
}

void poe(std::string& s, const char* nome, const std::optional<std::string>& t) {
    s += nome;
    if (t) {
        poe(s, *t);
    } else {
        s += "null";
    }
}

void poe(std::string& s, const Valor& v) {
    s += "{\"tipo\":";
    poe(s, v.tipo);
    s += ",\"guardado\":";
    poe(s, v.guardado);
    poe(s, ",\"impresso\":", v.impresso);
    poe(s, ",\"exato\":", v.exato);
    poe(s, ",\"nota\":", v.nota);
    if (v.formula) {
        poe(s, ",\"formula\":", v.formula);
    }
    s += '}';
}

} // namespace

std::string guardado(float valor) {
    return mais_curto(valor, 9, [](const char* t) { return std::strtof(t, nullptr); });
}

std::string guardado(double valor) {
    return mais_curto(valor, 17, [](const char* t) { return std::strtod(t, nullptr); });
}

// Every digit of its 64 bits, alike on every target (the C library's printf
// takes a long double through a double in the page's build).
std::string guardado(long double valor) {
    return exato::decimal_curto(exato::Estendido(valor));
}

std::string seis_decimais(double valor) {
    char texto[400];
    std::snprintf(texto, sizeof texto, "%f", valor);
    return texto;
}

// The exact value's six decimals, from the double nearest to it: a long
// double's printing would weigh on the page's programs, and the two differ
// only for a value within a double's rounding of half a millionth.
std::string seis_decimais(long double valor) {
    return seis_decimais(static_cast<double>(valor));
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
    valores_ += valores_.empty() ? "" : ",";
    poe(valores_, nome);
    valores_ += ':';
    poe(valores_, v);
}

void Texto::passo(const std::string& nome) {
    passos_ += passos_.empty() ? "" : ",";
    poe(passos_, nome);
}

void Texto::lista(const std::string& nome, const std::vector<Valor>& itens) {
    listas_ += listas_.empty() ? "" : ",";
    poe(listas_, nome);
    const bool cortada = itens.size() > lista_inteira;
    listas_ += cortada ? ":{\"itens\":[" : ":[";
    bool primeiro = true;
    for (std::size_t i = 0; i < itens.size(); ++i) {
        if (fica_na_lista(i, itens.size())) {
            listas_ += primeiro ? "" : ",";
            poe(listas_, itens[i]);
            primeiro = false;
        }
    }
    listas_ += ']';
    if (cortada) {
        listas_ += ",\"omitidos\":" + std::to_string(itens.size() - 2 * pontas_da_lista) + "}";
    }
}

std::string Texto::json() const {
    std::string s = "{\"programa\":";
    poe(s, programa_);
    s += ",\"valores\":{" + valores_ + "},\"passos\":[" + passos_ + "],\"listas\":{" + listas_ +
         "}}";
    return s;
}

std::string cadeia(const std::string& s) {
    std::string r;
    poe(r, s);
    return r;
}

int copia(const std::string& texto, char* saida, int capacidade) {
    const int tamanho = static_cast<int>(texto.size());
    for (int i = 0; i < tamanho && i < capacidade; ++i) {
        saida[i] = texto[static_cast<std::size_t>(i)];
    }
    return tamanho;
}

} // namespace contas
