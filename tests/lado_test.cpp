// The table of runs of the web page (web/lado/resultados.h): for each run,
// every entry and result line that the export gives, label and value, is a
// whole line of the native program's own report for the same entries, byte
// for byte, in the report's order, run after run.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "processo.h"
#include "tracequeue/corrida.h"
#include "tracequeue/gerador.h"
#include "web/lado/resultados.h"

namespace {

struct Linha {
    std::string rotulo, valor;
};

struct Corrida {
    std::vector<Linha> entradas, resultados;
};

// The export's JSON, of the one shape it has, read back: a string's escapes
// are those its writer uses.
class Leitor {
  public:
    explicit Leitor(const std::string& texto) : texto_(texto) {}

    Corrida corrida() {
        Corrida c;
        espera("{");
        chave("entradas");
        c.entradas = linhas();
        espera(",");
        chave("resultados");
        c.resultados = linhas();
        espera("}");
        EXPECT_EQ(i_, texto_.size()) << texto_;
        return c;
    }

  private:
    void espacos() {
        while (i_ < texto_.size() && texto_[i_] == ' ') {
            ++i_;
        }
    }
    void espera(const std::string& s) {
        espacos();
        ASSERT_EQ(texto_.compare(i_, s.size(), s), 0) << "em " << i_ << ": " << texto_;
        i_ += s.size();
    }
    void chave(const std::string& nome) {
        EXPECT_EQ(cadeia(), nome);
        espera(":");
    }
    std::string cadeia() {
        espera("\"");
        std::string s;
        while (i_ < texto_.size() && texto_[i_] != '"') {
            char c = texto_[i_++];
            if (c == '\\') {
                const char e = texto_[i_++];
                if (e == 'n') {
                    c = '\n';
                } else if (e == 't') {
                    c = '\t';
                } else if (e == 'u') {
                    c = static_cast<char>(std::stoi(texto_.substr(i_, 4), nullptr, 16));
                    i_ += 4;
                } else {
                    c = e;
                }
            }
            s += c;
        }
        ++i_;
        return s;
    }
    std::vector<Linha> linhas() {
        std::vector<Linha> v;
        espera("[");
        espacos();
        while (i_ < texto_.size() && texto_[i_] == '{') {
            espera("{");
            chave("rotulo");
            Linha l;
            l.rotulo = cadeia();
            espera(",");
            chave("valor");
            l.valor = cadeia();
            espera("}");
            v.push_back(l);
            espacos();
            if (texto_[i_] == ',') {
                ++i_;
                espacos();
            }
        }
        espera("]");
        return v;
    }

