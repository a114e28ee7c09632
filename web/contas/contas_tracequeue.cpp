// The steps of one run of tracequeue as JSON text, for the page's "As
// contas desta simulação": the run replayed from the generator's state at
// its start without its trace (registra_corrida), its five totals with the
// terms that make them, the five results as resultado prints them (medias),
// and the M/M/1 model's means at the same rates. Linked into the program of
// the web page, which calls filas_tracequeue_contas in an instance of its
// own; the text itself is built by contas::tracequeue, which the native
// tests call.
#include "web/contas/contas_tracequeue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "exato/estendido.h"
#include "exato/soma_compensada.h"
#include "tracequeue/corrida.h"
#include "tracequeue/gerador.h"
#include "tracequeue/resultado.h"
#include "tracequeue/trajetoria.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace {

using real = exato::Estendido;

// A list longer than this gives its first and last few items.
constexpr std::size_t lista_inteira = 50;
constexpr std::size_t pontas = 5;

std::string aspas(std::string_view texto) {
    std::string s = "\"";
    for (const char c : texto) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            s += '\\';
            s += c;
        } else if (u < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", u);
            s += escape;
        } else {
            s += c;
        }
    }
    return s + "\"";
}

std::string ou_nulo(const std::optional<std::string>& texto) {
    return texto ? aspas(*texto) : "null";
}

// A value as the page shows it: its type, the value stored, the text the
// program prints for it (if it does), and the exact value with the reason
// where the two differ.
struct Valor {
    std::string tipo, guardado;
    std::optional<std::string> impresso, exato, nota;
    int cliente = 0; // in a list: the customer it belongs to (0: none)
};

std::string json(const Valor& v) {
    std::string s = "{\"tipo\": " + aspas(v.tipo) + ", \"guardado\": " + aspas(v.guardado) +
                    ", \"impresso\": " + ou_nulo(v.impresso) + ", \"exato\": " + ou_nulo(v.exato) +
                    ", \"nota\": " + ou_nulo(v.nota);
    if (v.cliente > 0) {
        s += ", \"cliente\": " + std::to_string(v.cliente);
    }
    return s + "}";
}

// The stored value as the shortest "%.*g" that reads back as it (strtof for
// a float), a whole number below 10^15 written whole: the rule of the study
// panel's entries.
template <class T>
std::string curto(T valor) {
    char texto[32];
    if (valor == std::trunc(valor) && std::fabs(valor) < 1e15) {
        std::snprintf(texto, sizeof texto, "%.0f", static_cast<double>(valor));
        return texto;
    }
    for (int digitos = 1; digitos <= 17; ++digitos) {
        std::snprintf(texto, sizeof texto, "%.*g", digitos, static_cast<double>(valor));
        const bool igual = std::is_same_v<T, float>
                               ? std::strtof(texto, nullptr) == static_cast<float>(valor)
                               : std::strtod(texto, nullptr) == static_cast<double>(valor);
        if (igual) {
            break;
        }
    }
    return texto;
}

// A value of the format past the double's range (a whole number) with this
// many significant digits, rounded to nearest, ties to even, from its exact
// digits, as "%g" writes it: enough to tell it from its neighbours at its
// precision (9 for 24 bits, 17 for 53, 21 for 64).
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
std::string guardado(real x, int bits) {
    if (!exato::finito(x) || exato::absoluto(x) <= real{std::numeric_limits<double>::max()}) {
        return bits == 24 && exato::absoluto(x) <= real{std::numeric_limits<float>::max()}
                   ? curto(static_cast<float>(x))
                   : curto(static_cast<double>(x));
    }
    return algarismos(x, bits == 24 ? 9 : bits == 53 ? 17 : 21);
}

Valor duplo(double x) {
    return {"double", curto(x), std::nullopt, std::nullopt, std::nullopt};
}

Valor simples(float x) {
    return {"float", curto(x), std::nullopt, std::nullopt, std::nullopt};
}

Valor inteiro(const char* tipo, long long x) {
    return {tipo, std::to_string(x), std::nullopt, std::nullopt, std::nullopt};
}

