// finqueue's steps for the page (web/contas/texto_finqueue.h): for the known
// exercise and entries at the edges, every step's stored value is that of
// the program's own float steps computed here apart (the textbook formulas
// in the extended format, narrowed where the program stores), or, where the
// program keeps the exact value instead, the model's value from its
// birth-death chain; the printed texts are those of the program's own
// report, run through pipes; and the text is JSON that reads back.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "processo.h"
#include "web/contas/contas_json.h"
#include "web/contas/texto_finqueue.h"

namespace {

using L = long double;

// --- A small JSON reader: objects, arrays, strings, null, numbers ---------

struct Json {
    enum Tipo { nulo, numero, cadeia, lista, objeto } tipo = nulo;
    std::string texto;
    std::vector<Json> itens;
    std::map<std::string, Json> campos;
    const Json& operator[](const std::string& nome) const {
        const auto i = campos.find(nome);
        if (i == campos.end()) {
            ADD_FAILURE() << "no field " << nome;
            static const Json vazio;
            return vazio;
        }
        return i->second;
    }
};

class Leitor {
  public:
    explicit Leitor(const std::string& s) : s_(s) {}
    Json le() {
        Json j = valor();
        branco();
        if (i_ != s_.size()) {
            falha("text after the value");
        }
        return j;
    }
    bool ok() const {
        return ok_;
    }

