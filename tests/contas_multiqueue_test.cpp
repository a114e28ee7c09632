// multiqueue's steps for the page ("As contas desta simulação"): every
// value of the export is the program's own, as an independent computation
// of its float steps in MPFR gives it (the extended arithmetic between two
// stores, each store rounded to its type); each exact value is that of the
// birth-death chain's stationary distribution, summed; and the printed
// results are the report's own lines, byte for byte.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "json_leitura.h"
#include "passos_mpfr.h"
#include "processo.h"
#include "web/contas/texto_multiqueue.h"

namespace {

struct Caso {
    const char* nome;
    float lambda, mi;
    short c;
};

// The float as the program reads it back from the line typed.
std::string digitado(float x) {
    char t[64];
    std::snprintf(t, sizeof t, "%.9g", static_cast<double>(x));
    return t;
}

const float de_cima = std::nextafter(5.0f, 6.0f);    // 5 + 2^-21
const float mi_de_cima = std::nextafter(1.0f, 2.0f); // 1 + 2^-23

const Caso casos[] = {
    {"conhecido_3_2_2", 3, 2, 2},
    {"um_servidor", 0.5f, 1, 1},
    {"piq_cortado", 1, 3, 2},
    {"quatro_servidores", 10, 3, 4},
    {"lambda_igual_a_mi", 1, 1, 2},
    {"rho_perto_de_1", 0.999f, 1, 1},
    {"rho_perto_de_1_com_tres", 2.999f, 1, 3},
    {"trinta_e_quatro", 30, 1, 34},
    {"trinta_e_cinco", 30, 1, 35},
    {"maior_contagem", 30000, 1, 32767},
    {"menores_taxas", 1e-45f, 1e-45f, 2},
    {"maiores_taxas", 3e38f, 3.4e38f, 2},
    // lambda < c mi, but the float rho rounds to 1: the formulas do not run.
    {"rho_float_igual_a_1", de_cima, mi_de_cima, 5},
    {"instavel", 2, 1, 2},
    {"rho_alem_do_float", 3e38f, 1e-38f, 1},
};

// The program's steps, apart.
struct Referencia {
    float rho_f = 0, a = 0, po = 0, bigc = 0, lq = 0, wq = 0, piq = 0;
    std::vector<double> potencias;
    std::vector<float> fatoriais, somas;
    double x = 0, xc = 0, y = 0, ln_y = 0;
    std::vector<X> recursao;
};

Referencia referencia(const Caso& k) {
    Referencia r;
    const X cmi = X(k.c) * X(k.mi);
    r.rho_f = (X(k.lambda) / cmi).f();
    const X um_rho = X(1) - X(r.rho_f);
    // Erlang B's recursion on the exact ratio.
    const X a_x = X(k.lambda) / X(k.mi);
    X b(1);
    r.recursao.push_back(b);
    for (int j = 1; j <= k.c; ++j) {
        b = a_x * b / (X(j) + a_x * b);
        r.recursao.push_back(b);
    }
    if (r.rho_f >= 1 || k.c > 34) {
        return r;
    }
    r.a = a_x.f();
    float fatorial = 1;
    float sum = 0;
    for (int i = 0; i <= k.c; ++i) {
        if (i > 0) {
            fatorial = (X(i) * X(fatorial)).f();
        }
        const double p = potencia_dupla(r.a, i);
        sum = i < k.c ? (X(p) / X(fatorial) + X(sum)).f()
                      : (X(p) / (X(fatorial) * um_rho) + X(sum)).f();
        r.potencias.push_back(p);
        r.fatoriais.push_back(fatorial);
        r.somas.push_back(sum);
    }
    r.po = (X(1) / X(sum)).f();
    r.x = a_x.d();
    r.xc = potencia_dupla(r.x, k.c);
    r.bigc = (X(r.xc) * X(r.po) / (X(fatorial) * um_rho)).f();
    r.lq = (X(r.bigc) / um_rho * X(r.rho_f)).f();
    r.wq = (X(r.bigc) / (cmi * um_rho)).f();
    r.y = (X(10.0f) * X(r.bigc)).d();
    r.ln_y = logaritmo_duplo(r.y);
    r.piq = (X(r.ln_y) / (cmi * um_rho)).f();
    return r;
}

// The exact measures from the chain: p_n = a^n / n! p0 up to c, then
// p_c rho^(n - c), each probability summed term by term.
struct Cadeia {
    bool estavel = false;
    std::string rho, po, bigc, lq, wq, piq; // "%f"
};

std::string seis(const mpfr_t x) {
    char t[512];
    mpfr_snprintf(t, sizeof t, "%.6Rf", x);
    return t;
}

Cadeia cadeia(const Caso& k) {
    const mpfr_prec_t p = 256;
    mpfr_t a, rho, w, soma, cauda, lq, termo, t;
    for (mpfr_t* v : {&a, &rho, &w, &soma, &cauda, &lq, &termo, &t}) {
        mpfr_init2(*v, p);
    }
    Cadeia r;
    mpfr_set_d(a, k.lambda, MPFR_RNDN);
    mpfr_div_d(a, a, k.mi, MPFR_RNDN);
    mpfr_div_si(rho, a, k.c, MPFR_RNDN);
    r.rho = seis(rho);
    r.estavel = mpfr_cmp_ui(rho, 1) < 0;
    if (r.estavel) {
        // The weights w_n = a^n / n! relative to w_0 = 1; below c summed,
        // from c on the tail sum_{j>=0} w_c rho^j and sum_j j w_c rho^j,
        // summed while its terms count (else in closed form).
        mpfr_set_ui(w, 1, MPFR_RNDN);
        mpfr_set_ui(soma, 0, MPFR_RNDN);
        for (int n = 0; n < k.c; ++n) {
            mpfr_add(soma, soma, w, MPFR_RNDN);
            mpfr_mul(w, w, a, MPFR_RNDN);
            mpfr_div_si(w, w, n + 1, MPFR_RNDN);
        }
        const double r_d = mpfr_get_d(rho, MPFR_RNDN);
        mpfr_set_ui(cauda, 0, MPFR_RNDN);
        mpfr_set_ui(lq, 0, MPFR_RNDN);
        if (r_d < 0.99) {
            mpfr_set(termo, w, MPFR_RNDN);
            for (long j = 0; j < 100000 && !mpfr_zero_p(termo); ++j) {
                mpfr_add(cauda, cauda, termo, MPFR_RNDN);
                mpfr_mul_si(t, termo, j, MPFR_RNDN);
                mpfr_add(lq, lq, t, MPFR_RNDN);
                mpfr_mul(termo, termo, rho, MPFR_RNDN);
                if (mpfr_cmp_abs(termo, cauda) < 0 &&
                    mpfr_get_exp(termo) < mpfr_get_exp(cauda) - 300) {
                    break;
                }
            }
        } else {
            mpfr_ui_sub(t, 1, rho, MPFR_RNDN); // 1 - rho
            mpfr_div(cauda, w, t, MPFR_RNDN);
            mpfr_mul(lq, cauda, rho, MPFR_RNDN);
            mpfr_div(lq, lq, t, MPFR_RNDN);
        }
        mpfr_add(soma, soma, cauda, MPFR_RNDN);
        mpfr_ui_div(t, 1, soma, MPFR_RNDN);
        r.po = seis(t);
        mpfr_div(cauda, cauda, soma, MPFR_RNDN); // C
        r.bigc = seis(cauda);
        mpfr_div(lq, lq, soma, MPFR_RNDN);
        r.lq = seis(lq);
        mpfr_div_d(t, lq, k.lambda, MPFR_RNDN);
        r.wq = seis(t);
        // piq = max(0, ln(10 C) / (c mi - lambda)).
        mpfr_mul_ui(t, cauda, 10, MPFR_RNDN);
        mpfr_log(t, t, MPFR_RNDN);
        if (mpfr_sgn(t) < 0) {
            mpfr_set_ui(t, 0, MPFR_RNDN);
        }
        mpfr_set_d(w, k.mi, MPFR_RNDN);
        mpfr_mul_si(w, w, k.c, MPFR_RNDN);
        mpfr_sub_d(w, w, k.lambda, MPFR_RNDN);
        mpfr_div(t, t, w, MPFR_RNDN);
        r.piq = seis(t);
    }
    for (mpfr_t* v : {&a, &rho, &w, &soma, &cauda, &lq, &termo, &t}) {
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

float como_float(const json::Valor& v) {
    return std::strtof(v["guardado"].s.c_str(), nullptr);
}

double como_double(const json::Valor& v) {
    return std::strtod(v["guardado"].s.c_str(), nullptr);
}

// The same bits (NaN as NaN).
template <typename T>
bool mesmo(T a, T b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

std::vector<std::string> passos(const json::Valor& j) {
    std::vector<std::string> r;
    for (const json::Valor& p : j["passos"].itens) {
        r.push_back(p.s);
    }
    return r;
}

// The items of a list, with how many it leaves out.
std::vector<json::Valor> itens(const json::Valor& lista, std::size_t& omitidos) {
    omitidos = 0;
    if (lista.tipo == json::Valor::lista) {
        return lista.itens;
    }
    omitidos = static_cast<std::size_t>(lista["omitidos"].n);
    return lista["itens"].itens;
}

class MultiqueueContas : public ::testing::TestWithParam<Caso> {};

TEST_P(MultiqueueContas, EveryStoredStepIsTheProgramsOwn) {
    const Caso& k = GetParam();
    const json::Valor j = json::le(contas::texto_multiqueue(k.lambda, k.mi, k.c));
    const Referencia r = referencia(k);
    const json::Valor& v = j["valores"];
    EXPECT_EQ(j["programa"].s, "multiqueue");
    EXPECT_EQ(como_float(v["lambda"]), k.lambda);
    EXPECT_EQ(como_float(v["mi"]), k.mi);
    EXPECT_EQ(v["c"]["guardado"].s, std::to_string(k.c));
    EXPECT_EQ(v["rho_f"]["tipo"].s, "float");
    EXPECT_EQ(como_float(v["rho_f"]), r.rho_f);

    const bool estavel = X(k.lambda) / (X(k.c) * X(k.mi)) < X(1);
    ASSERT_EQ(v["estavel"]["guardado"].s, estavel ? "1" : "0");
    if (!estavel) {
        EXPECT_EQ(passos(j), std::vector<std::string>{"rho"});
        return;
    }
    const bool formulas = r.rho_f < 1;
    const bool de_find_op = formulas && k.c <= 34;
    EXPECT_EQ(v["formulas"]["guardado"].s, formulas ? "1" : "0");
    if (de_find_op) {
        EXPECT_EQ(passos(j),
                  (std::vector<std::string>{"rho", "a", "soma", "po", "bigc", "lq", "wq", "piq"}));
        EXPECT_EQ(como_float(v["a"]), r.a);
        EXPECT_EQ(como_float(v["soma"]), r.somas.back());
        EXPECT_EQ(como_double(v["x"]), r.x);
        EXPECT_EQ(como_double(v["xc"]), r.xc);
        const json::Valor& l = j["listas"];
        ASSERT_EQ(l["potencias"].itens.size(), static_cast<std::size_t>(k.c) + 1);
        for (int i = 0; i <= k.c; ++i) {
            EXPECT_EQ(l["potencias"][i]["tipo"].s, "double");
            EXPECT_EQ(std::strtod(l["potencias"][i]["guardado"].s.c_str(), nullptr), r.potencias[i])
                << i;
            EXPECT_EQ(std::strtof(l["fatoriais"][i]["guardado"].s.c_str(), nullptr), r.fatoriais[i])
                << i;
            EXPECT_EQ(std::strtof(l["somas"][i]["guardado"].s.c_str(), nullptr), r.somas[i]) << i;
        }
    } else {
        EXPECT_EQ(passos(j),
                  (std::vector<std::string>{"rho", "erlang_b", "po", "bigc", "lq", "wq", "piq"}));
        EXPECT_EQ(v["erlang_b"]["tipo"].s, "long double");
        EXPECT_TRUE(igual(le_estendido(v["erlang_b"]["guardado"].s), r.recursao.back()));
        // The exact rho and C = B / ((1 - rho) + rho B), 1 - rho from the gap
        // c mi - lambda.
        const X cmi = X(k.c) * X(k.mi);
        const X rho = X(k.lambda) / cmi;
        const X um_rho = (cmi - X(k.lambda)) / cmi;
        X bigc = r.recursao.back() / (um_rho + rho * r.recursao.back());
        if (X(1) < bigc) {
            bigc = X(1);
        }
        EXPECT_TRUE(igual(le_estendido(v["rho_x"]["guardado"].s), rho));
        EXPECT_TRUE(igual(le_estendido(v["bigc_x"]["guardado"].s), bigc));
        std::size_t omitidos = 0;
        const std::vector<json::Valor> b = itens(j["listas"]["recursao"], omitidos);
        const std::size_t total = static_cast<std::size_t>(k.c) + 1;
        ASSERT_EQ(b.size() + omitidos, total);
        ASSERT_EQ(omitidos, total > 50 ? total - 10 : 0);
        for (std::size_t i = 0; i < b.size(); ++i) {
            const std::size_t n = i < 5 || omitidos == 0 ? i : i + omitidos;
            EXPECT_TRUE(igual(le_estendido(b[i]["guardado"].s), r.recursao[n])) << n;
        }
    }
    if (formulas) {
        if (de_find_op) {
            EXPECT_EQ(como_float(v["po_f"]), r.po);
            EXPECT_EQ(como_float(v["bigc_f"]), r.bigc);
            EXPECT_EQ(como_double(v["y"]), r.y);
            EXPECT_EQ(como_double(v["ln_y"]), r.ln_y);
            EXPECT_EQ(como_float(v["lq_f"]), r.lq);
            EXPECT_EQ(como_float(v["wq_f"]), r.wq);
            EXPECT_EQ(como_float(v["piq_f"]), r.piq);
            EXPECT_EQ(v["piq_cortado"]["guardado"].s, r.piq < 0 ? "1" : "0");
        } else {
            // Above 34 servers bigc enters the float formulas as the float of
            // the exact value.
            const float bigc = como_float(v["bigc_f"]);
            const X cmi = X(k.c) * X(k.mi);
            const X um_rho = X(1) - X(r.rho_f);
            EXPECT_EQ(como_float(v["lq_f"]), (X(bigc) / um_rho * X(r.rho_f)).f());
            EXPECT_EQ(como_float(v["wq_f"]), (X(bigc) / (cmi * um_rho)).f());
            const double y = (X(10.0f) * X(bigc)).d();
            EXPECT_EQ(como_double(v["y"]), y);
            EXPECT_EQ(como_float(v["piq_f"]), (X(logaritmo_duplo(y)) / (cmi * um_rho)).f());
        }
        // A printed value is the formula's wherever the export names no
        // other (the piq formula's clamped at 0).
        for (const char* nome : {"po", "bigc", "lq", "wq", "piq"}) {
            const json::Valor& m = v[nome];
            const std::string f = std::string(nome) + "_f";
            float formula = como_float(v[f]);
            if (std::string(nome) == "piq" && formula < 0) {
                formula = 0;
            }
            if (!m.tem("formula")) {
                const double guardado = m["tipo"].s == "float" ? como_float(m) : como_double(m);
                EXPECT_EQ(guardado, static_cast<double>(formula)) << nome;
            } else {
                EXPECT_EQ(std::strtof(m["formula"].s.c_str(), nullptr), formula) << nome;
            }
        }
    }
}

TEST_P(MultiqueueContas, EveryExactValueIsTheChainsAndSaysWhereItDiffers) {
    const Caso& k = GetParam();
    const json::Valor j = json::le(contas::texto_multiqueue(k.lambda, k.mi, k.c));
    const json::Valor& v = j["valores"];
    const Cadeia x = cadeia(k);
    std::vector<std::pair<const char*, std::string>> medidas = {{"rho", x.rho}};
    if (x.estavel) {
        medidas.insert(
            medidas.end(),
            {{"po", x.po}, {"bigc", x.bigc}, {"lq", x.lq}, {"wq", x.wq}, {"piq", x.piq}});
    }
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

INSTANTIATE_TEST_SUITE_P(Casos, MultiqueueContas, ::testing::ValuesIn(casos),
                         [](const ::testing::TestParamInfo<Caso>& i) { return i.param.nome; });

// The known exercise: Lq prints 1.928572, the chain's 27/14 is 1.928571.
TEST(MultiqueueContasConhecido, LqDiffersInTheSixthDecimalAndSaysWhy) {
    const json::Valor j = json::le(contas::texto_multiqueue(3, 2, 2));
    const json::Valor& lq = j["valores"]["lq"];
    EXPECT_EQ(lq["tipo"].s, "float");
    EXPECT_EQ(lq["impresso"].s, "1.928572");
    EXPECT_EQ(lq["exato"].s, "1.928571");
    EXPECT_NE(lq["nota"].s.find("float"), std::string::npos);
    EXPECT_EQ(j["valores"]["rho"]["impresso"].s, "0.750000");
    EXPECT_TRUE(j["valores"]["rho"]["exato"].e_nulo());
}

// The results of every case in one start of the program, through a pipe:
// each printed step is the report's line, byte for byte.
TEST(MultiqueueContasImpressos, AreTheReportsLines) {
    teste::DiretorioTemporario dir;
    std::string entrada;
    for (const Caso& k : casos) {
        entrada +=
            digitado(k.lambda) + "\n" + digitado(k.mi) + "\n" + std::to_string(k.c) + "\ns\n";
    }
    entrada[entrada.size() - 2] = 'n';
    const teste::Execucao e = teste::roda_com_pipes(MULTIQUEUE, entrada, dir.caminho());
    ASSERT_EQ(e.status, 0) << e.erro;
    const std::string relatorio = dir.le("fila.out");
    const char* rotulos[] = {"(1) Taxa de Servico: ",
                             "(2) Probabilidade do Servidor Ocupado: ",
                             "(3) Probabilidade de Cliente Novo Esperar: ",
                             "(4) Numero Esperado de Clientes na Fila: ",
                             "(5) Tempo Estimado de Espera para Cliente na Fila: ",
                             "(6) Tempo dos 10% Superiores: "};
    const char* nomes[] = {"rho", "po", "bigc", "lq", "wq", "piq"};
    std::size_t desde = 0;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        const json::Valor j = json::le(contas::texto_multiqueue(k.lambda, k.mi, k.c));
        const bool estavel = j["valores"]["estavel"]["guardado"].s == "1";
        for (int i = 0; i < 6; ++i) {
            const std::size_t em = relatorio.find(rotulos[i], desde);
            ASSERT_NE(em, std::string::npos) << rotulos[i];
            const std::size_t inicio = em + std::string(rotulos[i]).size();
            const std::size_t fim = relatorio.find('\n', inicio);
            const std::string linha = relatorio.substr(inicio, fim - inicio);
            desde = inicio;
            if (i == 0 || estavel) {
                EXPECT_EQ(j["valores"][nomes[i]]["impresso"].s, linha) << nomes[i];
            } else {
                // Without a steady state the program shows its own values.
                EXPECT_EQ(linha, i == 1 ? "0.000000" : i == 2 ? "1.000000" : "infinito");
            }
        }
    }
}

} // namespace
