#include "tracequeue/trajetoria.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "exato/estendido.h"
#include "exato/soma_compensada.h"
#include "tracequeue/corrida.h"

namespace tracequeue {

namespace {

using real = exato::Estendido;

// A time as the unevaluated sum of two values of T (double or the format),
// the second below half a unit of the first's last place; for doubles a
// third, what the second could not hold (0 in the format, whose 128 bits
// hold the clock's sums to far beyond a double's rounding).
template <class T>
struct Par {
    T alto = 0, baixo = 0, resto = 0;
};

// a + b exactly, as two values of T (Knuth's sum).
template <class T>
Par<T> soma_exata(T a, T b) {
    const T s = a + b;
    const T v = s - a;
    return {s, (a - (s - v)) + (b - v)};
}

// The pair of x + y (x, y at least 0), exactly.
template <class T>
Par<T> soma_de(T x, T y) {
    return y == T{0} ? Par<T>{x, 0} : soma_exata(x, y);
}

// The run's clock. Every addend is at least 0 (the wait carried, a
// service, or the wait and the time after it to the next arrival, which is
// never less than minus the wait), so nothing cancels and the clock keeps
// the short times beside the longest ones. In the format each addition
// rounds only the low parts, by some 2^-126 of the time, and 32767
// customers leave the clock within 2^-110 of the exact sum relative to it.
// In doubles the high and low parts are summed exactly and only the third
// part is rounded, by some 2^-150 of the time: the three hold the exact sum
// but for a few 2^-135 of it, and a sum that lies just off halfway between
// two doubles (two times of one exponent apart, say, beside one 2^-250 of
// them) still says on which side.
template <class T>
struct Relogio {
    Par<T> t;

