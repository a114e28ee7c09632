#include "web/contas/texto_tracequeue.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "exato/estendido.h"
#include "exato/soma_compensada.h"
#include "tracequeue/corrida.h"
#include "tracequeue/gerador.h"
#include "tracequeue/resultado.h"
#include "tracequeue/trajetoria.h"
#include "web/contas/contas_json.h"

namespace contas {

namespace {

using real = exato::Estendido;

// A value of the format past the double's range (a whole number) with this
// many significant digits, rounded to nearest, ties to even, from its exact
// digits, as "%g" writes it: enough to tell it from its neighbours at its
// precision (9 for 24 bits, 17 for 53, 21 for 64). Not printf's "%Lg",
// which in the page takes a long double through a double.
std::string algarismos(real x, std::size_t quantos) {
    const std::string exatos = exato::decimal_fixo(exato::absoluto(x), 0);
    std::string m = exatos.substr(0, quantos);
    auto expoente = static_cast<long>(exatos.size()) - 1;
    if (exatos.size() > quantos) {
        const char seguinte = exatos[quantos];
        const bool resto = exatos.find_first_not_of('0', quantos + 1) != std::string::npos;
        const bool impar = (m.back() - '0') % 2 == 1;
        if (seguinte > '5' || (seguinte == '5' && (resto || impar))) {
            std::size_t k = m.size();
            while (k > 0 && m[k - 1] == '9') {
                m[--k] = '0';
            }
            if (k == 0) {
                m.insert(m.begin(), '1');
                m.pop_back();
                ++expoente;
            } else {
                ++m[k - 1];
            }
        }
    }
    while (m.size() > 1 && m.back() == '0') {
        m.pop_back();
    }
    char e[16];
    std::snprintf(e, sizeof e, "e+%02ld", expoente);
    return std::string(x < real{0} ? "-" : "") + m.substr(0, 1) + (m.size() > 1 ? "." : "") +
           m.substr(1) + e;
}

// A value that the run holds as a double (bits 53) or a float (24) would,
// past that type's range with the exponent of the format.
std::string guardado_como(real x, int bits) {
    const bool cabe_duplo =
        !exato::finito(x) || exato::absoluto(x) <= real{std::numeric_limits<double>::max()};
    if (bits == 24 &&
        (!exato::finito(x) || exato::absoluto(x) <= real{std::numeric_limits<float>::max()})) {
        return guardado(static_cast<float>(x));
    }
    if (bits == 24 && cabe_duplo) {
        // A float's 24 bits past its range: the shortest text that reads
        // back as them.
        char texto[32];
        for (int digitos = 1; digitos <= 9; ++digitos) {
            std::snprintf(texto, sizeof texto, "%.*g", digitos, static_cast<double>(x));
            if (exato::em_bits(real{std::strtod(texto, nullptr)}, 24) == x) {
                break;
            }
        }
        return texto;
    }
    return cabe_duplo ? guardado(static_cast<double>(x)) : algarismos(x, bits == 24 ? 9 : 17);
}

Valor de_largo(real x, int bits) {
    return {"long double", guardado_como(x, bits), std::nullopt,
            std::nullopt,  std::nullopt,           std::nullopt};
}

// A time of the run: a double, or past the double's range the format
// holding it as a double would.
Valor tempo(real x) {
    return {"double", guardado_como(x, 53), std::nullopt, std::nullopt, std::nullopt, std::nullopt};
}

// A result: the quotient that printf receives (a double, or past the
// double's range the format's), its text, and where the exact mean of the
// trace's own terms prints otherwise at the same decimals, that mean with
// the reason.
Valor resultado(const Media& m, real exata, int decimais, const char* porque) {
    Valor v{m.duplo ? "double" : "long double",
            m.duplo ? guardado(static_cast<double>(m.quociente)) : algarismos(m.quociente, 21),
            m.texto,
            std::nullopt,
            std::nullopt,
            std::nullopt};
    const std::string texto_exato = exato::decimal_fixo(exata, decimais);
    if (texto_exato != m.texto) {
        v.exato = texto_exato;
        if (porque != nullptr) {
            v.nota = porque;
        }
    }
    return v;
}

std::string com_formato(const char* formato, double x) {
    char texto[400];
    std::snprintf(texto, sizeof texto, formato, x);
    return texto;
}

// Whether the i-th of a list of total items is in the text (Texto::lista
// keeps all of 50 or fewer, else the first and last 5): only those are
// formatted.
bool mostrado(std::size_t i, std::size_t total) {
    return total <= 50 || i < 5 || i >= total - 5;
}

// A list from the run's steps that escolhe takes, each made a value by faz
// (given the step and the customer's number).
template <class Escolhe, class Faz>
std::vector<Valor> lista_de(const std::vector<PassoCliente>& passos, Escolhe escolhe, Faz faz) {
    std::size_t total = 0;
    for (const PassoCliente& p : passos) {
        total += escolhe(p) ? 1 : 0;
    }
    std::vector<Valor> itens(total);
    std::size_t k = 0;
    for (std::size_t i = 0; i < passos.size(); ++i) {
        if (escolhe(passos[i])) {
            if (mostrado(k, total)) {
                itens[k] = faz(passos[i], static_cast<int>(i) + 1);
            }
            ++k;
        }
    }
    return itens;
}

const char* const porque_espera =
    "O programa leva a cada cliente só a parte inteira da espera que ele encontra (uma espera de "
    "1.51 conta 1, uma de 0.79 conta 0): a espera média é a dessas partes inteiras";
const char* const porque_ocioso =
    "O programa guarda a soma dos tempos ociosos num double, arredondada a cada cliente, o que "
    "muda os decimais impressos da média.";
const char* const porque_atendimento =
    "O programa guarda a soma dos tempos de atendimento num float, com cerca de sete algarismos, "
    "arredondada a cada cliente, o que muda os decimais impressos da média.";
const char* const porque_resposta =
    "O programa guarda a soma dos tempos de resposta num float, com cerca de sete algarismos, "
    "arredondada a cada cliente, o que muda os decimais impressos da média.";

} // namespace

std::string texto_tracequeue(short numero_clientes, double lambda, double mi,
                             EstadoGerador estado) {
    const EstadoGerador inicio = estado;
    const CorridaRegistrada r = registra_corrida(numero_clientes, lambda, mi, estado);
    const std::array<Media, 5> m = medias(numero_clientes, r.twt, r.tidt, r.tamanho,
                                          r.tempo_atendimento, r.tempo_resposta, r.somas);

    // The exact sums of the trace's own terms, every one at least 0.
    exato::SomaCompensada esperas, ociosos, atendimento, resposta;
    int casos_espera = 0, casos_ocioso = 0, casos_igual = 0;
    for (const PassoCliente& p : r.passos) {
        atendimento.mais(p.tempo_execucao);
        resposta.mais(p.tempo_execucao);
        resposta.mais(p.twt);
        if (p.ultimo) {
            continue;
        }
        if (p.caso == caso_espera) {
            ++casos_espera;
            esperas.mais(p.wt);
        } else if (p.caso == caso_ocioso) {
            ++casos_ocioso;
            ociosos.mais(p.idt);
        } else {
            ++casos_igual;
        }
    }
    const real clientes = numero_clientes;
    double l = 0, lq = 0, w = 0, wq = 0;
    const bool estavel = tracequeue::medias_mm1(lambda, mi, l, lq, w, wq);

    Texto t("tracequeue");
    Valor entrada = de_inteiro(numero_clientes, "short");
    entrada.impresso = std::to_string(numero_clientes);
    t.valor("n", entrada);
    entrada = de_double(lambda);
    entrada.impresso = com_formato("%lf", lambda);
    t.valor("lambda", entrada);
    entrada = de_double(mi);
    entrada.impresso = com_formato("%lf", mi);
    t.valor("mi", entrada);
    t.valor("s1", de_inteiro(inicio.s1, "unsigned int"));
    t.valor("s2", de_inteiro(inicio.s2, "unsigned int"));

    // The totals as the run stores them, and where one overflowed its type,
    // the run's sum in the format that the mean is worked out from.
    t.valor("tempo_atendimento", de_float(r.tempo_atendimento));
    t.valor("tamanho", de_inteiro(r.tamanho, "short"));
    t.valor("casos_espera", de_inteiro(casos_espera, "int"));
    t.valor("casos_ocioso", de_inteiro(casos_ocioso, "int"));
    t.valor("casos_igual", de_inteiro(casos_igual, "int"));
    t.valor("twt", de_double(r.twt));
    t.valor("tidt", de_double(r.tidt));
    t.valor("tempo_resposta", de_float(r.tempo_resposta));
    const struct {
        const char* nome;
        const Media& media;
        int bits;
    } largos[] = {{"twt_formato", m[media_espera], 53},
                  {"tidt_formato", m[media_ocioso], 53},
                  {"tempo_atendimento_formato", m[media_atendimento], 24},
                  {"tempo_resposta_formato", m[media_resposta], 24}};
    for (const auto& largo : largos) {
        if (largo.media.do_formato) {
            t.valor(largo.nome, de_largo(largo.media.total, largo.bits));
        }
    }
    t.valor("teste", de_float(static_cast<float>(m[media_fila].total)));

    // The results, each beside the exact mean of the trace's terms.
    Valor espera = resultado(m[media_espera], esperas.valor() / clientes, 5, nullptr);
    espera.nota = std::string(porque_espera) +
                  (estavel ? ", e tende a ficar abaixo do Wq do modelo M/M/1." : ".");
    t.valor("espera", espera);
    t.valor("fila", resultado(m[media_fila], real{r.tamanho} / clientes, 6, nullptr));
    t.valor("ocioso", resultado(m[media_ocioso], ociosos.valor() / clientes, 5, porque_ocioso));
    t.valor("atendimento",
            resultado(m[media_atendimento], atendimento.valor() / clientes, 5, porque_atendimento));
    t.valor("resposta",
            resultado(m[media_resposta], resposta.valor() / clientes, 5, porque_resposta));

    // The model at the same rates: rho = lambda / mu, and its means where it
    // has a steady state.
    t.valor("estavel", de_logico(estavel));
    t.valor("rho", de_double(static_cast<double>(real{lambda} / real{mi})));
    if (estavel) {
        t.valor("l", de_double(l));
        t.valor("lq", de_double(lq));
        t.valor("w", de_double(w));
        t.valor("wq", de_double(wq));
    }
    for (const char* passo :
         {"tempo_atendimento", "tamanho", "twt", "tidt", "tempo_resposta", "teste", "espera",
          "fila", "ocioso", "atendimento", "resposta", "rho"}) {
        t.passo(passo);
    }
    if (estavel) {
        for (const char* passo : {"l", "lq", "w", "wq"}) {
            t.passo(passo);
        }
    } else {
        t.passo("instavel");
    }

    // The terms of the sums: every service time as the trace prints it, the
    // waits that the next customer meets and their whole parts, the idle
    // times, whose customers, and the total of the waits after each customer.
    const auto sempre = [](const PassoCliente&) { return true; };
    const auto espera_de = [](const PassoCliente& p) { return !p.ultimo && p.caso == caso_espera; };
    const auto ocioso_de = [](const PassoCliente& p) { return !p.ultimo && p.caso == caso_ocioso; };
    const auto seguinte = [](const PassoCliente&, int i) { return de_inteiro(i + 1, "short"); };
    t.lista("servicos", lista_de(r.passos, sempre, [](const PassoCliente& p, int) {
                Valor v = tempo(p.tempo_execucao);
                v.impresso = tempo_impresso(p.tempo_execucao);
                return v;
            }));
    t.lista("esperas", lista_de(r.passos, espera_de,
                                [](const PassoCliente& p, int) { return tempo(p.espera); }));
    t.lista("wt",
            lista_de(r.passos, espera_de, [](const PassoCliente& p, int) { return tempo(p.wt); }));
    t.lista("clientes_espera", lista_de(r.passos, espera_de, seguinte));
    t.lista("ociosos",
            lista_de(r.passos, ocioso_de, [](const PassoCliente& p, int) { return tempo(p.idt); }));
    t.lista("clientes_ocioso", lista_de(r.passos, ocioso_de, seguinte));
    t.lista("twt_cliente",
            lista_de(r.passos, sempre, [](const PassoCliente& p, int) { return tempo(p.twt); }));
    return t.json();
}

} // namespace contas