  private:
    void falha(const char* porque) {
        if (ok_) {
            ADD_FAILURE() << "not JSON at byte " << i_ << ": " << porque;
        }
        ok_ = false;
        i_ = s_.size();
    }
    void branco() {
        while (i_ < s_.size() && std::strchr(" \t\n\r", s_[i_])) {
            ++i_;
        }
    }
    bool ve(char c) {
        branco();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    std::string cadeia() {
        std::string r;
        if (!ve('"')) {
            falha("a string");
            return r;
        }
        while (i_ < s_.size() && s_[i_] != '"') {
            const auto c = static_cast<unsigned char>(s_[i_]);
            if (c < 0x20) {
                falha("a control character in a string");
                return r;
            }
            if (c == '\\') {
                const char e = s_[++i_];
                if (e == 'u') {
                    r += static_cast<char>(std::strtol(s_.substr(i_ + 1, 4).c_str(), nullptr, 16));
                    i_ += 4;
                } else if (e == '"' || e == '\\' || e == '/') {
                    r += e;
                } else if (e == 'n') {
                    r += '\n';
                } else {
                    falha("an escape");
                    return r;
                }
                ++i_;
            } else {
                r += s_[i_++];
            }
        }
        ++i_;
        return r;
    }
    Json valor() {
        Json j;
        branco();
        if (i_ >= s_.size()) {
            falha("a value");
        } else if (s_[i_] == '"') {
            j.tipo = Json::cadeia;
            j.texto = cadeia();
        } else if (s_.compare(i_, 4, "null") == 0) {
            i_ += 4;
        } else if (ve('[')) {
            j.tipo = Json::lista;
            if (!ve(']')) {
                do {
                    j.itens.push_back(valor());
                } while (ve(','));
                if (!ve(']')) {
                    falha("]");
                }
            }
        } else if (ve('{')) {
            j.tipo = Json::objeto;
            if (!ve('}')) {
                do {
                    const std::string nome = cadeia();
                    if (!ve(':')) {
                        falha(":");
                    }
                    j.campos[nome] = valor();
                } while (ve(','));
                if (!ve('}')) {
                    falha("}");
                }
            }
        } else if (std::strchr("-0123456789", s_[i_])) {
            j.tipo = Json::numero;
            while (i_ < s_.size() && std::strchr("-+.eE0123456789", s_[i_])) {
                j.texto += s_[i_++];
            }
        } else {
            falha("a value");
        }
        return j;
    }
    const std::string& s_;
    std::size_t i_ = 0;
    bool ok_ = true;
};

Json le_json(const std::string& s) {
    Leitor l(s);
    Json j = l.le();
    EXPECT_TRUE(l.ok()) << s;
    return j;
}

// --- The program's own steps, computed apart ------------------------------

// u^e as the double nearest to it.
double potencia(float u, int e) {
    return static_cast<double>(std::pow(static_cast<L>(u), e));
}

struct Textuais {
    float u, p0, pk, rho, lambda_a, l, lq, w, wq, l_n, l_d;
    double uk, uk1;
};

// The textbook formulas, every operation in the extended format, each
// measure narrowed to a float where the program stores it.
Textuais textuais(float lambda, float mi, short k) {
    Textuais t{};
    t.u = static_cast<float>(static_cast<L>(lambda) / mi);
    const int k1 = k + 1;
    if (lambda == mi) {
        t.p0 = static_cast<float>(L{1} / k1);
        t.pk = t.p0;
        t.l = static_cast<float>(static_cast<L>(k) / 2);
    } else {
        t.uk = potencia(t.u, k);
        t.uk1 = potencia(t.u, k1);
        const L um_u = 1 - static_cast<L>(t.u);
        t.p0 = static_cast<float>(um_u / (1 - static_cast<L>(t.uk1)));
        t.pk = static_cast<float>(um_u * t.uk / (1 - static_cast<L>(t.uk1)));
        t.l_n =
            static_cast<float>(t.u * (1 - static_cast<L>(k1) * t.uk + static_cast<L>(k) * t.uk1));
        t.l_d = static_cast<float>((1 - static_cast<L>(t.uk1)) * um_u);
        t.l = static_cast<float>(static_cast<L>(t.l_n) / t.l_d);
    }
    t.rho = static_cast<float>((1 - static_cast<L>(t.pk)) * t.u);
    t.lambda_a = static_cast<float>((1 - static_cast<L>(t.pk)) * lambda);
    t.lq = static_cast<float>(t.l - (1 - static_cast<L>(t.p0)));
    t.w = static_cast<float>(static_cast<L>(t.l) / t.lambda_a);
    t.wq = static_cast<float>(static_cast<L>(t.lq) / t.lambda_a);
    return t;
}

struct Exatos {
    L p0, pk, rho, lambda_a, l, lq, w, wq;
};

// The model at the stored rates from its birth-death chain: p_n in
// proportion to r^n from the end of the smaller rate's side (r the smaller
// rate over the larger), summed in the extended format.
Exatos exatos(float lambda, float mi, short k) {
    const L r = std::min<L>(lambda, mi) / std::max<L>(lambda, mi);
    std::vector<L> q(static_cast<std::size_t>(k) + 1);
    L termo = 1;
    for (std::size_t n = 0; n < q.size(); ++n) {
        q[lambda <= mi ? n : q.size() - 1 - n] = termo;
        termo *= r;
    }
    // Each sum from its own terms, so that nothing cancels (1 - p0 and
    // L - (1 - p0) are tiny in low traffic).
    L soma = 0, ocupados = 0, media = 0, fila = 0;
    for (std::size_t n = 0; n < q.size(); ++n) {
        soma += q[n];
        if (n > 0) {
            ocupados += q[n];
            media += static_cast<L>(n) * q[n];
            fila += static_cast<L>(n - 1) * q[n];
        }
    }
    Exatos x{};
    x.p0 = q.front() / soma;
    x.pk = q.back() / soma;
    const L ocupado = ocupados / soma;
    x.rho = ocupado;
    x.lambda_a = static_cast<L>(mi) * ocupado;
    x.l = media / soma;
    x.lq = fila / soma;
    x.w = x.l / x.lambda_a;
    x.wq = x.lq / x.lambda_a;
    return x;
}

std::string seis(L v) {
    char t[5000];
    std::snprintf(t, sizeof t, "%Lf", v);
    return t;
}

// Whether a printed text lies within the programs' tolerance of the exact
// value, max(1e-6, 1e-6 |exact|), with a rounding's worth.
bool perto(const std::string& impresso, L exato) {
    const L v = std::strtold(impresso.c_str(), nullptr);
    return std::fabs(v - exato) <= 1e-6L * std::max<L>(1, std::fabs(exato)) * (1 + 1e-9L);
}

// The bits of two floats alike (a NaN as any NaN).
bool iguais(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

struct Caso {
    float lambda, mi;
    short k;
};

const std::vector<Caso> casos = {
    {7, 1, 9},
    {11.27f, 1, 9},
    {7, 1, 1},
    {7, 1, 2},
    {0.5f, 1, 32767},
    {7, 1, 32767},
    {2, 2, 3},                            // equal rates
    {1, 1, 32767},                        // equal rates, the largest K
    {1, std::nextafter(1.0f, 0.0f), 117}, // u a few ulps above 1
    {std::nextafter(1.0f, 0.0f), 1, 117}, // and below
    {std::nextafter(1.0f, 2.0f), 1, 32767},
    {13.25f, 13.3f, 1000},           // l from the exact value
    {2, 1, 200},                     // l's numerator beyond the float range
    {2, 1, 1024},                    // u^(k+1) beyond the double range
    {1e-38f, 1e-38f, 100},           // the smallest normal rates
    {1e-39f, 2e-39f, 10},            // subnormal rates
    {FLT_TRUE_MIN, FLT_TRUE_MIN, 5}, // the smallest rate of all
    {FLT_TRUE_MIN, 1, 2},            // no traffic
    {33554432, 1, 1},                // u = 2^25
    {FLT_MAX, FLT_MAX, 2},           // the largest rates
    {FLT_MAX, 1e38f, 4},
};

// The float, double or whole number of a value's stored text, which must
// read back as the value itself.
double lido(const Json& v) {
    const std::string tipo = v["tipo"].texto;
    const std::string& g = v["guardado"].texto;
    if (tipo == "float") {
        return static_cast<double>(std::strtof(g.c_str(), nullptr));
    }
    return std::strtod(g.c_str(), nullptr);
}

class ContasFinqueue : public ::testing::TestWithParam<Caso> {};

TEST_P(ContasFinqueue, EveryStepIsTheProgramsOwnAndTheTextIsJson) {
    if (std::numeric_limits<long double>::digits != 64) {
        GTEST_SKIP() << "the independent steps need long double as the x87 format";
    }
    const Caso c = GetParam();
    const Json j = le_json(contas::texto_finqueue(c.lambda, c.mi, c.k));
    ASSERT_EQ(j.tipo, Json::objeto);
    EXPECT_EQ(j["programa"].texto, "finqueue");
    std::vector<std::string> passos;
    for (const Json& p : j["passos"].itens) {
        passos.push_back(p.texto);
    }
    EXPECT_EQ(passos,
              (std::vector<std::string>{"u", "p0", "pk", "rho", "lambda_a", "l", "lq", "w", "wq"}));
    const Json& v = j["valores"];
    const Textuais t = textuais(c.lambda, c.mi, c.k);
    const Exatos x = exatos(c.lambda, c.mi, c.k);
    const bool iguais_ = c.lambda == c.mi;

    // The entries and the textbook's intermediate steps, as stored.
    EXPECT_EQ(lido(v["lambda"]), static_cast<double>(c.lambda));
    EXPECT_EQ(lido(v["mi"]), static_cast<double>(c.mi));
    EXPECT_EQ(v["k"]["guardado"].texto, std::to_string(c.k));
    EXPECT_EQ(v["k1"]["guardado"].texto, std::to_string(c.k + 1));
    EXPECT_EQ(v["iguais"]["guardado"].texto, iguais_ ? "1" : "0");
    EXPECT_EQ(v["u"]["tipo"].texto, "float");
    EXPECT_EQ(lido(v["u"]), static_cast<double>(t.u));
    EXPECT_TRUE(iguais(lido(v["uk"]), t.uk)) << v["uk"]["guardado"].texto << " " << t.uk;
    EXPECT_TRUE(iguais(lido(v["uk1"]), t.uk1)) << v["uk1"]["guardado"].texto << " " << t.uk1;
    EXPECT_TRUE(iguais(lido(v["l_n"]), static_cast<double>(t.l_n)));
    EXPECT_TRUE(iguais(lido(v["l_d"]), static_cast<double>(t.l_d)));

    struct Medida {
        const char* nome;
        float formula;
        L exato;
        const char* tipo;
        float minimo, maximo;
    };
    const float sem = std::numeric_limits<float>::infinity();
    const Medida medidas[] = {
        {"p0", t.p0, x.p0, "float", 0, 1},
        {"pk", t.pk, x.pk, "float", 0, 1},
        {"rho", t.rho, x.rho, "float", 0, 1},
        {"lambda_a", t.lambda_a, x.lambda_a, "float", 0, std::min(c.lambda, c.mi)},
        {"l", t.l, x.l, "float", 0, static_cast<float>(c.k)},
        {"lq", t.lq, x.lq, "float", -sem, sem},
        {"w", t.w, x.w, "double", -sem, sem},
        {"wq", t.wq, x.wq, "double", -sem, sem},
    };
    for (const Medida& m : medidas) {
        SCOPED_TRACE(m.nome);
        const Json& a = v[m.nome];
        EXPECT_EQ(a["tipo"].texto, m.tipo);
        const double guardado = lido(a);
        if (a.campos.count("formula") == 0) {
            // The textbook value, kept: bit for bit the steps computed here.
            EXPECT_TRUE(iguais(guardado, static_cast<double>(m.formula)))
                << a["guardado"].texto << " against " << m.formula;
        } else {
            // The textbook value given beside the exact one that the
            // program keeps, which is the model's to a rounding of its type.
            EXPECT_TRUE(iguais(std::strtof(a["formula"].texto.c_str(), nullptr), m.formula))
                << a["formula"].texto << " against " << m.formula;
            const L ulp = std::string(m.tipo) == "float" ? 0x1p-22L : 0x1p-40L;
            EXPECT_LE(std::fabs(guardado - m.exato), ulp * std::fabs(m.exato) + 1e-300L)
                << a["guardado"].texto << " against " << static_cast<double>(m.exato);
            // Kept since the formula's does not print right or leaves its bounds.
            const bool dentro = m.formula >= m.minimo && m.formula <= m.maximo;
            EXPECT_FALSE(std::isfinite(m.formula) && dentro && perto(seis(m.formula), m.exato))
                << "the formula's " << seis(m.formula) << " prints right, yet the exact is kept";
        }
        if (a["impresso"].tipo == Json::nulo) {
            EXPECT_STREQ(m.nome, "pk") << "only pk is not printed";
            continue;
        }
        const std::string impresso = a["impresso"].texto;
        EXPECT_EQ(impresso, seis(guardado)) << "the stored value as the program prints it";
        EXPECT_TRUE(perto(impresso, m.exato))
            << impresso << " beside the exact " << static_cast<double>(m.exato);
        if (a["exato"].tipo == Json::nulo) {
            EXPECT_EQ(a["nota"].tipo, Json::nulo);
            EXPECT_LE(std::fabs(std::strtold(impresso.c_str(), nullptr) - m.exato),
                      5e-7L + 1e-9L * std::max<L>(1, std::fabs(m.exato)))
                << impresso << " prints as the exact " << seis(m.exato);
        } else {
            EXPECT_NE(a["exato"].texto, impresso);
            EXPECT_LE(std::fabs(std::strtold(a["exato"].texto.c_str(), nullptr) - m.exato),
                      5e-7L + 1e-9L * std::max<L>(1, std::fabs(m.exato)))
                << a["exato"].texto << " is the exact " << seis(m.exato);
            EXPECT_GT(a["nota"].texto.size(), 40u);
        }
    }
}

// The printed values are those of the program's own report, byte for byte:
// the entries as it echoes them and its eight results.
TEST_P(ContasFinqueue, ThePrintedValuesAreTheReportsOwn) {
    const Caso c = GetParam();
    const Json j = le_json(contas::texto_finqueue(c.lambda, c.mi, c.k));
    const Json& v = j["valores"];
    char entrada[200];
    std::snprintf(entrada, sizeof entrada, "%.9g\n%.9g\n%d\nn\n", static_cast<double>(c.lambda),
                  static_cast<double>(c.mi), c.k);
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(FINQUEUE, entrada, dir.caminho());
    ASSERT_EQ(r.status, 0) << r.erro;
    const std::string relatorio = dir.le("fila1.out");
    const std::pair<const char*, const char*> linhas[] = {
        {"lambda", "Taxa de Chegada Media no Sistema de Fila"},
        {"mi", "Taxa Media de Servico por Servidor"},
        {"k", "Capacidade Maxima do Sistema"},
        {"lambda_a", "Taxa de Chegada de Clientes dentro do Sistema"},
        {"u", "Intensidade do Trafico"},
        {"rho", "Utilizacao do Servidor"},
        {"p0", "Probabilidade do Servidor esta Ocicoso"},
        {"l", "Numero Esperado de Clientes no Sistema"},
        {"lq", "Numero Esperado de Clientes na Fila"},
        {"w", "Tempo Medio que o Cliente Espera no Sistema"},
        {"wq", "Tempo Medio que o Cliente Espera na Fila"},
    };
    for (const auto& [nome, rotulo] : linhas) {
        const std::string linha =
            "\n" + std::string(rotulo) + ": " + v[nome]["impresso"].texto + "\n";
        const std::string fim = "\n" + std::string(rotulo) + ": " + v[nome]["impresso"].texto;
        const bool achada =
            relatorio.find(linha) != std::string::npos ||
            relatorio.compare(relatorio.size() - std::min(relatorio.size(), fim.size()), fim.size(),
                              fim) == 0;
        EXPECT_TRUE(achada) << nome << ": " << v[nome]["impresso"].texto << " not in\n"
                            << relatorio;
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, ContasFinqueue, ::testing::ValuesIn(casos),
                         [](const ::testing::TestParamInfo<Caso>& i) {
                             return "caso" + std::to_string(i.index);
                         });

// The known exercise, 7, 1 and 9: L and W print 8.833334 and 8.833335,
// the model's are 8.833333 and 8.833334, from the float steps, kept since
// they are within the program's tolerance; p0 prints 0.000000, stored as
// 2.12408e-08.
TEST(ContasFinqueueConhecido, SeteUmNove) {
    const Json j = le_json(contas::texto_finqueue(7, 1, 9));
    const Json& v = j["valores"];
    EXPECT_EQ(v["u"]["guardado"].texto, "7");
    EXPECT_EQ(v["u"]["impresso"].texto, "7.000000");
    EXPECT_EQ(v["uk"]["guardado"].texto, "40353607");
    EXPECT_EQ(v["uk1"]["guardado"].texto, "282475249");
    EXPECT_EQ(v["l"]["impresso"].texto, "8.833334");
    EXPECT_EQ(v["l"]["exato"].texto, "8.833333");
    EXPECT_EQ(v["w"]["impresso"].texto, "8.833335");
    EXPECT_EQ(v["w"]["exato"].texto, "8.833334");
    EXPECT_EQ(v["w"]["tipo"].texto, "double");
    EXPECT_EQ(v["p0"]["impresso"].texto, "0.000000");
    EXPECT_EQ(v["p0"]["exato"].tipo, Json::nulo);
    EXPECT_EQ(v["w"].campos.count("formula"), 0u);
    EXPECT_NE(v["w"]["nota"].texto.find("float"), std::string::npos);
}

// The writer: every string escaped, a long list cut to its ends.
TEST(ContasJson, StringsAreEscapedAndLongListsCut) {
    EXPECT_EQ(contas::cadeia("a\"b\\c\n\x01\x7f é"), "\"a\\\"b\\\\c\\u000a\\u0001\\u007f é\"");
    contas::Texto t("x\"y");
    contas::Valor v = contas::de_float(0.1f);
    v.nota = "uma \"nota\"";
    t.valor("v\n", v);
    t.passo("v\n");
    std::vector<contas::Valor> longa, curta;
    for (int i = 0; i < 51; ++i) {
        longa.push_back(contas::de_inteiro(i, "int"));
    }
    curta.assign(longa.begin(), longa.begin() + 50);
    t.lista("longa", longa);
    t.lista("curta", curta);
    const Json j = le_json(t.json());
    EXPECT_EQ(j["programa"].texto, "x\"y");
    EXPECT_EQ(j["valores"]["v\n"]["guardado"].texto, "0.1");
    EXPECT_EQ(j["valores"]["v\n"]["nota"].texto, "uma \"nota\"");
    EXPECT_EQ(j["passos"].itens.at(0).texto, "v\n");
    const Json& l = j["listas"]["longa"];
    ASSERT_EQ(l["itens"].itens.size(), 10u);
    EXPECT_EQ(l["itens"].itens[4]["guardado"].texto, "4");
    EXPECT_EQ(l["itens"].itens[5]["guardado"].texto, "46");
    EXPECT_EQ(l["omitidos"].texto, "41");
    EXPECT_EQ(j["listas"]["curta"].itens.size(), 50u);
}

// The stored text: the shortest that reads back as the value in its type.
TEST(ContasJson, StoredTextsAreTheShortestThatReadBack) {
    EXPECT_EQ(contas::guardado(7.0f), "7");
    EXPECT_EQ(contas::guardado(0.1f), "0.1");
    EXPECT_EQ(contas::guardado(static_cast<double>(0.1f)), "0.10000000149011612");
    EXPECT_EQ(contas::guardado(FLT_TRUE_MIN), "1e-45");
    EXPECT_EQ(contas::guardado(FLT_MAX), "3.4028235e+38");
    EXPECT_EQ(contas::guardado(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(contas::guardado(0.1L), "0.1");
    for (const float f : {0.99999994f, 1.00000012f, 11.27f, 2.12408e-08f, 8.83333397f}) {
        const std::string g = contas::guardado(f);
        EXPECT_EQ(std::strtof(g.c_str(), nullptr), f) << g;
        EXPECT_NE(std::strtof(contas::guardado(f).substr(0, g.size() - 1).c_str(), nullptr), f)
            << g;
    }
}

} // namespace
