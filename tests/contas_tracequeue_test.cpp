// tracequeue's steps for the page (contas::texto_tracequeue): each total equals
// the run's own terms summed apart in MPFR at the widths the program stores
// (each sum rounded to the 64 bits of the extended format, then stored as a
// double or a float, past that type's range with the exponent unbounded),
// each result the quotient the program prints, and each printed text the
// program's own report, byte for byte, with its trace's counts and service
// times.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "json_leitura.h"
#include "processo.h"
#include "referencia_mpfr.h"
#include "tracequeue/corrida.h"
#include "tracequeue/gerador.h"
#include "web/contas/texto_tracequeue.h"

namespace {

using Json = json::Valor;

constexpr mpfr_prec_t formato = 64;
constexpr mpfr_prec_t duplo = 53;
constexpr mpfr_prec_t simples = 24;

void guarda(Numero& x, mpfr_prec_t bits) {
    mpfr_prec_round(x.v, bits, MPFR_RNDN);
    mpfr_prec_round(x.v, formato, MPFR_RNDN);
}

void de_formato(Numero& x, exato::Estendido valor) {
    mpfr_set_ld(x.v, exato::longo(valor), MPFR_RNDN);
}

// total + x in the format, stored at the total's width.
void soma(Numero& total, const Numero& x, mpfr_prec_t bits) {
    mpfr_add(total.v, total.v, x.v, MPFR_RNDN);
    guarda(total, bits);
}

// The text of a value read back at its width: it must be that value.
bool le_como(const std::string& texto, const Numero& valor, mpfr_prec_t bits) {
    if (texto == "inf") {
        return mpfr_inf_p(valor.v) != 0;
    }
    Numero lido(bits);
    char* fim = nullptr;
    mpfr_strtofr(lido.v, texto.c_str(), &fim, 10, MPFR_RNDN);
    return *fim == '\0' && mpfr_equal_p(lido.v, valor.v) != 0;
}

// A total as the program keeps it: a variable of its width that becomes
// infinite past that type's range, and beside it the same sum with the
// exponent unbounded.
struct Total {
    Numero largo{formato};
    mpfr_prec_t bits;
    explicit Total(mpfr_prec_t b) : bits(b) {
        mpfr_set_ui(largo.v, 0, MPFR_RNDN);
    }
    void mais(const Numero& x) {
        soma(largo, x, bits);
    }
    bool transborda() const {
        return mpfr_cmp_d(largo.v, bits == simples ? FLT_MAX : DBL_MAX) > 0;
    }
};

struct Caso {
    int clientes;
    const char *chegada, *servico;
};

std::ostream& operator<<(std::ostream& o, const Caso& c) {
    return o << c.clientes << " " << c.chegada << " " << c.servico;
}

// The items of a list as the text gives them: all of a short list, the
// first and last five of a long one (with the count of the others).
std::vector<const Json*> itens(const Json& l, std::size_t total) {
    std::vector<const Json*> v;
    const Json& lista = l.tipo == json::Valor::objeto ? l["itens"] : l;
    for (const Json& item : lista.itens) {
        v.push_back(&item);
    }
    if (total > 50) {
        EXPECT_EQ(l.tipo, json::Valor::objeto);
        EXPECT_EQ(l["omitidos"].s, std::to_string(total - 10));
        EXPECT_EQ(v.size(), 10u);
    } else {
        EXPECT_EQ(l.tipo, json::Valor::lista);
        EXPECT_EQ(v.size(), total);
    }
    return v;
}

// The index in a full list of the k-th item that the text shows.
std::size_t indice(std::size_t k, std::size_t total) {
    return total <= 50 || k < 5 ? k : total - 10 + k;
}

// The lines of a report's trace that begin and end so: the text between.
// Only digits between for the customer's number of a case's line ("O
// cliente 5 nao entrara" is not "O cliente 5 entrara").
std::vector<std::string> entre(const std::string& texto, const std::string& antes,
                               const std::string& depois) {
    std::vector<std::string> v;
    for (std::size_t i = 0; i < texto.size();) {
        std::size_t fim = texto.find('\n', i);
        fim = fim == std::string::npos ? texto.size() : fim + 1;
        const std::string_view linha(texto.data() + i, fim - i);
        if (linha.size() > antes.size() + depois.size() && linha.starts_with(antes) &&
            linha.ends_with(depois)) {
            const std::string_view meio =
                linha.substr(antes.size(), linha.size() - antes.size() - depois.size());
            if (antes == "Cliente " || meio.find_first_not_of("0123456789") == std::string::npos) {
                v.emplace_back(meio);
            }
        }
        i = fim;
    }
    return v;
}

std::string json_de(int clientes, double chegada, double servico, EstadoGerador estado) {
    return contas::texto_tracequeue(static_cast<short>(clientes), chegada, servico, estado);
}

const std::string marca = "\nResultado da Simulacao da Fila M/M/1\n\n";

// Everything the text says of a run against the run apart and against its
// trace and results in the report (run: the report from the header of the
// run on).
void confere(const Caso& c, const std::string& relatorio, EstadoGerador estado) {
    const double chegada = std::strtod(c.chegada, nullptr);
    const double servico = std::strtod(c.servico, nullptr);
    const Json j = json::le(json_de(c.clientes, chegada, servico, estado));
    const Json& v = j["valores"];
    const Json& listas = j["listas"];
    EXPECT_EQ(j["programa"].s, "tracequeue");

    // The trace's own counts and texts.
    const auto espera = entre(relatorio, "O cliente ", " entrara na fila de espera\n");
    const auto ocioso = entre(relatorio, "O servidor ficara ocioso ate o cliente ", " chegar\n");
    const auto igual = entre(relatorio, "O cliente ", " nao entrara na fila de espera\n");
    const auto servicos = entre(relatorio, "Cliente ", " tempo\n");
    ASSERT_EQ(servicos.size(), static_cast<std::size_t>(c.clientes));
    EXPECT_EQ(v["casos_espera"]["guardado"].s, std::to_string(espera.size()));
    EXPECT_EQ(v["casos_ocioso"]["guardado"].s, std::to_string(ocioso.size()));
    EXPECT_EQ(v["casos_igual"]["guardado"].s, std::to_string(igual.size()));
    EXPECT_EQ(v["tamanho"]["guardado"].s, std::to_string(espera.size()));
    EXPECT_EQ(v["n"]["impresso"].s, std::to_string(c.clientes));

    // The run's steps summed apart, at the program's widths.
    EstadoGerador e = estado;
    const CorridaRegistrada r =
        registra_corrida(static_cast<short>(c.clientes), chegada, servico, e);
    Total twt(duplo), tidt(duplo), atendimento(simples), resposta(simples);
    std::vector<std::string> twt_cliente;
    Numero x(formato);
    const auto lista_servicos = itens(listas["servicos"], r.passos.size());
    const auto lista_esperas = itens(listas["esperas"], espera.size());
    const auto lista_wt = itens(listas["wt"], espera.size());
    const auto lista_ociosos = itens(listas["ociosos"], ocioso.size());
    const auto clientes_espera = itens(listas["clientes_espera"], espera.size());
    const auto clientes_ocioso = itens(listas["clientes_ocioso"], ocioso.size());
    const auto lista_twt = itens(listas["twt_cliente"], r.passos.size());
    std::size_t k_espera = 0, k_ocioso = 0, k_servico = 0, k_twt = 0;
    for (std::size_t i = 0; i < r.passos.size(); ++i) {
        const PassoCliente& p = r.passos[i];
        de_formato(x, p.tempo_execucao);
        atendimento.mais(x);
        resposta.mais(x);
        if (k_servico < lista_servicos.size() && indice(k_servico, r.passos.size()) == i) {
            const Json& item = *lista_servicos[k_servico++];
            EXPECT_TRUE(le_como(item["guardado"].s, x, duplo)) << c << " customer " << i + 1;
            // "Cliente i ocupara o servidor por t": the time as printed.
            const std::string& linha = servicos[i];
            EXPECT_EQ(linha.substr(linha.rfind(' ') + 1), item["impresso"].s)
                << c << " customer " << i + 1;
        }
        if (!p.ultimo && p.caso == caso_espera) {
            de_formato(x, p.wt);
            // The whole part of the wait found, which the run carries.
            Numero inteira(formato);
            de_formato(inteira, p.espera);
            mpfr_trunc(inteira.v, inteira.v);
            EXPECT_TRUE(mpfr_equal_p(inteira.v, x.v)) << c << " customer " << i + 1;
            twt.mais(x);
            const std::size_t k = k_espera++;
            const std::size_t na_lista =
                k < 5 || espera.size() <= 50 ? k : k - (espera.size() - 10);
            if (k < 5 || k >= espera.size() - 5 || espera.size() <= 50) {
                const Json& w = *lista_wt[na_lista];
                EXPECT_TRUE(le_como(w["guardado"].s, x, duplo)) << c << " wait " << k;
                EXPECT_EQ((*clientes_espera[na_lista])["guardado"].s, espera[k]);
                de_formato(x, p.espera);
                EXPECT_TRUE(le_como((*lista_esperas[na_lista])["guardado"].s, x, duplo));
            }
        } else if (!p.ultimo && p.caso == caso_ocioso) {
            de_formato(x, p.idt);
            tidt.mais(x);
            const std::size_t k = k_ocioso++;
            const std::size_t na_lista =
                k < 5 || ocioso.size() <= 50 ? k : k - (ocioso.size() - 10);
            if (k < 5 || k >= ocioso.size() - 5 || ocioso.size() <= 50) {
                const Json& o = *lista_ociosos[na_lista];
                EXPECT_TRUE(le_como(o["guardado"].s, x, duplo)) << c << " idle " << k;
                EXPECT_EQ((*clientes_ocioso[na_lista])["guardado"].s, ocioso[k]);
            }
        }
        resposta.mais(twt.largo);
        if (k_twt < lista_twt.size() && indice(k_twt, r.passos.size()) == i) {
            EXPECT_TRUE(le_como((*lista_twt[k_twt++])["guardado"].s, twt.largo, duplo))
                << c << " customer " << i + 1;
        }
    }
    EXPECT_EQ(k_espera, espera.size());
    EXPECT_EQ(k_ocioso, ocioso.size());

    // Each total as the variable stores it, and its sum in the format where
    // it overflowed.
    const struct {
        const char* nome;
        const Total& total;
    } totais[] = {{"twt", twt},
                  {"tidt", tidt},
                  {"tempo_atendimento", atendimento},
                  {"tempo_resposta", resposta}};
    for (const auto& t : totais) {
        const std::string largo = std::string(t.nome) + "_formato";
        if (t.total.transborda()) {
            EXPECT_EQ(v[t.nome]["guardado"].s, "inf") << c << " " << t.nome;
            ASSERT_TRUE(v.tem(largo)) << c << " " << t.nome;
            EXPECT_TRUE(le_como(v[largo]["guardado"].s, t.total.largo, t.total.bits))
                << c << " " << t.nome << ": " << v[largo]["guardado"].s;
        } else {
            EXPECT_FALSE(v.tem(largo)) << c << " " << t.nome;
            EXPECT_TRUE(le_como(v[t.nome]["guardado"].s, t.total.largo, t.total.bits))
                << c << " " << t.nome << ": " << v[t.nome]["guardado"].s;
        }
    }

    // The results: the total over the count in the format, printf's double
    // (the format's value past the double's range), and the text of each
    // as the report prints it.
    Numero tamanho(formato);
    mpfr_set_ui(tamanho.v, espera.size(), MPFR_RNDN);
    const struct {
        const char* nome;
        const char* rotulo;
        const Numero& total;
    } resultados[] = {{"espera", "Tempo de Espera Estimado: ", twt.largo},
                      {"fila", "Tamanho Esperado da Fila: ", tamanho},
                      {"ocioso", "Tempo Ocioso Esperado: ", tidt.largo},
                      {"atendimento", "Tempo de Atendimento Medio: ", atendimento.largo},
                      {"resposta", "Tempo de Resposta Medio: ", resposta.largo}};
    std::string linhas;
    for (const auto& res : resultados) {
        const Json& valor = v[res.nome];
        Numero q(formato);
        mpfr_div_ui(q.v, res.total.v, static_cast<unsigned long>(c.clientes), MPFR_RNDN);
        if (mpfr_cmp_d(q.v, DBL_MAX) <= 0) {
            EXPECT_EQ(valor["tipo"].s, "double");
            guarda(q, duplo);
            EXPECT_TRUE(le_como(valor["guardado"].s, q, duplo)) << c << " " << res.nome;
        } else {
            EXPECT_EQ(valor["tipo"].s, "long double");
            EXPECT_TRUE(le_como(valor["guardado"].s, q, formato)) << c << " " << res.nome;
        }
        linhas += res.rotulo + valor["impresso"].s + "\n";
    }
    const std::size_t i = relatorio.find(marca);
    ASSERT_NE(i, std::string::npos) << c;
    EXPECT_EQ(relatorio.substr(i + marca.size(), linhas.size()), linhas) << c;
}

std::string entrada(const Caso& c) {
    return std::to_string(c.clientes) + "\n" + c.chegada + "\n" + c.servico + "\n\n";
}

// The first run of a start: the known exercise, one arrival, the most, and
// rates far apart or past the types' ranges (float totals that overflow,
// the double sum of the waits that does, times past the double's range).
TEST(ContasTracequeue, TotalsAndResultsOfTheFirstRun) {
    const Caso casos[] = {
        {6, "0.5", "1"},          {1, "2", "1"},           {32767, "0.5", "1"},
        {32767, "1", "0.9"},      {2000, "1e-10", "1e10"}, {2000, "1e10", "1e-10"},
        {5, "1e-38", "1e-38"},    {2000, "1", "1e-36"},    {32767, "1", "1e-300"},
        {6, "5e-324", "1"},       {4, "1e-320", "1e-320"}, {60, "0.3", "0.3"},
        {500, "1.7e308", "1e-5"},
    };
    for (const Caso& c : casos) {
        teste::DiretorioTemporario dir;
        const auto r = teste::roda_com_pipes(TRACEQUEUE, entrada(c) + "n\n", dir.caminho());
        ASSERT_EQ(r.status, 0) << c;
        confere(c, dir.le("fila_saida.out"), estado_inicial);
    }
}

// A later run starts from the generator's state where the one before left
// it, which the entries carry.
TEST(ContasTracequeue, ALaterRunFromTheGeneratorsState) {
    const Caso primeira{6, "0.5", "1"};
    const Caso segunda{80, "2", "3"};
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(
        TRACEQUEUE, entrada(primeira) + "s\n" + entrada(segunda) + "n\n", dir.caminho());
    ASSERT_EQ(r.status, 0);
    const std::string relatorio = dir.le("fila_saida.out");
    EstadoGerador estado = estado_inicial;
    for (int i = 0; i < 2 * primeira.clientes; ++i) {
        ranexp_de(estado.s1, estado.s2, 1);
    }
    const std::size_t i = relatorio.find("Simulacao #2");
    ASSERT_NE(i, std::string::npos);
    confere(segunda, relatorio.substr(i), estado);
}

// The exact mean of the trace's own terms is given where it prints
// otherwise than the program's total does, with the reason; the model's
// means at the same rates where it has a steady state.
TEST(ContasTracequeue, ExactMeansAndTheModel) {
    const Caso casos[] = {{6, "0.5", "1"}, {32767, "0.5", "1"}, {32767, "0.999", "1"}};
    for (const Caso& c : casos) {
        const double chegada = std::strtod(c.chegada, nullptr);
        const double servico = std::strtod(c.servico, nullptr);
        const Json v = json::le(json_de(c.clientes, chegada, servico, estado_inicial))["valores"];
        EstadoGerador e = estado_inicial;
        const CorridaRegistrada r =
            registra_corrida(static_cast<short>(c.clientes), chegada, servico, e);
        Numero atendimento(400), resposta(400), x(400);
        mpfr_set_ui(atendimento.v, 0, MPFR_RNDN);
        mpfr_set_ui(resposta.v, 0, MPFR_RNDN);
        for (const PassoCliente& p : r.passos) {
            de_formato(x, p.tempo_execucao);
            mpfr_add(atendimento.v, atendimento.v, x.v, MPFR_RNDN);
            mpfr_add(resposta.v, resposta.v, x.v, MPFR_RNDN);
            de_formato(x, p.twt);
            mpfr_add(resposta.v, resposta.v, x.v, MPFR_RNDN);
        }
        for (const auto& [nome, soma] :
             {std::pair<const char*, const Numero&>{"atendimento", atendimento},
              {"resposta", resposta}}) {
            mpfr_div_ui(x.v, soma.v, static_cast<unsigned long>(c.clientes), MPFR_RNDN);
            char texto[64];
            mpfr_snprintf(texto, sizeof texto, "%.5Rf", x.v);
            const Json& valor = v[nome];
            if (valor["impresso"].s == texto) {
                EXPECT_EQ(valor["exato"].tipo, json::Valor::nulo) << c << " " << nome;
                EXPECT_EQ(valor["nota"].tipo, json::Valor::nulo) << c << " " << nome;
            } else {
                EXPECT_EQ(valor["exato"].s, texto) << c << " " << nome;
                EXPECT_NE(valor["nota"].s.find("float"), std::string::npos) << c << " " << nome;
            }
        }
        // Every run's mean wait says that the waits carried are whole.
        EXPECT_NE(v["espera"]["nota"].s.find("parte inteira"), std::string::npos);
        // The model: rho, and L, Lq, W, Wq where rho < 1, near their exact values.
        Numero lambda(400), mi(400), rho(400), folga(400), m(400);
        mpfr_set_d(lambda.v, chegada, MPFR_RNDN);
        mpfr_set_d(mi.v, servico, MPFR_RNDN);
        mpfr_div(rho.v, lambda.v, mi.v, MPFR_RNDN);
        mpfr_sub(folga.v, mi.v, lambda.v, MPFR_RNDN);
        EXPECT_LT(distancia_relativa(std::strtod(v["rho"]["guardado"].s.c_str(), nullptr), rho),
                  0x1p-52);
        EXPECT_EQ(v["estavel"]["guardado"].s, "1");
        mpfr_div(m.v, rho.v, folga.v, MPFR_RNDN); // Wq = rho / (mu - lambda)
        EXPECT_LT(distancia_relativa(std::strtod(v["wq"]["guardado"].s.c_str(), nullptr), m),
                  0x1p-50);
        mpfr_ui_div(m.v, 1, folga.v, MPFR_RNDN); // W = 1 / (mu - lambda)
        EXPECT_LT(distancia_relativa(std::strtod(v["w"]["guardado"].s.c_str(), nullptr), m),
                  0x1p-50);
        mpfr_mul(m.v, rho.v, mi.v, MPFR_RNDN); // L = lambda W
        mpfr_div(m.v, m.v, folga.v, MPFR_RNDN);
        EXPECT_LT(distancia_relativa(std::strtod(v["l"]["guardado"].s.c_str(), nullptr), m),
                  0x1p-50);
        mpfr_mul(m.v, m.v, rho.v, MPFR_RNDN); // Lq = rho L
        EXPECT_LT(distancia_relativa(std::strtod(v["lq"]["guardado"].s.c_str(), nullptr), m),
                  0x1p-50);
    }
}

// Without a steady state (rho at 1 or above) the text has no model means and
// says so in its steps.
TEST(ContasTracequeue, NoModelMeansWithoutASteadyState) {
    for (const auto& [chegada, servico] : {std::pair{1.0, 1.0}, std::pair{2.0, 1.0}}) {
        const Json j = json::le(json_de(6, chegada, servico, estado_inicial));
        EXPECT_EQ(j["valores"]["estavel"]["guardado"].s, "0");
        for (const char* nome : {"l", "lq", "w", "wq"}) {
            EXPECT_FALSE(j["valores"].tem(nome)) << nome;
        }
        EXPECT_EQ(j["passos"].itens.back().s, "instavel");
        EXPECT_EQ(j["valores"]["espera"]["nota"].s.find("Wq"), std::string::npos);
    }
}

} // namespace
