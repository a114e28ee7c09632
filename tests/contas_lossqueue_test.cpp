// lossqueue's steps for the page ("As contas desta simulação"): every value
// of the export is the program's own, as an independent computation of its
// steps in MPFR gives it (the extended arithmetic between two stores, each
// store rounded to its type, Erlang B's recursion in the extended format);
// each exact value is that of the truncated Poisson distribution of the
// chain, summed; and the printed results are the report's own lines, byte
// for byte.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "json_leitura.h"
#include "passos_mpfr.h"
#include "processo.h"
#include "web/contas/texto_lossqueue.h"

namespace {

struct Caso {
    const char* nome;
    double lambda, mi;
    short c;
};

// The double as the program reads it back from the line typed.
std::string digitado(double x) {
    char t[64];
    std::snprintf(t, sizeof t, "%.17g", x);
    return t;
}

const Caso casos[] = {
    {"conhecido_7_1_5", 7, 1, 5},
    {"dois_um_tres", 2, 1, 3},
    {"lambda_igual_a_mi_um_servidor", 1, 1, 1},
    {"dois_servidores", 5, 2, 2},
    {"dez_servidores", 10, 1, 10},
    {"n_em_float_com_um", 14, 3, 1},
    {"trafego_pequeno", 0.001, 1, 5},
    {"n_subnormal", 0.5, 1, 30},
    {"potencia_alem_do_double", 100, 1, 170},
    {"sem_formulas", 100, 1, 171},
    {"rho_perto_de_1", 1e6, 1, 3},
    {"maior_contagem", 30000, 1, 32767},
    {"menores_taxas", 5e-324, 5e-324, 2},
    {"maiores_taxas", 1.7e308, 1, 2},
    {"u_alem_do_double", 1.7e308, 1e-308, 1},
};

// The program's steps, apart.
struct Referencia {
    bool formulas = false;
    double u_f = 0, s = 0, p0 = 0, bigb = 0, lambda_a = 0, l = 0, w = 0, rho = 0, fc = 0;
    float n = 0;
    std::vector<X> potencias;
    std::vector<double> fatoriais, somas;
    X uc;
    std::vector<X> recursao;
    X livre;
};

Referencia referencia(const Caso& k) {
    Referencia r;
    const X a = X(k.lambda) / X(k.mi);
    X b(1);
    r.recursao.push_back(b);
    for (int j = 1; j <= k.c; ++j) {
        b = a * b / (X(j) + a * b);
        r.recursao.push_back(b);
    }
    r.livre = X(k.c) / (X(k.c) + a * r.recursao[static_cast<std::size_t>(k.c) - 1]);
    r.u_f = a.d();
    r.formulas = k.c <= 170;
    if (!r.formulas) {
        return r;
    }
    double fatorial = 1;
    double s = 0;
    for (int i = 0; i <= k.c; ++i) {
        if (i > 0) {
            fatorial = (X(i) * X(fatorial)).d();
        }
        const X p = potencia_estendida(r.u_f, i);
        s = (p / X(fatorial) + X(s)).d();
        r.potencias.push_back(p);
        r.fatoriais.push_back(fatorial);
        r.somas.push_back(s);
    }
    r.s = s;
    r.fc = fatorial;
    r.uc = potencia_estendida(r.u_f, k.c);
    r.p0 = (X(1) / X(s)).d();
    r.n = (r.uc / X(fatorial)).f();
    r.bigb = (X(r.n) / X(s)).d();
    r.lambda_a = r.l = r.w = r.rho = std::nan("");
    if (r.bigb < 1) {
        const X livre = X(1) - X(r.bigb);
        r.lambda_a = (livre * X(k.lambda)).d();
        r.l = (livre * X(r.u_f)).d();
        r.w = (X(r.l) / X(r.lambda_a)).d();
        r.rho = (livre * X(r.u_f) / X(k.c)).d();
    }
    return r;
}

std::string seis(const mpfr_t x) {
    char t[2048];
    mpfr_snprintf(t, sizeof t, "%.6Rf", x);
    return t;
}

// The exact measures from the chain: p_n = (u^n / n!) / sum_{i<=c} u^i / i!,
// n = 0..c, B = p_c, L = sum n p_n.
struct Cadeia {
    std::string u, p0, bigb, lambda_a, l, w, rho;
};

Cadeia cadeia(const Caso& k) {
    const mpfr_prec_t p = 256;
    mpfr_t u, w, soma, abaixo, l, t;
    for (mpfr_t* v : {&u, &w, &soma, &abaixo, &l, &t}) {
        mpfr_init2(*v, p);
    }
    Cadeia r;
    mpfr_set_d(u, k.lambda, MPFR_RNDN);
    mpfr_div_d(u, u, k.mi, MPFR_RNDN);
    r.u = seis(u);
    mpfr_set_ui(w, 1, MPFR_RNDN);
    mpfr_set_ui(soma, 0, MPFR_RNDN);
    mpfr_set_ui(l, 0, MPFR_RNDN);
    for (int n = 0; n <= k.c; ++n) {
        if (n == k.c) {
            mpfr_set(abaixo, soma, MPFR_RNDN);
        }
        mpfr_add(soma, soma, w, MPFR_RNDN);
        mpfr_mul_si(t, w, n, MPFR_RNDN);
        mpfr_add(l, l, t, MPFR_RNDN);
        if (n < k.c) {
            mpfr_mul(w, w, u, MPFR_RNDN);
            mpfr_div_si(w, w, n + 1, MPFR_RNDN);
        }
    }
    mpfr_ui_div(t, 1, soma, MPFR_RNDN);
    r.p0 = seis(t);
    // 1 - B as the weights below c over the sum, without a cancellation.
    mpfr_div(t, abaixo, soma, MPFR_RNDN);
    mpfr_mul_d(t, t, k.lambda, MPFR_RNDN);
    mpfr_div(w, w, soma, MPFR_RNDN); // B = p_c
    r.bigb = seis(w);
    r.lambda_a = seis(t);
    mpfr_div(l, l, soma, MPFR_RNDN);
    r.l = seis(l);
    mpfr_div(w, l, t, MPFR_RNDN);
    r.w = seis(w);
    mpfr_div_si(t, l, k.c, MPFR_RNDN);
    r.rho = seis(t);
    for (mpfr_t* v : {&u, &w, &soma, &abaixo, &l, &t}) {
        mpfr_clear(*v);
    }
    return r;
}

// The model's exact value, "%f", against the chain's: the same text where
// the model's relative error (below 1e-12) cannot reach the sixth decimal,
// within that error above.
bool confere(const std::string& texto, const std::string& certo) {
    const long double a = std::strtold(texto.c_str(), nullptr);
    const long double b = std::strtold(certo.c_str(), nullptr);
    if (std::fabs(b) < 1e5L) {
        return texto == certo;
    }
    return std::fabs(a - b) <= 1e-12L * std::fabs(b);
}

double como_double(const json::Valor& v) {
    return std::strtod(v["guardado"].s.c_str(), nullptr);
}

// The same value (NaN as NaN).
bool mesmo(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

std::vector<std::string> passos(const json::Valor& j) {
    std::vector<std::string> r;
    for (const json::Valor& p : j["passos"].itens) {
        r.push_back(p.s);
    }
    return r;
}

// The items of a list, each with its place in the whole list.
std::vector<std::pair<std::size_t, json::Valor>> itens(const json::Valor& lista,
                                                       std::size_t total) {
    std::vector<std::pair<std::size_t, json::Valor>> r;
    if (lista.tipo == json::Valor::lista) {
        EXPECT_EQ(lista.itens.size(), total);
        EXPECT_LE(total, 50u);
        for (std::size_t i = 0; i < lista.itens.size(); ++i) {
            r.emplace_back(i, lista.itens[i]);
        }
        return r;
    }
    EXPECT_GT(total, 50u);
    const std::size_t omitidos = static_cast<std::size_t>(lista["omitidos"].n);
    EXPECT_EQ(omitidos, total - 10);
    EXPECT_EQ(lista["itens"].itens.size(), 10u);
    for (std::size_t i = 0; i < lista["itens"].itens.size(); ++i) {
        r.emplace_back(i < 5 ? i : i + omitidos, lista["itens"][i]);
    }
    return r;
}

class LossqueueContas : public ::testing::TestWithParam<Caso> {};

TEST_P(LossqueueContas, EveryStoredStepIsTheProgramsOwn) {
    const Caso& k = GetParam();
    const json::Valor j = json::le(contas::texto_lossqueue(k.lambda, k.mi, k.c));
    const Referencia r = referencia(k);
    const json::Valor& v = j["valores"];
    EXPECT_EQ(j["programa"].s, "lossqueue");
    EXPECT_EQ(como_double(v["lambda"]), k.lambda);
    EXPECT_EQ(como_double(v["mi"]), k.mi);
    EXPECT_EQ(v["c"]["guardado"].s, std::to_string(k.c));
    EXPECT_TRUE(mesmo(como_double(v["u_f"]), r.u_f));

    // Erlang B's recursion, first and last five where it is long.
    const std::size_t total = static_cast<std::size_t>(k.c) + 1;
    for (const auto& [n, b] : itens(j["listas"]["recursao"], total)) {
        EXPECT_EQ(b["tipo"].s, "long double");
        EXPECT_TRUE(igual(le_estendido(b["guardado"].s), r.recursao[n])) << n;
    }
    EXPECT_TRUE(igual(le_estendido(v["erlang_b"]["guardado"].s), r.recursao.back()));
    EXPECT_TRUE(igual(le_estendido(v["b_c1"]["guardado"].s), r.recursao[total - 2]));
    EXPECT_TRUE(igual(le_estendido(v["livre"]["guardado"].s), r.livre));

    ASSERT_EQ(v["formulas"]["guardado"].s, r.formulas ? "1" : "0");
    if (!r.formulas) {
        EXPECT_EQ(passos(j), (std::vector<std::string>{"u", "erlang_b", "p0", "bigb", "lambda_a",
                                                       "l", "w", "rho"}));
        return;
    }
    EXPECT_EQ(passos(j), (std::vector<std::string>{"u", "s", "p0", "n", "bigb", "lambda_a", "l",
                                                   "w", "rho", "erlang_b"}));
    if (!std::isfinite(r.u_f)) {
        // u beyond the double range: the power function takes no infinite
        // base, and no formula gives a number; the program keeps the exact
        // values.
        for (const char* nome : {"s", "n", "p0_f", "bigb_f"}) {
            EXPECT_EQ(v[nome]["guardado"].s, "nan") << nome;
        }
        EXPECT_EQ(v["u"]["formula"].s, "inf");
        for (const char* nome : {"p0", "bigb", "lambda_a", "l", "w", "rho"}) {
            EXPECT_FALSE(v[nome].tem("formula")) << nome;
        }
        return;
    }
    EXPECT_TRUE(mesmo(como_double(v["s"]), r.s));
    EXPECT_TRUE(mesmo(como_double(v["fc"]), r.fc));
    EXPECT_TRUE(igual(le_estendido(v["uc"]["guardado"].s), r.uc));
    EXPECT_EQ(v["n"]["tipo"].s, "float");
    const float n = std::strtof(v["n"]["guardado"].s.c_str(), nullptr);
    EXPECT_TRUE(n == r.n || (std::isnan(n) && std::isnan(r.n)));
    EXPECT_TRUE(mesmo(como_double(v["p0_f"]), r.p0));
    EXPECT_TRUE(mesmo(como_double(v["bigb_f"]), r.bigb));
    for (const auto& [i, p] : itens(j["listas"]["potencias"], total)) {
        EXPECT_TRUE(igual(le_estendido(p["guardado"].s), r.potencias[i])) << i;
    }
    for (const auto& [i, f] : itens(j["listas"]["fatoriais"], total)) {
        EXPECT_EQ(como_double(f), r.fatoriais[i]) << i;
    }
    for (const auto& [i, s] : itens(j["listas"]["somas"], total)) {
        EXPECT_TRUE(mesmo(como_double(s), r.somas[i])) << i;
    }
    ASSERT_EQ(v["bigb_abaixo_de_1"]["guardado"].s, r.bigb < 1 ? "1" : "0");
    if (r.bigb < 1) {
        EXPECT_EQ(como_double(v["lambda_a_f"]), r.lambda_a);
        EXPECT_EQ(como_double(v["l_f"]), r.l);
        EXPECT_EQ(como_double(v["w_f"]), r.w);
        EXPECT_EQ(como_double(v["rho_f"]), r.rho);
    }
    // A printed value is the formula's wherever the export names no other.
    const std::pair<const char*, double> formulas[] = {
        {"u", r.u_f}, {"p0", r.p0}, {"bigb", r.bigb}, {"lambda_a", r.lambda_a},
        {"l", r.l},   {"w", r.w},   {"rho", r.rho}};
    for (const auto& [nome, formula] : formulas) {
        const json::Valor& m = v[nome];
        if (std::isnan(formula)) {
            // No number from the formula (B is not below 1): the exact
            // value is kept, and there is no formula's value to name.
            EXPECT_FALSE(m.tem("formula")) << nome;
        } else if (!m.tem("formula")) {
            EXPECT_TRUE(m["tipo"].s == "long double"
                            ? igual(le_estendido(m["guardado"].s), X(formula))
                            : como_double(m) == formula)
                << nome;
        } else {
            EXPECT_TRUE(mesmo(std::strtod(m["formula"].s.c_str(), nullptr), formula)) << nome;
        }
    }
}

TEST_P(LossqueueContas, EveryExactValueIsTheChainsAndSaysWhereItDiffers) {
    const Caso& k = GetParam();
    const json::Valor j = json::le(contas::texto_lossqueue(k.lambda, k.mi, k.c));
    const json::Valor& v = j["valores"];
    const Cadeia x = cadeia(k);
    const std::pair<const char*, std::string> medidas[] = {
        {"u", x.u}, {"p0", x.p0}, {"bigb", x.bigb}, {"lambda_a", x.lambda_a},
        {"l", x.l}, {"w", x.w},   {"rho", x.rho}};
    for (const auto& [nome, certo] : medidas) {
        const json::Valor& m = v[nome];
        if (m["exato"].e_nulo()) {
            EXPECT_TRUE(confere(m["impresso"].s, certo)) << nome << " " << m["impresso"].s;
            EXPECT_TRUE(m["nota"].e_nulo()) << nome;
        } else {
            EXPECT_TRUE(confere(m["exato"].s, certo)) << nome << " " << m["exato"].s;
            EXPECT_NE(m["impresso"].s, certo) << nome;
            EXPECT_FALSE(m["nota"].s.empty()) << nome;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, LossqueueContas, ::testing::ValuesIn(casos),
                         [](const ::testing::TestParamInfo<Caso>& i) { return i.param.nome; });

// The known exercise: B prints 0.424720 and lambda_a and L 4.026963, the
// chain's are 0.424719 and 4.026964 (n held as a float).
TEST(LossqueueContasConhecido, TheFloatOfNShowsInTheSixthDecimal) {
    const json::Valor j = json::le(contas::texto_lossqueue(7, 1, 5));
    const json::Valor& v = j["valores"];
    EXPECT_EQ(v["bigb"]["impresso"].s, "0.424720");
    EXPECT_EQ(v["bigb"]["exato"].s, "0.424719");
    EXPECT_EQ(v["lambda_a"]["impresso"].s, "4.026963");
    EXPECT_EQ(v["lambda_a"]["exato"].s, "4.026964");
    EXPECT_EQ(v["l"]["exato"].s, "4.026964");
    EXPECT_NE(v["bigb"]["nota"].s.find("float"), std::string::npos);
    EXPECT_EQ(v["rho"]["impresso"].s, "0.805393");
    EXPECT_TRUE(v["rho"]["exato"].e_nulo());
}

// The results of every case in one start of the program, through a pipe:
// each printed step is the report's line, byte for byte.
TEST(LossqueueContasImpressos, AreTheReportsLines) {
    teste::DiretorioTemporario dir;
    std::string entrada;
    for (const Caso& k : casos) {
        entrada +=
            digitado(k.lambda) + "\n" + digitado(k.mi) + "\n" + std::to_string(k.c) + "\ns\n";
    }
    entrada[entrada.size() - 2] = 'n';
    const teste::Execucao e = teste::roda_com_pipes(LOSSQUEUE, entrada, dir.caminho());
    ASSERT_EQ(e.status, 0) << e.erro;
    const std::string relatorio = dir.le("fila2.out");
    const std::pair<const char*, const char*> linhas[] = {
        {"Intensidade do Trafico: ", "u"},
        {"Utizacao do Servidor: ", "rho"},
        {"Probabilidade dos Servidores estarem Ociosos: ", "p0"},
        {"Probabilidade de Todos os Servidores estarem Ocupados: ", "bigb"},
        {"Taxa de Chegada dentro do Sistema: ", "lambda_a"},
        {"Numero Medio de Clientes no Sistema: ", "l"},
        {"Tempo Medio que o Cliente Espera no Sistema: ", "w"}};
    std::size_t desde = 0;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        const json::Valor j = json::le(contas::texto_lossqueue(k.lambda, k.mi, k.c));
        for (const auto& [rotulo, nome] : linhas) {
            const std::size_t em = relatorio.find(rotulo, desde);
            ASSERT_NE(em, std::string::npos) << rotulo;
            const std::size_t inicio = em + std::string(rotulo).size();
            const std::size_t fim = relatorio.find('\n', inicio);
            desde = inicio;
            EXPECT_EQ(j["valores"][nome]["impresso"].s, relatorio.substr(inicio, fim - inicio))
                << nome;
        }
    }
}

} // namespace
