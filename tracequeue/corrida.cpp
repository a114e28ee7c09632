#include "tracequeue/corrida.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "console/bloco.h"
#include "console/console.h"
#include "exato/duplo.h"
#include "exato/estendido.h"
#include "exato/soma_estreita.h"
#include "tracequeue/gerador.h"

namespace {

// Arithmetic between two stores runs in the extended format, the same bits
// on every processor.
using real = exato::Estendido;

// The trace is formatted, as printf would with "%d" and "%.3lf", straight
// into the console's block of lines (console/bloco.h). A short line is
// written into the block's room for one; the pieces of a longer one go
// through poe.
using console::Bloco;

// Room for one customer's lines (the longest service time takes some 340
// characters): a block that has less goes out before the next customer, so
// a block always ends at a line end.
constexpr size_t reserva_cliente = 2048;

// Times below 2^32 (all but those of absurdly small rates) take the quick
// way, and a line with such a time is always shorter than a short line.
bool tempo_curto(double tempo) {
    return tempo >= 0 && tempo < 0x1p32 && !std::signbit(tempo);
}

char* copia(char* destino, std::string_view texto) {
    std::memcpy(destino, texto.data(), texto.size());
    return destino + texto.size();
}

// A customer's number as text, counted up in place from one customer to the
// next: each number is written three times, and formatted never.
struct Numero {
    char digitos[8] = {'1'};
    size_t tamanho = 1;

    std::string_view texto() const {
        return {digitos, tamanho};
    }
};

void avanca(Numero& numero) {
    size_t k = numero.tamanho;
    while (k > 0 && numero.digitos[k - 1] == '9') {
        numero.digitos[--k] = '0';
    }
    if (k > 0) {
        ++numero.digitos[k - 1];
        return;
    }
    std::memmove(numero.digitos + 1, numero.digitos, numero.tamanho); // 9...9 + 1
    numero.digitos[0] = '1';
    ++numero.tamanho;
}

// A number's text: all eight bytes of it copied at once, then only its
// digits counted (a short line always has the room).
char* copia(char* destino, const Numero& numero) {
    std::memcpy(destino, numero.digitos, sizeof numero.digitos);
    return destino + numero.tamanho;
}

// Inlined at each of its callers, so that the fixed texts are copied as the
// constants they are.
[[gnu::always_inline]] inline void linha_cliente(Bloco& bloco, std::string_view antes,
                                                 const Numero& numero, std::string_view depois) {
    char* fim = bloco.linha();
    fim = copia(fim, antes);
    fim = copia(fim, numero);
    bloco.fecha(copia(fim, depois));
}

// Inlined into the run, as it was when it had only the one caller.
[[gnu::always_inline]] inline void linha_servico(Bloco& bloco, const Numero& i,
                                                 double tempo_execucao) {
    constexpr std::string_view antes = "Cliente ";
    constexpr std::string_view meio = " ocupara o servidor por ";
    constexpr std::string_view depois = " tempo\n";
    if (tempo_curto(tempo_execucao)) {
        char* fim = bloco.linha();
        fim = copia(fim, antes);
        fim = copia(fim, i);
        fim = copia(fim, meio);
        fim = formata_tempo(fim, tempo_execucao);
        bloco.fecha(copia(fim, depois));
        return;
    }
    char texto[400];
    const char* fim = formata_tempo(texto, tempo_execucao);
    bloco.poe(antes);
    bloco.poe(i.texto());
    bloco.poe(meio);
    bloco.poe(std::string_view(texto, static_cast<size_t>(fim - texto)));
    bloco.poe(depois);
}

} // namespace

