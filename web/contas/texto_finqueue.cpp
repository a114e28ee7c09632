#include "web/contas/texto_finqueue.h"

#include "finqueue/medidas.h"
#include "web/contas/contas_json.h"

namespace contas {

namespace {

// Why the printed value differs from the exact one in its sixth decimal: the
// textbook's arithmetic on stored floats, kept since it is within the
// program's tolerance; or the exact value, kept where the formula's was not,
// narrowed to the type the program stores it in.
std::string porque(const char* simbolo, bool da_formula, const char* tipo) {
    if (da_formula) {
        return std::string("O programa calcula ") + simbolo +
               " pela fórmula do livro com os valores guardados em float, cerca de sete "
               "algarismos, e guarda o resultado em float: esse arredondamento muda o sexto "
               "decimal, dentro da tolerância do programa.";
    }
    return std::string("A fórmula do livro erraria aqui, e o programa guarda o valor exato de ") +
           simbolo + " como " + tipo + ": esse arredondamento muda o sexto decimal.";
}

// A measure as stored and printed, beside its textbook value where the
// program kept the exact one.
template <typename T>
Valor medida(T guardado, float formula, long double exato, const char* simbolo, bool impresso) {
    Valor v = sizeof(T) == sizeof(float) ? de_float(static_cast<float>(guardado))
                                         : de_double(static_cast<double>(guardado));
    const bool da_formula = static_cast<double>(guardado) == static_cast<double>(formula);
    if (!da_formula) {
        v.formula = contas::guardado(formula);
    }
    if (impresso) {
        com_impresso(v, static_cast<double>(guardado), exato,
                     porque(simbolo, da_formula, sizeof(T) == sizeof(float) ? "float" : "double"));
    }
    return v;
}

} // namespace

std::string texto_finqueue(float lambda, float mi, short k) {
    const finqueue::Passos p = finqueue::acha_passos(lambda, mi, k);
    Texto t("finqueue");
    // The entries, as the report echoes them.
    Valor v = de_float(lambda);
    v.impresso = seis_decimais(static_cast<double>(lambda));
    t.valor("lambda", v);
    v = de_float(mi);
    v.impresso = seis_decimais(static_cast<double>(mi));
    t.valor("mi", v);
    v = de_inteiro(k, "short");
    v.impresso = std::to_string(k);
    t.valor("k", v);
    t.valor("k1", de_inteiro(k + 1, "int"));
    t.valor("iguais", de_logico(p.iguais));

    v = de_float(p.u);
    v.impresso = seis_decimais(static_cast<double>(p.u));
    t.valor("u", v);
    t.valor("uk", de_double(p.uk));
    t.valor("uk1", de_double(p.uk1));
    t.valor("l_n", de_float(p.l_n));
    t.valor("l_d", de_float(p.l_d));
    const finqueue::Passos::Formulas& f = p.formula;
    const finqueue::Passos::Exatos& x = p.exato;
    t.valor("p0", medida(p.p0, f.p0, x.p0, "p0", true));
    t.valor("pk", medida(p.pk, f.pk, x.pk, "pK", false));
    t.valor("rho", medida(p.rho, f.rho, x.rho, "ρ", true));
    t.valor("lambda_a", medida(p.lambda_a, f.lambda_a, x.lambda_a, "λa", true));
    t.valor("l", medida(p.l, f.l, x.l, "L", true));
    t.valor("lq", medida(p.lq, f.lq, x.lq, "Lq", true));
    t.valor("w", medida(p.w, f.w, x.w, "W", true));
    t.valor("wq", medida(p.wq, f.wq, x.wq, "Wq", true));
    for (const char* nome : {"u", "p0", "pk", "rho", "lambda_a", "l", "lq", "w", "wq"}) {
        t.passo(nome);
    }
    return t.json();
}

} // namespace contas