    // The clock x later.
    Relogio mais(Par<T> x) const {
        const Par<T> s = soma_exata(t.alto, x.alto);
        if constexpr (std::is_same_v<T, double>) {
            const Par<T> u = soma_exata(t.baixo, x.baixo);
            const Par<T> v = soma_exata(s.baixo, u.alto);
            const T alto = s.alto + v.alto;
            return {{alto, v.alto - (alto - s.alto), t.resto + (u.baixo + v.baixo)}};
        } else {
            const T baixo = s.baixo + (t.baixo + x.baixo);
            const T alto = s.alto + baixo;
            return {{alto, baixo - (alto - s.alto)}};
        }
    }
};

// The double nearest to a clock's time, ties to even. In doubles: the high
// part (the nearest to the high and low parts), or its neighbour on the low
// part's side where the low and third parts together pass halfway to it,
// or reach it and the high part is odd.
double tempo(Par<double> x) {
    if (x.baixo == 0) {
        return x.alto;
    }
    // The high part's neighbour on the low part's side (the high part is
    // above 0 here: the next double by its bits).
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x.alto, sizeof bits);
    const std::uint64_t bits_vizinho = x.baixo > 0 ? bits + 1 : bits - 1;
    double vizinho = 0;
    std::memcpy(&vizinho, &bits_vizinho, sizeof vizinho);
    const double meio = (vizinho - x.alto) / 2;
    const Par<double> resto = soma_exata(x.baixo, x.resto);
    const double distancia = std::fabs(resto.alto);
    if (distancia < std::fabs(meio)) {
        return x.alto;
    }
    if (distancia > std::fabs(meio)) {
        return vizinho;
    }
    if (resto.baixo != 0) {
        return (resto.baixo > 0) == (meio > 0) ? vizinho : x.alto;
    }
    return (bits & 1) == 0 ? x.alto : vizinho;
}

// In the format: the double of the high part (infinity past the double's
// range), but where the high part lies exactly halfway between two
// doubles, the low part's sign decides.
double tempo(Par<real> x) {
    const double d = static_cast<double>(x.alto);
    if (x.baixo == real{0} || std::isinf(d)) {
        return d;
    }
    // The bits of the high part below the double's last place: 11 of them
    // for a normal double, more below 2^-1022, where that place is 2^-1074.
    const exato::Partes p = x.alto.partes();
    const int abaixo = std::max(11, -1074 - p.e);
    if (abaixo > 64) {
        return d; // below a quarter of the least subnormal: 0
    }
    const std::uint64_t resto = abaixo == 64 ? p.m : p.m & ((std::uint64_t{1} << abaixo) - 1);
    if (resto != std::uint64_t{1} << (abaixo - 1)) {
        return d;
    }
    const bool acima = real{d} > x.alto;
    if (x.baixo > real{0} && !acima) {
        return std::nextafter(d, std::numeric_limits<double>::infinity());
    }
    if (x.baixo < real{0} && acima) {
        return std::nextafter(d, -std::numeric_limits<double>::infinity());
    }
    return d;
}

// A time of the format as a double: infinity past the double's range.
double tempo(real x) {
    return static_cast<double>(x);
}

// The clock in doubles where every time of the run and every low part of
// its sums lies well inside the double's normal range once scaled by
// 2^-escala: rates from 1e-300 (times below 1e306, their sums below 2e306)
// to 1e250 (times above 2e-260, low parts above 1e-292) as they are; a
// smaller rate with the times scaled down so that their sums stay below
// 2^999 (a draw is at most 22.2 over its rate, 65534 of them below 2^21
// over it), if the shortest times (a draw is at least 1e-10 over its rate,
// a difference of two at least 2^-53 of them) stay above 2^-900. Outside,
// the format's wider exponent.
bool em_duplos(double parametro_exp_chegada, double parametro_exp_duracao, int* escala = nullptr) {
    const double menor = std::min(parametro_exp_chegada, parametro_exp_duracao);
    const double maior = std::max(parametro_exp_chegada, parametro_exp_duracao);
    if (!(maior <= 1e250)) {
        return false;
    }
    if (menor >= 1e-300) {
        if (escala != nullptr) {
            *escala = 0;
        }
        return true;
    }
    // menor >= 2^ilogb, so every sum lies below 2^(21 - ilogb) and below
    // 2^999 scaled; maior < 2^(ilogb + 1), so every time lies above
    // 2^(-34 - 53 - ilogb(maior) - 1).
    const int k = -978 - std::ilogb(menor);
    if (-88 - std::ilogb(maior) - k < -900) {
        return false;
    }
    if (escala != nullptr) {
        *escala = k;
    }
    return true;
}

// The timeline; the arrivals and departures also as pairs, where a time
// past the double's range is still finite; for each customer whether the
// next one waits for it; and the run's steps.
template <class T>
struct Linha {
    Trajetoria t;
    std::vector<Par<T>> chegada, saida;
    std::vector<bool> proximo_espera;
    std::vector<PassoCliente> passos;
    int escala = 0; // the pairs hold the times times 2^-escala