char* formata_tempo(char* texto, double tempo) {
    if (tempo_curto(tempo)) {
        // The fraction f is exact, 1000 f is an exact double-double p + e,
        // and the nearest whole number to it is that of p unless p lies
        // exactly halfway, where e decides.
        std::uint64_t inteiro = static_cast<std::uint64_t>(tempo);
        const exato::Duplo mil = exato::produto_exato(tempo - static_cast<double>(inteiro), 1000);
        const double perto = (mil.alto + 0x1p52) - 0x1p52; // nearest, a tie to even
        const double resto = mil.alto - perto;             // exact
        auto milesimos = static_cast<unsigned>(perto);
        if (resto == 0.5 && mil.baixo > 0) {
            ++milesimos;
        } else if (resto == -0.5 && mil.baixo < 0) {
            --milesimos;
        }
        if (milesimos == 1000) {
            ++inteiro;
            milesimos = 0;
        }
        char* fim = std::to_chars(texto, texto + 24, inteiro).ptr;
        fim[0] = '.';
        fim[1] = static_cast<char>('0' + milesimos / 100);
        fim[2] = static_cast<char>('0' + milesimos / 10 % 10);
        fim[3] = static_cast<char>('0' + milesimos % 10);
        return fim + 4;
    }
    return console::escreve_fixo(texto, texto + 400, tempo, 3);
}

std::string tempo_impresso(exato::Estendido tempo) {
    if (exato::absoluto(tempo) <= real{std::numeric_limits<double>::max()}) {
        char texto[400];
        char* fim = formata_tempo(texto, static_cast<double>(tempo));
        return std::string(texto, static_cast<std::size_t>(fim - texto));
    }
    return exato::decimal_fixo(tempo, 3);
}

namespace {

// The per-customer times: doubles, as stored; for rates so small that a time
// may leave the double's range, the extended format holding each time as a
// double would, with its exponent unbounded (exato::como_duplo). tempo = a -
// b, the difference formed in the extended format.
void guarda_diferenca(double& tempo, double a, double b) {
    tempo = exato::diferenca_em_duplo(a, b);
}

void guarda_diferenca(real& tempo, real a, real b) {
    tempo = exato::como_duplo(a - b);
}

// Where a run's draws come from: the program's stream, which goes on from
// run to run, or a state of the caller's, which they advance as they would
// the program's.
struct FluxoDoPrograma {
    static double sorteia(double parametro, double*) {
        return ranexp(parametro);
    }
    static real sorteia(double parametro, real*) {
        return ranexp_largo(parametro);
    }
};

struct FluxoProprio {
    EstadoGerador& estado;

    double sorteia(double parametro, double*) const {
        return ranexp_de(estado.s1, estado.s2, parametro);
    }
    real sorteia(double parametro, real*) const {
        return ranexp_largo_de(estado.s1, estado.s2, parametro);
    }
};

// The whole part of a positive time.
double parte_inteira(double x) {
    return std::trunc(x);
}

real parte_inteira(real x) {
    return exato::piso(x);
}

// A total: its variable as stored (a double or a float), and once that has
// overflowed, its value in the extended format, rounded at every step as the
// variable is but with the exponent of the format. Ordinary runs never reach
// the second.
template <class Estreito>
struct Total {
    Estreito v = 0;
    real largo = 0;

    // A double added while the total is finite: the sum as the format forms
    // it and the variable stores it (exato/soma_estreita.h).
    void soma(double x) {
        if (!std::isinf(v)) [[likely]] {
            Estreito novo;
            if constexpr (std::is_same_v<Estreito, float>) {
                novo = exato::soma_em_simples(v, x);
            } else {
                novo = exato::soma_em_duplo(v, x);
            }
            if (!std::isinf(novo)) [[likely]] {
                v = novo;
                return;
            }
        }
        soma(real{x});
    }

    void soma(real x) {
        const auto novo = static_cast<Estreito>(real{v} + x);
        if (!std::isinf(novo)) [[likely]] {
            v = novo;
            return;
        }
        largo = arredonda(std::isinf(v) ? largo + x : real{v} + x);
        v = novo;
    }

    static real arredonda(real x) {
        if constexpr (std::is_same_v<Estreito, float>) {
            return exato::como_simples(x);
        } else {
            return exato::como_duplo(x);
        }
    }

