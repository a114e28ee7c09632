/*
 * Turns one run's entries into the JSON text of its worked steps. A single call to the model
 * supplies the stored measures, the float formulas' values and the exact ones, and its flags
 * decide which values, lists and steps go in. Each measure then passes through one template, which
 * compares the stored number with the formula's and the printed text with the exact one, and
 * attaches a Portuguese note where the sixth decimal differs. An unstable queue ends early, with
 * nothing after rho.
 */
#include "web/contas/texto_multiqueue.h"

#include <cmath>
#include <string>
#include <vector>

#include "exato/decimal_curto.h"
#include "exato/estendido.h"
#include "multiqueue/medidas.h"
#include "multiqueue/resultado.h"
#include "web/contas/contas_json.h"

namespace contas {

namespace {

// Why the printed value differs from the exact one in its sixth decimal.
std::string porque(const char* simbolo, bool da_formula, const char* tipo) {
    // The flag separates two sources of error: float rounding carried through the whole chain of
    // formulas, or only the last rounding of an exact value to its stored type.
    if (da_formula) {
        return std::string("O programa calcula ") + simbolo +
               " pelas fórmulas do livro com cada valor guardado em float (cerca de sete "
               "algarismos), também os que vêm antes dele, e guarda o resultado em " +
               tipo +
               ": esses arredondamentos mudam o sexto decimal, dentro da tolerância do "
               "programa.";
    }
    return std::string("As fórmulas em float errariam aqui, e o programa guarda o valor exato "
                       "de ") +
           simbolo + " como " + tipo + ": esse arredondamento muda o sexto decimal.";
}

// The same where the float formulas did not run (the float rho is 1).
std::string sem_formulas(const char* simbolo, const char* tipo) {
    return std::string("O ρ guardado em float é 1, e as fórmulas do livro não servem; o "
                       "programa guarda o valor exato de ") +
           simbolo + " como " + tipo + ": esse arredondamento muda o sexto decimal.";
}

// A measure as stored and printed (through the program's own text of a
// result line), beside its formula's value where the program kept the exact
// one; a measure without a finite number prints "infinito".
template <typename T>
Valor medida(T guardado, float formula, long double exato_x, const char* simbolo, bool finito) {
    constexpr bool de_float = sizeof(T) == sizeof(float);
    Valor v = de_float ? de(static_cast<float>(guardado)) : de(static_cast<double>(guardado));
    // Compared after widening both to double, so a double holding 0.1 does not equal the float 0.1
    // (about 0.1000000015) and counts as the exact value. A NaN formula equals nothing, hence the
    // separate isnan tests below.
    const bool da_formula = static_cast<double>(guardado) == static_cast<double>(formula);
    if (!da_formula && !std::isnan(formula)) {
        v.formula = contas::guardado(formula);
    }
    v.impresso = multiqueue::texto_do_resultado(static_cast<double>(guardado), finito);
    // The texts are compared, not the numbers, so a rounding that leaves the six decimals alone
    // gets no note. Between 16 and 32 neighbouring floats lie about 0.0000019 apart, enough to
    // change the sixth decimal.
    const std::string certo = exato::decimal_fixo(exato::Estendido(exato_x), 6);
    if (finito && std::isfinite(static_cast<double>(guardado)) && certo != *v.impresso) {
        v.exato = certo;
        const char* tipo = de_float ? "float" : "double";
        v.nota =
            std::isnan(formula) ? sem_formulas(simbolo, tipo) : porque(simbolo, da_formula, tipo);
    }
    return v;
}

Valor entrada(float valor) {
    Valor v = de_float(valor);
    v.impresso = multiqueue::texto_do_resultado(static_cast<double>(valor), true);
    return v;
}

} // namespace

std::string texto_multiqueue(float lambda, float mi, short c) {
    const multiqueue::Passos p = multiqueue::acha_passos(lambda, mi, c);
    Texto t("multiqueue");
    t.valor("lambda", entrada(lambda));
    t.valor("mi", entrada(mi));
    Valor v = de_inteiro(c, "short");
    v.impresso = std::to_string(c);
    t.valor("c", v);
    t.valor("c1", de_inteiro(c - 1, "int"));
    t.valor("estavel", de_logico(p.estavel));
    t.valor("formulas", de_logico(p.formulas));
    t.valor("fatorial_finito", de_logico(p.fatorial_finito));

    const multiqueue::Passos::Exatos& x = p.exato;
    const multiqueue::Passos::Formulas& f = p.formula;
    t.valor("rho_f", de(p.rho_f));
    t.valor("rho", medida(p.rho, p.rho_f, x.rho, "ρ", true));
    t.passo("rho");
    // Everything below needs a steady state.
    if (!p.estavel) {
        return t.json();
    }
    // Both flags are needed: somas.back() below requires a list that is not empty.
    const bool de_find_op = p.formulas && p.fatorial_finito;
    if (de_find_op) {
        t.valor("a", de(p.a));
        t.valor("soma", de(p.somas.back()));
        t.valor("x", de(p.x));
        t.valor("xc", de(p.xc));
        t.lista("potencias", valores(p.potencias));
        t.lista("fatoriais", valores(p.fatoriais));
        t.lista("somas", valores(p.somas));
        t.passo("a");
        t.passo("soma");
    } else {
        t.valor("erlang_b", de(x.bigb));
        t.valor("rho_x", de(x.rho));
        t.valor("bigc_x", de(x.bigc));
        t.lista("recursao", valores(multiqueue::acha_recursao_b(lambda, mi, c)));
        t.passo("erlang_b");
    }
    // Independent of the branch above: with c = 40 and a float rho of 0.5 the recursion is listed
    // there, and the formulas' values still follow here.
    if (p.formulas) {
        t.valor("po_f", de(f.po));
        t.valor("bigc_f", de(f.bigc));
        t.valor("lq_f", de(f.lq));
        t.valor("wq_f", de(f.wq));
        t.valor("piq_f", de(f.piq));
        t.valor("y", de(p.y));
        t.valor("ln_y", de(p.ln_y));
        t.valor("piq_cortado", de_logico(f.piq < 0));
    }
    t.valor("po", medida(p.po, f.po, x.po, "p0", true));
    t.valor("bigc", medida(p.bigc, f.bigc, x.bigc, "C(c, a)", true));
    t.valor("lq", medida(p.lq, f.lq, x.lq, "Lq", true));
    t.valor("wq", medida(p.wq, f.wq, x.wq, "Wq", true));
    // The formula's value is clamped as the stored one is, so a raw -0.3 matches a stored 0 and is
    // not shown as a differing formula. NaN < 0 is false, so a NaN passes through and still
    // selects the right note.
    t.valor("piq",
            medida(p.piq, f.piq < 0 ? 0.0f : f.piq, x.piq, "o tempo dos 10% superiores", true));
    for (const char* nome : {"po", "bigc", "lq", "wq", "piq"}) {
        t.passo(nome);
    }
    return t.json();
}

} // namespace contas
