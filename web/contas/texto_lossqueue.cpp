/*
 * Builds the JSON text of one lossqueue run from the steps of acha_passos and the list of
 * acha_recursao_b. Each result goes through medida, which sets the stored value beside the
 * formula's and the exact one and adds a sentence from porque only where the printed texts differ.
 * Texto gathers values, step names and lists apart, so only the order within each kind shows in
 * the output.
 */
#include "web/contas/texto_lossqueue.h"

#include <cmath>
#include <string>
#include <vector>

#include "exato/decimal_curto.h"
#include "exato/estendido.h"
#include "lossqueue/medidas.h"
#include "lossqueue/resultado.h"
#include "web/contas/contas_json.h"

namespace contas {

namespace {

// Why the printed value differs from the exact one in its sixth decimal.
std::string porque(const char* simbolo, bool da_formula, const char* tipo) {
    if (da_formula) {
        return std::string("O programa guarda n = u^c/c! em float (cerca de sete algarismos) e "
                           "forma B = n/s a partir dele; ") +
               simbolo +
               " vem desses valores guardados: esse arredondamento muda o sexto decimal, dentro "
               "da tolerância do programa.";
    }
    return std::string("A fórmula do livro erraria aqui, e o programa guarda o valor exato de ") +
           simbolo + " como " + tipo + ": esse arredondamento muda o sexto decimal.";
}

// A measure as stored and printed (the program's own text of a result
// line), beside its formula's value where the program kept the exact one.
template <typename T>
Valor medida(T guardado, double formula, long double exato_x, const char* simbolo) {
    // Where long double is no wider than double, a long double result is labelled and written as a
    // double.
    constexpr bool longo = sizeof(T) > sizeof(double);
    Valor v = longo ? de(static_cast<long double>(guardado)) : de(static_cast<double>(guardado));
    // Widening to long double is exact, so this holds only if the kept value is the formula's to
    // the last bit.
    const bool da_formula = static_cast<long double>(guardado) == static_cast<long double>(formula);
    // A NaN formula equals nothing, so da_formula is false for it too; the second test keeps "nan"
    // out of the JSON.
    if (!da_formula && !std::isnan(formula)) {
        v.formula = contas::guardado(formula);
    }
    v.impresso = lossqueue::seis_decimais(guardado);
    const std::string certo = lossqueue::seis_decimais(exato_x);
    if (certo != *v.impresso) {
        v.exato = certo;
        v.nota = porque(simbolo, da_formula, longo ? "long double" : "double");
    }
    return v;
}

// Only impresso is filled: exato and nota come out as null, and formula is left out.
Valor entrada(double valor) {
    Valor v = de_double(valor);
    v.impresso = lossqueue::seis_decimais(valor);
    return v;
}

} // namespace

std::string texto_lossqueue(double lambda, double mi, short c) {
    const lossqueue::Passos p = lossqueue::acha_passos(lambda, mi, c);
    const std::vector<long double> recursao = lossqueue::acha_recursao_b(lambda, mi, c);
    const lossqueue::Passos::Formulas& f = p.formula;
    const lossqueue::Passos::Exatos& x = p.exato;
    Texto t("lossqueue");
    t.valor("lambda", entrada(lambda));
    t.valor("mi", entrada(mi));
    Valor v = de_inteiro(c, "short");
    v.impresso = std::to_string(c);
    t.valor("c", v);
    t.valor("c1", de_inteiro(c - 1, "int"));
    t.valor("formulas", de_logico(p.formulas));
    // Tells the reader whether the values lambda_a_f, l_f, w_f and rho_f, written below under the
    // same condition, are present.
    t.valor("bigb_abaixo_de_1", de_logico(p.formulas && f.bigb < 1));

    t.valor("u_f", de(f.u));
    t.valor("u", medida(p.u, f.u, x.u, "u"));
    if (p.formulas) {
        t.valor("s", de(p.s));
        t.valor("uc", de(p.uc));
        t.valor("fc", de(p.fc));
        t.valor("n", de(p.n));
        t.valor("p0_f", de(f.p0));
        t.valor("bigb_f", de(f.bigb));
        // valores and lista pick items by the same fica_na_lista: of 60 items, 0 to 4 and 55 to 59
        // are written and omitidos is 50.
        t.lista("potencias", valores(p.potencias));
        t.lista("fatoriais", valores(p.fatoriais));
        t.lista("somas", valores(p.somas));
        if (f.bigb < 1) {
            t.valor("lambda_a_f", de(f.lambda_a));
            t.valor("l_f", de(f.l));
            t.valor("w_f", de(f.w));
            t.valor("rho_f", de(f.rho));
        }
    }
    t.valor("erlang_b", de(x.bigb));
    // Needs c of at least 1, since c = 0 would wrap the unsigned index; c = 1 reads the first
    // element.
    t.valor("b_c1", de(recursao[static_cast<std::size_t>(c) - 1]));
    t.valor("livre", de(x.livre));
    t.lista("recursao", valores(recursao));
    t.valor("p0", medida(p.p0, f.p0, x.p0, "p0"));
    t.valor("bigb", medida(p.bigb, f.bigb, x.bigb, "B(c, u)"));
    t.valor("lambda_a", medida(p.lambda_a, f.lambda_a, x.lambda_a, "λa"));
    t.valor("l", medida(p.l, f.l, x.l, "L"));
    t.valor("w", medida(p.w, f.w, x.w, "W"));
    t.valor("rho", medida(p.rho, f.rho, x.rho, "ρ"));

    t.passo("u");
    if (p.formulas) {
        for (const char* nome : {"s", "p0", "n", "bigb", "lambda_a", "l", "w", "rho", "erlang_b"}) {
            t.passo(nome);
        }
    } else {
        // s and n are not named here, as their values are written only when p.formulas holds.
        for (const char* nome : {"erlang_b", "p0", "bigb", "lambda_a", "l", "w", "rho"}) {
            t.passo(nome);
        }
    }
    return t.json();
}

} // namespace contas