    real valor() const {
        return std::isinf(v) ? largo : real{v};
    }
};

struct Totais {
    Total<double> twt, tidt;
    Total<float> tempo_atendimento, tempo_resposta;
};

// The comparison, with the next customer's wait as found (before its whole
// part is taken; 0 unless it waits) in espera.
template <class Tempo>
Caso compara_de(Tempo tempo_chegada, Tempo tempo_execucao, Tempo& wt, Tempo& idt, Tempo& espera,
                Total<double>& twt, Total<double>& tidt, short& tamanho) {
    espera = 0;
    if (tempo_execucao == tempo_chegada) {
        wt = 0;
        idt = 0;
        return caso_igual;
    }
    if (tempo_execucao > tempo_chegada) {
        ++tamanho;
        idt = 0;
        guarda_diferenca(espera, tempo_execucao, tempo_chegada);
        wt = parte_inteira(espera);
        twt.soma(wt);
        return caso_espera;
    }
    wt = 0;
    guarda_diferenca(idt, tempo_chegada, tempo_execucao);
    tidt.soma(idt);
    return caso_ocioso;
}

// The service line with the time as stored: a time past the double's range
// with every digit too.
void linha_servico(Bloco& bloco, const Numero& i, real tempo_execucao) {
    if (exato::absoluto(tempo_execucao) <= real{std::numeric_limits<double>::max()}) {
        linha_servico(bloco, i, static_cast<double>(tempo_execucao));
        return;
    }
    bloco.poe("Cliente ");
    bloco.poe(i.texto());
    bloco.poe(" ocupara o servidor por ");
    bloco.poe(tempo_impresso(tempo_execucao));
    bloco.poe(" tempo\n");
}

// The trace of a run: each customer's lines into the console's block, the
// customer's number and the next one's counted up as the run goes.
class Traco {
  public:
    explicit Traco(Bloco& bloco) : bloco_(bloco) {
        avanca(seguinte_);
    }

    void cliente() {
        bloco_.ponto_seguro(); // an end signal: the lines traced so far, then the end
        bloco_.reserva(reserva_cliente);
    }
    template <class Tempo>
    void chega(Tempo) {
        linha_cliente(bloco_, "Cliente ", atual_, " chega ao sistema\n");
    }
    template <class Tempo>
    void servico(Tempo, Tempo tempo_execucao) {
        linha_servico(bloco_, atual_, tempo_execucao);
    }
    template <class Tempo>
    void caso(Caso caso, Tempo, Tempo, Tempo) {
        switch (caso) {
        case caso_igual:
            linha_cliente(bloco_, "O cliente ", seguinte_, " nao entrara na fila de espera\n");
            break;
        case caso_espera:
            linha_cliente(bloco_, "O cliente ", seguinte_, " entrara na fila de espera\n");
            break;
        case caso_ocioso:
            linha_cliente(bloco_, "O servidor ficara ocioso ate o cliente ", seguinte_,
                          " chegar\n");
            break;
        }
    }
    void fim(const Totais&) {}
    void proximo() {
        atual_ = seguinte_;
        avanca(seguinte_);
    }

  private:
    Bloco& bloco_;
    Numero atual_;    // i
    Numero seguinte_; // i + 1
};

// The steps of a run, kept instead of traced.
class Anotacao {
  public:
    explicit Anotacao(std::vector<PassoCliente>& passos) : passos_(passos) {}

    void cliente() {
        passos_.push_back(PassoCliente{});
        passos_.back().ultimo = true;
    }
    template <class Tempo>
    void chega(Tempo sorteado) {
        passos_.back().sorteado = sorteado;
    }
    template <class Tempo>
    void servico(Tempo tempo_chegada, Tempo tempo_execucao) {
        passos_.back().tempo_chegada = tempo_chegada;
        passos_.back().tempo_execucao = tempo_execucao;
    }
    template <class Tempo>
    void caso(Caso caso, Tempo espera, Tempo wt, Tempo idt) {
        PassoCliente& p = passos_.back();
        p.ultimo = false;
        p.caso = caso;
        p.espera = espera;
        p.wt = wt;
        p.idt = idt;
    }
    void fim(const Totais& somas) {
        passos_.back().twt = somas.twt.valor();
    }
    void proximo() {}