// A time of the run: a double, or past the double's range the format
// holding it as a double would.
Valor tempo(real x, int cliente) {
    Valor v{"double", guardado(x, 53), std::nullopt, std::nullopt, std::nullopt};
    v.cliente = cliente;
    return v;
}

// A result: the quotient that printf receives (a double, or past the
// double's range the format's), its text, and where the exact mean of the
// trace's own terms prints otherwise, that mean with its reason.
Valor resultado(const Media& m, real exata, int decimais, const char* porque) {
    Valor v{m.duplo ? "double" : "long double",
            m.duplo ? curto(static_cast<double>(m.quociente)) : algarismos(m.quociente, 21),
            m.texto, std::nullopt, std::nullopt};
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

// The JSON of a list of values: all of a short one; of a long one the first
// and the last few, with the count of the others.
std::string lista(const std::vector<Valor>& itens, std::size_t total) {
    std::string s = "[";
    for (std::size_t i = 0; i < itens.size(); ++i) {
        s += (i > 0 ? ", " : "") + json(itens[i]);
    }
    s += "]";
    if (total <= lista_inteira) {
        return s;
    }
    return "{\"itens\": " + s + ", \"omitidos\": " + std::to_string(total - 2 * pontas) + "}";
}

// The indices of a list of total items that the text shows.
bool mostra(std::size_t i, std::size_t total) {
    return total <= lista_inteira || i < pontas || i >= total - pontas;
}

// A list built from some of the run's steps: those that escolhe takes, each
// made a value by valor.
template <class Escolhe, class Faz>
std::string lista_de(const std::vector<PassoCliente>& passos, Escolhe escolhe, Faz valor) {
    std::size_t total = 0;
    for (const PassoCliente& p : passos) {
        total += escolhe(p) ? 1 : 0;
    }
    std::vector<Valor> itens;
    std::size_t k = 0;
    for (std::size_t i = 0; i < passos.size(); ++i) {
        if (!escolhe(passos[i])) {
            continue;
        }
        if (mostra(k, total)) {
            itens.push_back(valor(passos[i], static_cast<int>(i) + 1));
        }
        ++k;
    }
    return lista(itens, total);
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

namespace contas {

std::string tracequeue(const double* entradas, int n) {
    if (n < 5) {
        return "{}";
    }
    const auto numero_clientes = static_cast<short>(entradas[0]);
    const double lambda = entradas[1];
    const double mi = entradas[2];
    EstadoGerador estado{static_cast<std::uint32_t>(entradas[3]),
                         static_cast<std::uint32_t>(entradas[4])};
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

    std::string v = "{\"programa\": \"tracequeue\",\n \"valores\": {\n";
    const auto poe = [&v](const char* nome, const Valor& valor) {
        v += (v.back() == '\n' ? "  " : ",\n  ") + aspas(nome) + ": " + json(valor);
    };
    Valor entrada = inteiro("short", numero_clientes);
    entrada.impresso = std::to_string(numero_clientes);
    poe("n", entrada);
    entrada = duplo(lambda);
    entrada.impresso = com_formato("%lf", lambda);
    poe("lambda", entrada);
    entrada = duplo(mi);
    entrada.impresso = com_formato("%lf", mi);
    poe("mi", entrada);
    poe("s1", inteiro("unsigned int", static_cast<long long>(entradas[3])));
    poe("s2", inteiro("unsigned int", static_cast<long long>(entradas[4])));

    // The totals as the run stores them, and where one overflowed its type,
    // the run's sum in the format that the mean is worked out from.
    poe("tempo_atendimento", simples(r.tempo_atendimento));
    poe("tamanho", inteiro("short", r.tamanho));
    poe("casos_espera", inteiro("int", casos_espera));
    poe("casos_ocioso", inteiro("int", casos_ocioso));
    poe("casos_igual", inteiro("int", casos_igual));
    poe("twt", duplo(r.twt));
    poe("tidt", duplo(r.tidt));
    poe("tempo_resposta", simples(r.tempo_resposta));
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
            poe(largo.nome, {"long double", guardado(largo.media.total, largo.bits), std::nullopt,
                             std::nullopt, std::nullopt});
        }
    }
    poe("teste", simples(static_cast<float>(m[media_fila].total)));

    // The results, each beside the exact mean of the trace's terms.
    Valor espera = resultado(m[media_espera], esperas.valor() / clientes, 5, porque_espera);
    espera.nota = std::string(porque_espera) +
                  (estavel ? ", e tende a ficar abaixo do Wq do modelo M/M/1." : ".");
    poe("espera", espera);
    poe("fila", resultado(m[media_fila], real{r.tamanho} / clientes, 6, nullptr));
    poe("ocioso", resultado(m[media_ocioso], ociosos.valor() / clientes, 5, porque_ocioso));
    poe("atendimento",
        resultado(m[media_atendimento], atendimento.valor() / clientes, 5, porque_atendimento));
    poe("resposta", resultado(m[media_resposta], resposta.valor() / clientes, 5, porque_resposta));

    // The model at the same rates: rho = lambda / mu, and its means where it
    // has a steady state.
    poe("estavel", inteiro("int", estavel ? 1 : 0));
    poe("rho", duplo(static_cast<double>(real{lambda} / real{mi})));
    if (estavel) {
        poe("l", duplo(l));
        poe("lq", duplo(lq));
        poe("w", duplo(w));
        poe("wq", duplo(wq));
    }
    v += "\n },\n \"passos\": [\"tempo_atendimento\", \"tamanho\", \"twt\", \"tidt\", "
         "\"tempo_resposta\", \"teste\", \"espera\", \"fila\", \"ocioso\", \"atendimento\", "
         "\"resposta\", \"rho\", ";
    v += estavel ? "\"l\", \"lq\", \"w\", \"wq\"]" : "\"instavel\"]";

    // The terms of the sums: every service time as the trace prints it, the
    // waits that the next customer meets and their whole parts, the idle
    // times, and the total of the waits after each customer.
    const auto sempre = [](const PassoCliente&) { return true; };
    const auto espera_de = [](const PassoCliente& p) { return !p.ultimo && p.caso == caso_espera; };
    const auto ocioso_de = [](const PassoCliente& p) { return !p.ultimo && p.caso == caso_ocioso; };
    v += ",\n \"listas\": {\n  \"servicos\": ";
    v += lista_de(r.passos, sempre, [](const PassoCliente& p, int i) {
        Valor t = tempo(p.tempo_execucao, i);
        t.impresso = tempo_impresso(p.tempo_execucao);
        return t;
    });
    v += ",\n  \"esperas\": ";
    v += lista_de(r.passos, espera_de,
                  [](const PassoCliente& p, int i) { return tempo(p.espera, i + 1); });
    v += ",\n  \"wt\": ";
    v += lista_de(r.passos, espera_de,
                  [](const PassoCliente& p, int i) { return tempo(p.wt, i + 1); });
    v += ",\n  \"ociosos\": ";
    v += lista_de(r.passos, ocioso_de,
                  [](const PassoCliente& p, int i) { return tempo(p.idt, i + 1); });
    v += ",\n  \"twt_cliente\": ";
    v += lista_de(r.passos, sempre, [](const PassoCliente& p, int i) { return tempo(p.twt, i); });
    v += "\n }\n}\n";
    return v;
}

} // namespace contas

#ifdef __EMSCRIPTEN__
extern "C" {

// Returns the length of the whole text; writes at most capacidade bytes of it
// (no terminating zero), as filas_estudo_textos does.
EMSCRIPTEN_KEEPALIVE int filas_tracequeue_contas(const double* entradas, int n, char* saida,
                                                 int capacidade) {
    const std::string texto = contas::tracequeue(entradas, n);
    const auto cabe = std::min(texto.size(), static_cast<std::size_t>(std::max(capacidade, 0)));
    std::copy_n(texto.data(), cabe, saida);
    return static_cast<int>(texto.size());
}

} // extern "C"
#endif
