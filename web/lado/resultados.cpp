// What the four exports of the table of runs share: the JSON text and its
// copy into the page's memory.
#include "web/lado/resultados.h"

#include <cstdio>

namespace lado {

namespace {

// A JSON string: every quote, backslash and control character escaped (the
// programs' texts are ASCII; a line break is one of their labels' own).
void cadeia(std::string& saida, const std::string& texto) {
    saida += '"';
    for (const char c : texto) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            saida += '\\';
            saida += c;
        } else if (c == '\n') {
            saida += "\\n";
        } else if (c == '\t') {
            saida += "\\t";
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            saida += escape;
        } else {
            saida += c;
        }
    }
    saida += '"';
}

void lista(std::string& saida, const std::vector<impresso::Linha>& linhas) {
    saida += '[';
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        saida += i ? ", {\"rotulo\": " : "{\"rotulo\": ";
        cadeia(saida, linhas[i].rotulo);
        saida += ", \"valor\": ";
        cadeia(saida, linhas[i].valor);
        saida += '}';
    }
    saida += ']';
}

} // namespace

std::string json(const std::vector<impresso::Linha>& entradas,
                 const std::vector<impresso::Linha>& resultados) {
    std::string saida = "{\"entradas\": ";
    lista(saida, entradas);
    saida += ", \"resultados\": ";
    lista(saida, resultados);
    saida += "}";
    return saida;
}

int copia(const std::string& texto, char* saida, int capacidade) {
    for (std::size_t i = 0; i < texto.size() && static_cast<long long>(i) < capacidade; ++i) {
        saida[i] = texto[i];
    }
    return static_cast<int>(texto.size());
}

} // namespace lado
