// The text of a run's steps that each program's page is given (its export
// filas_<program>_contas): UTF-8 JSON,
//   {"programa": "finqueue",
//    "valores": {"u": {"tipo": "float", "guardado": "7", "impresso": "7.000000",
//                      "exato": null, "nota": null}, ...},
//    "passos": ["u", "p0", ...],
//    "listas": {"termos": [{...}, ...]}}
// Each value object has the C++ type the program stores it in, the stored
// value as the shortest text that reads back as itself in that type, the
// text the program prints for it (or null), the exact value as "%f" where
// it differs from the printed one in the sixth decimal (or null) and the
// sentence that says why (or null). Compiled into the page's programs and,
// for their tests, natively.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace contas {

struct Valor {
    std::string tipo;
    std::string guardado;
    std::optional<std::string> impresso;
    std::optional<std::string> exato;
    std::optional<std::string> nota;
    // Where the program worked the value out by its textbook formula and
    // kept another (the exact one): the formula's value, as stored.
    std::optional<std::string> formula;
};

// The shortest "%.*g" that reads back as the value in its type (a whole
// number below 10^15 written whole, as the teacher's link writes an entry).
std::string guardado(float valor);
std::string guardado(double valor);
std::string guardado(long double valor);

// "%f", as the programs print their measures.
std::string seis_decimais(double valor);
std::string seis_decimais(long double valor);

Valor de_float(float valor);
Valor de_double(double valor);
Valor de_longo(long double valor);
// tipo "int" or "short".
Valor de_inteiro(long long valor, const char* tipo);
// The same, by the value's type.
inline Valor de(float x) {
    return de_float(x);
}
inline Valor de(double x) {
    return de_double(x);
}
inline Valor de(long double x) {
    return de_longo(x);
}
// A flag of the model's, as 1 or 0.
inline Valor de_logico(bool valor) {
    return de_inteiro(valor ? 1 : 0, "int");
}

// A list longer than this gives only its first and last few items
// (Texto::lista); the rest it counts.
constexpr std::size_t lista_inteira = 50;
constexpr std::size_t pontas_da_lista = 5;
inline bool fica_na_lista(std::size_t i, std::size_t tamanho) {
    return tamanho <= lista_inteira || i < pontas_da_lista || i + pontas_da_lista >= tamanho;
}

// A list's values by their type, only those that the list keeps written.
template <typename T>
std::vector<Valor> valores(const std::vector<T>& itens) {
    std::vector<Valor> r(itens.size());
    for (std::size_t i = 0; i < itens.size(); ++i) {
        if (fica_na_lista(i, itens.size())) {
            r[i] = de(itens[i]);
        }
    }
    return r;
}

// The value as printed ("%f") with, where exato prints otherwise in six
// decimals, the exact text and the sentence (nota) that says why.
void com_impresso(Valor& v, double impresso, long double exato, const std::string& nota);

// The whole text, built in order: the program's name, then its values, its
// steps and its lists.
class Texto {
  public:
    explicit Texto(std::string programa) : programa_(std::move(programa)) {}
    void valor(const std::string& nome, const Valor& v);
    void passo(const std::string& nome);
    // A list longer than 50 values keeps its first 5 and last 5, and says
    // how many it leaves out.
    void lista(const std::string& nome, const std::vector<Valor>& itens);
    std::string json() const;

  private:
    std::string programa_;
    // The JSON of each part so far, without its brackets.
    std::string valores_, passos_, listas_;
};

// A JSON string, quoted, every character that needs it escaped.
std::string cadeia(const std::string& s);

// Copies the text into saida, at most capacidade bytes (no terminating
// zero), and returns its whole length, as the page's exports do.
int copia(const std::string& texto, char* saida, int capacidade);

} // namespace contas