    // A time of the pairs, rounded to a double, at its own scale (exact: a
    // double that the scale takes past the double's range is infinity).
    double em_escala(double x) const {
        return escala == 0 ? x : std::ldexp(x, escala);
    }
};

template <class T>
Linha<T> linha(short numero_clientes, double parametro_exp_chegada, double parametro_exp_duracao,
               EstadoGerador estado) {
    CorridaRegistrada corrida =
        registra_corrida(numero_clientes, parametro_exp_chegada, parametro_exp_duracao, estado);
    Linha<T> l;
    real fator = 1;
    if constexpr (std::is_same_v<T, double>) {
        em_duplos(parametro_exp_chegada, parametro_exp_duracao, &l.escala);
        fator = std::ldexp(1.0, -l.escala);
    }
    // The run's times in T: doubles where they all are (the run's doubles,
    // held exactly in the format, or those scaled by 2^-escala), the format
    // itself otherwise.
    const auto como = [&](real x) -> T {
        if constexpr (std::is_same_v<T, double>) {
            return static_cast<double>(l.escala == 0 ? x : x * fator);
        } else {
            return x;
        }
    };
    const std::size_t n = corrida.passos.size();
    for (auto* v : {&l.t.chegada, &l.t.inicio, &l.t.saida, &l.t.espera, &l.t.espera_encontrada}) {
        v->reserve(n);
    }
    l.chegada.reserve(n);
    l.saida.reserve(n);
    l.proximo_espera.reserve(n);
    Relogio<T> chegada; // customer 1 arrives at 0
    T carregada = 0;
    real encontrada = 0;
    for (const PassoCliente& passo : corrida.passos) {
        // Every time of this customer from its arrival: the start a carried
        // wait later, the departure a service after that, and the next
        // arrival the time the run compared with the service after the
        // start. That time is the draw less the wait, at least minus the
        // wait: with it the wait and the time after it, exactly, are the one
        // addend, so a wait that dwarfs the time between arrivals does not
        // swallow that time.
        const Relogio<T> inicio = carregada == T{0} ? chegada : chegada.mais({carregada, 0});
        const Relogio<T> saida = chegada.mais(soma_de(como(passo.tempo_execucao), carregada));
        l.chegada.push_back(chegada.t);
        l.saida.push_back(saida.t);
        l.t.chegada.push_back(l.em_escala(tempo(chegada.t)));
        l.t.inicio.push_back(l.em_escala(tempo(inicio.t)));
        l.t.saida.push_back(l.em_escala(tempo(saida.t)));
        l.t.espera.push_back(l.em_escala(static_cast<double>(carregada)));
        l.t.espera_encontrada.push_back(tempo(encontrada));
        l.proximo_espera.push_back(!passo.ultimo && passo.caso == caso_espera);
        chegada = chegada.mais(soma_de(como(passo.tempo_chegada), carregada));
        carregada = como(passo.wt);
        encontrada = passo.espera;
    }
    l.passos = std::move(corrida.passos);
    return l;
}

template <class T>
bool antes(const Par<T>& a, const Par<T>& b) {
    if (a.alto != b.alto) {
        return a.alto < b.alto;
    }
    return a.baixo < b.baixo || (a.baixo == b.baixo && a.resto < b.resto);
}

template <class T>
struct Evento {
    Par<T> tempo;
    int variacao; // +1 an arrival, -1 a departure
};

// The arrivals and departures in the order of their times, at equal times
// in the run's order.
template <class T>
std::vector<Evento<T>> eventos(const Linha<T>& l) {
    const std::size_t n = l.chegada.size();
    std::vector<Evento<T>> e;
    e.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        if (i == 0) {
            e.push_back({l.chegada[0], +1});
        }
        const bool espera = l.proximo_espera[i];
        if (espera) {
            e.push_back({l.chegada[i + 1], +1});
        }
        e.push_back({l.saida[i], -1});
        if (i + 1 < n && !espera) {
            e.push_back({l.chegada[i + 1], +1});
        }
    }
    std::stable_sort(e.begin(), e.end(), [](const Evento<T>& a, const Evento<T>& b) {
        return antes(a.tempo, b.tempo);
    });
    return e;
}

// The number in the system over time into the caller's arrays.
template <class T>
void escreve_sistema(short numero_clientes, double parametro_exp_chegada,
                     double parametro_exp_duracao, std::uint32_t s1, std::uint32_t s2,
                     double* tempos, int* numero, std::size_t escritos) {
    const Linha<T> l =
        linha<T>(numero_clientes, parametro_exp_chegada, parametro_exp_duracao, {s1, s2});
    const std::vector<Evento<T>> e = eventos(l);
    int no_sistema = 0;
    for (std::size_t j = 0; j < escritos; ++j) {
        no_sistema += e[j].variacao;
        tempos[j] = l.em_escala(tempo(e[j].tempo));
        numero[j] = no_sistema;
    }
}

// A time of the clock rounded to the format.
template <class T>
real no_formato(const Par<T>& x) {
    return real{x.alto} + (real{x.baixo} + real{x.resto});
}