  private:
    std::vector<PassoCliente>& passos_;
};

// The run: its draws from the stream, its lines or its steps to the saida.
template <class Tempo, class Fluxo, class Saida>
void corre(Fluxo& fluxo, Saida& saida, short numero_clientes, double parametro_exp_chegada,
           double parametro_exp_duracao, Totais& somas, short& tamanho) {
    Tempo wt = 0;
    Tempo idt = 0;
    for (int i = 1; i <= numero_clientes; ++i, saida.proximo()) {
        saida.cliente();
        Tempo tempo_chegada = fluxo.sorteia(parametro_exp_chegada, static_cast<Tempo*>(nullptr));
        saida.chega(tempo_chegada);
        guarda_diferenca(tempo_chegada, tempo_chegada, wt);
        const Tempo tempo_execucao =
            fluxo.sorteia(parametro_exp_duracao, static_cast<Tempo*>(nullptr));
        somas.tempo_atendimento.soma(tempo_execucao);
        somas.tempo_resposta.soma(tempo_execucao);
        saida.servico(tempo_chegada, tempo_execucao);
        if (i != numero_clientes) {
            Tempo espera;
            const Caso caso = compara_de(tempo_chegada, tempo_execucao, wt, idt, espera, somas.twt,
                                         somas.tidt, tamanho);
            saida.caso(caso, espera, wt, idt);
        }
        if (std::isinf(somas.twt.v)) [[unlikely]] {
            somas.tempo_resposta.soma(somas.twt.largo);
        } else {
            somas.tempo_resposta.soma(somas.twt.v);
        }
        saida.fim(somas);
    }
}

// Below this rate a time, a carried wait or the time to the next arrival may
// leave the double's range (a draw is at most 22.2 / rate, a carried wait at
// most 32767 draws); above it only the totals can.
constexpr double menor_taxa_dupla = 1e-300;

} // namespace

Caso compara(double tempo_chegada, double tempo_execucao, double& wt, double& idt, double& twt,
             double& tidt, short& tamanho) {
    Total<double> t{twt};
    Total<double> d{tidt};
    double espera;
    const Caso caso = compara_de(tempo_chegada, tempo_execucao, wt, idt, espera, t, d, tamanho);
    twt = t.v;
    tidt = d.v;
    return caso;
}

void corrida(short numero_clientes, double parametro_exp_chegada, double parametro_exp_duracao,
             double& twt, double& tidt, short& tamanho, float& tempo_atendimento,
             float& tempo_resposta, Somas& somas) {
    Bloco bloco;
    Totais totais{{twt}, {tidt}, {tempo_atendimento}, {tempo_resposta}};
    FluxoDoPrograma fluxo;
    Traco traco(bloco);
    if (parametro_exp_chegada >= menor_taxa_dupla && parametro_exp_duracao >= menor_taxa_dupla) {
        corre<double>(fluxo, traco, numero_clientes, parametro_exp_chegada, parametro_exp_duracao,
                      totais, tamanho);
    } else {
        corre<real>(fluxo, traco, numero_clientes, parametro_exp_chegada, parametro_exp_duracao,
                    totais, tamanho);
    }
    bloco.esvazia();
    twt = totais.twt.v;
    tidt = totais.tidt.v;
    tempo_atendimento = totais.tempo_atendimento.v;
    tempo_resposta = totais.tempo_resposta.v;
    somas = Somas{totais.twt.valor(), totais.tidt.valor(), totais.tempo_atendimento.valor(),
                  totais.tempo_resposta.valor()};
}

CorridaRegistrada registra_corrida(short numero_clientes, double parametro_exp_chegada,
                                   double parametro_exp_duracao, EstadoGerador& estado) {
    CorridaRegistrada r;
    if (numero_clientes > 0) {
        r.passos.reserve(static_cast<std::size_t>(numero_clientes));
    }
    Totais totais;
    FluxoProprio fluxo{estado};
    Anotacao anotacao(r.passos);
    if (parametro_exp_chegada >= menor_taxa_dupla && parametro_exp_duracao >= menor_taxa_dupla) {
        corre<double>(fluxo, anotacao, numero_clientes, parametro_exp_chegada,
                      parametro_exp_duracao, totais, r.tamanho);
    } else {
        corre<real>(fluxo, anotacao, numero_clientes, parametro_exp_chegada, parametro_exp_duracao,
                    totais, r.tamanho);
    }
    r.twt = totais.twt.v;
    r.tidt = totais.tidt.v;
    r.tempo_atendimento = totais.tempo_atendimento.v;
    r.tempo_resposta = totais.tempo_resposta.v;
    r.somas = Somas{totais.twt.valor(), totais.tidt.valor(), totais.tempo_atendimento.valor(),
                    totais.tempo_resposta.valor()};
    return r;
}