    const std::string& texto_;
    std::size_t i_ = 0;
};

Corrida le(const std::string& json) {
    return Leitor(json).corrida();
}

// Each line, label and value, a whole line of the report after the one
// before: preceded by a line break or a tab, followed by a line break, a
// tab (finqueue's next run header begins with two) or the report's end.
void confere(const std::string& relatorio, const std::vector<Corrida>& corridas) {
    std::size_t desde = 0;
    for (std::size_t r = 0; r < corridas.size(); ++r) {
        std::vector<Linha> todas = corridas[r].entradas;
        todas.insert(todas.end(), corridas[r].resultados.begin(), corridas[r].resultados.end());
        ASSERT_FALSE(corridas[r].resultados.empty());
        for (const Linha& l : todas) {
            const std::string linha = l.rotulo + l.valor;
            std::size_t em = desde;
            for (;;) {
                em = relatorio.find(linha, em);
                ASSERT_NE(em, std::string::npos)
                    << "corrida " << r + 1 << ": \"" << linha
                    << "\" nao esta no relatorio depois de " << desde << ":\n"
                    << relatorio;
                const std::size_t fim = em + linha.size();
                const bool inteira =
                    em > 0 && (relatorio[em - 1] == '\n' || relatorio[em - 1] == '\t') &&
                    (fim == relatorio.size() || relatorio[fim] == '\n' || relatorio[fim] == '\t');
                if (inteira) {
                    break;
                }
                ++em;
            }
            desde = em + linha.size();
        }
    }
}

std::string relatorio(const char* programa, const std::string& entrada, const std::string& nome) {
    teste::DiretorioTemporario dir;
    const teste::Execucao e = teste::roda_com_pipes(programa, entrada, dir.caminho());
    EXPECT_EQ(e.status, 0) << e.erro;
    return dir.le(nome);
}

struct Caso {
    const char* nome;
    std::vector<std::vector<double>> corridas; // the entries as the program stores them
};

// The entries of a run typed as the program reads them back to the same values.
std::string digitadas(const std::vector<std::vector<double>>& corridas, const char* pergunta) {
    std::string entrada;
    for (std::size_t r = 0; r < corridas.size(); ++r) {
        for (std::size_t i = 0; i < 3; ++i) {
            char texto[40];
            std::snprintf(texto, sizeof texto, "%.17g\n", corridas[r][i]);
            entrada += texto;
        }
        entrada += pergunta;
        entrada += r + 1 < corridas.size() ? "s\n" : "n\n";
    }
    return entrada;
}

using Exporta = std::string (*)(const double*, int);

void calculadora(const char* programa, const char* nome, Exporta exporta, const Caso& caso,
                 const char* pergunta = "") {
    SCOPED_TRACE(caso.nome);
    std::vector<Corrida> corridas;
    for (const auto& e : caso.corridas) {
        corridas.push_back(le(exporta(e.data(), static_cast<int>(e.size()))));
    }
    confere(relatorio(programa, digitadas(caso.corridas, pergunta), nome), corridas);
}

float f(double x) {
    return static_cast<float>(x);
}

TEST(Lado, FinqueueTemAsLinhasDoRelatorio) {
    const std::vector<Caso> casos = {
        {"7/1/9, depois 2/3/4", {{7, 1, 9}, {2, 3, 4}}},
        {"taxas iguais, K = 1", {{1, 1, 1}, {f(0.1), f(0.1), 5}}},
        {"K = 32767", {{7, 1, 32767}, {1, 1, 32767}}},
        {"taxas minimas: tempos alem do float",
         {{f(1e-38), f(1e-38), 100}, {f(1e-30), f(3e-30), 2}}},
        {"rho perto de 1", {{f(0.999999), 1, 1000}}},
    };
    for (const Caso& caso : casos) {
        calculadora(FINQUEUE, "fila1.out", lado::resultados_finqueue, caso);
    }
}

TEST(Lado, MultiqueueTemAsLinhasDoRelatorio) {
    const std::vector<Caso> casos = {
        {"3/2/2", {{3, 2, 2}}},
        {"instavel: infinito e a linha que o diz", {{3, 1, 2}, {2, 1, 3}}},
        {"c = 1, c = 32767", {{1, 2, 1}, {100, 1, 32767}}},
        {"taxas extremas", {{f(1e-30), f(1e30), 2}, {f(3e38), f(3e38), 3}}},
    };
    for (const Caso& caso : casos) {
        calculadora(MULTIQUEUE, "fila.out", lado::resultados_multiqueue, caso);
    }
}

TEST(Lado, LossqueueTemAsLinhasDoRelatorio) {
    const std::vector<Caso> casos = {
        {"7/1/5", {{7, 1, 5}}},
        {"c = 1, c = 32767", {{1, 1, 1}, {30000, 1, 32767}}},
        {"u e w alem do double", {{1e300, 1e-300, 3}, {1e-300, 1e300, 2}}},
    };
    for (const Caso& caso : casos) {
        calculadora(LOSSQUEUE, "fila2.out", lado::resultados_lossqueue, caso);
    }
}

// tracequeue's runs go on from the generator's state the run before left:
// the export replays each from the state at its start, as the program tells
// it (its entries s1 and s2).
void simulacao(const Caso& caso) {
    SCOPED_TRACE(caso.nome);
    EstadoGerador estado = estado_inicial;
    std::vector<Corrida> corridas;
    std::string entrada;
    for (std::size_t r = 0; r < caso.corridas.size(); ++r) {
        const auto& e = caso.corridas[r];
        const double entradas[] = {e[0], e[1], e[2], static_cast<double>(estado.s1),
                                   static_cast<double>(estado.s2)};
        corridas.push_back(le(lado::resultados_tracequeue(entradas, 5)));
        registra_corrida(static_cast<short>(e[0]), e[1], e[2], estado);
        char texto[120];
        std::snprintf(texto, sizeof texto, "%.0f\n%.17g\n%.17g\n\n%s\n", e[0], e[1], e[2],
                      r + 1 < caso.corridas.size() ? "s" : "n");
        entrada += texto;
    }
    confere(relatorio(TRACEQUEUE, entrada, "fila_saida.out"), corridas);
}

TEST(Lado, TracequeueTemAsLinhasDoRelatorio) {
    const std::vector<Caso> casos = {
        {"6/0.5/1 duas vezes", {{6, 0.5, 1}, {6, 0.5, 1}}},
        {"1 chegada, depois 200 com a fila crescendo", {{1, 2, 1}, {200, 3, 1}}},
        {"taxas minimas: totais alem do double", {{5, 1e-308, 1e-308}}},
        {"32767 chegadas", {{32767, 0.9, 1}}},
    };
    for (const Caso& caso : casos) {
        simulacao(caso);
    }
}

// Entries of another count are not a run of the program: nothing.
TEST(Lado, OutraContagemNaoDaNada) {
    const double e[] = {7, 1, 9, 1, 2};
    EXPECT_EQ(lado::resultados_finqueue(e, 2), "");
    EXPECT_EQ(lado::resultados_multiqueue(e, 5), "");
    EXPECT_EQ(lado::resultados_lossqueue(e, 4), "");
    EXPECT_EQ(lado::resultados_tracequeue(e, 3), "");
}

// The copy into the page's memory: at most its room, and the whole length,
// so that a page that gave too little room asks again.
TEST(Lado, CopiaDizOTamanhoTodo) {
    char saida[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(lado::copia("abcdef", saida, 3), 6);
    EXPECT_EQ(std::string(saida, 4), "abcx");
    EXPECT_EQ(lado::copia("", saida, 0), 0);
}

// A label's line break and the characters JSON escapes are kept, the rest
// as it is.
TEST(Lado, JsonEscapaOQuePrecisa) {
    const std::string j =
        lado::json({{"\n", "a\nb \"c\" \\ ", "1\t", ""}}, {{"", "x\x01", "", "\n"}});
    EXPECT_EQ(j, "{\"entradas\": [{\"rotulo\": \"a\\nb \\\"c\\\" \\\\ \", \"valor\": \"1\\t\"}], "
                 "\"resultados\": [{\"rotulo\": \"x\\u0001\", \"valor\": \"\"}]}");
    const Corrida c = le(j);
    ASSERT_EQ(c.entradas.size(), 1u);
    EXPECT_EQ(c.entradas[0].rotulo, "a\nb \"c\" \\ ");
    EXPECT_EQ(c.resultados[0].rotulo, "x\x01");
}

} // namespace