template <class T>
double media(short numero_clientes, double parametro_exp_chegada, double parametro_exp_duracao,
             std::uint32_t s1, std::uint32_t s2) {
    const Linha<T> l =
        linha<T>(numero_clientes, parametro_exp_chegada, parametro_exp_duracao, {s1, s2});
    if (l.saida.empty()) {
        return 0;
    }
    // The integral of the number in the system is the sum of the customers'
    // times in it, each the wait carried to it and its service exactly: a
    // sum of terms at least 0, so no stay is lost beside the long gaps
    // between them.
    exato::SomaCompensada permanencia;
    Par<T> fim = l.saida[0];
    real carregada = 0;
    for (std::size_t i = 0; i < l.passos.size(); ++i) {
        permanencia.mais(carregada);
        permanencia.mais(l.passos[i].tempo_execucao);
        carregada = l.passos[i].wt;
        if (antes(fim, l.saida[i])) {
            fim = l.saida[i];
        }
    }
    return static_cast<double>(permanencia.valor() /
                               (no_formato(fim) * real{std::ldexp(1.0, l.escala)}));
}

} // namespace

Trajetoria trajetoria(short numero_clientes, double parametro_exp_chegada,
                      double parametro_exp_duracao, EstadoGerador estado) {
    return em_duplos(parametro_exp_chegada, parametro_exp_duracao)
               ? linha<double>(numero_clientes, parametro_exp_chegada, parametro_exp_duracao,
                               estado)
                     .t
               : linha<real>(numero_clientes, parametro_exp_chegada, parametro_exp_duracao, estado)
                     .t;
}

std::size_t clientes(short numero_clientes, double parametro_exp_chegada,
                     double parametro_exp_duracao, std::uint32_t s1, std::uint32_t s2,
                     double* chegada, double* inicio, double* saida, double* espera,
                     std::size_t capacidade) {
    const auto total = static_cast<std::size_t>(std::max<short>(numero_clientes, 0));
    if (capacidade == 0) {
        return total;
    }
    const Trajetoria t =
        trajetoria(numero_clientes, parametro_exp_chegada, parametro_exp_duracao, {s1, s2});
    const std::size_t escritos = std::min(total, capacidade);
    std::copy_n(t.chegada.begin(), escritos, chegada);
    std::copy_n(t.inicio.begin(), escritos, inicio);
    std::copy_n(t.saida.begin(), escritos, saida);
    std::copy_n(t.espera.begin(), escritos, espera);
    return total;
}

std::size_t sistema(short numero_clientes, double parametro_exp_chegada,
                    double parametro_exp_duracao, std::uint32_t s1, std::uint32_t s2,
                    double* tempos, int* numero, std::size_t capacidade) {
    const std::size_t total = 2 * static_cast<std::size_t>(std::max<short>(numero_clientes, 0));
    if (capacidade == 0) {
        return total;
    }
    const std::size_t escritos = std::min(total, capacidade);
    if (em_duplos(parametro_exp_chegada, parametro_exp_duracao)) {
        escreve_sistema<double>(numero_clientes, parametro_exp_chegada, parametro_exp_duracao, s1,
                                s2, tempos, numero, escritos);
    } else {
        escreve_sistema<real>(numero_clientes, parametro_exp_chegada, parametro_exp_duracao, s1, s2,
                              tempos, numero, escritos);
    }
    return total;
}

double media_no_sistema(short numero_clientes, double parametro_exp_chegada,
                        double parametro_exp_duracao, std::uint32_t s1, std::uint32_t s2) {
    return em_duplos(parametro_exp_chegada, parametro_exp_duracao)
               ? media<double>(numero_clientes, parametro_exp_chegada, parametro_exp_duracao, s1,
                               s2)
               : media<real>(numero_clientes, parametro_exp_chegada, parametro_exp_duracao, s1, s2);
}

bool medias_mm1(double lambda, double mi, double& l, double& lq, double& w, double& wq) {
    if (!(lambda < mi)) {
        return false;
    }
    const real la = lambda, m = mi;
    const real folga = m - la;
    l = static_cast<double>(la / folga);
    lq = static_cast<double>(la * la / (m * folga));
    w = static_cast<double>(1 / folga);
    wq = static_cast<double>(la / (m * folga));
    return true;
}

} // namespace tracequeue
