#include "corrida.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "console.h"
#include "gerador.h"

namespace {

using real = long double;

// The trace is formatted, as printf would with "%d" and "%.3lf", into a block
// that goes, whenever it is nearly full and at the end of the run, to the
// screen and then to the report. Every piece is put through poe, which never
// writes past the block's end, whatever the piece's length.
constexpr size_t tamanho_bloco = 1 << 16;

// Room for one customer's lines (the longest service time takes some 320
// characters): a block that has less goes out before the next customer, so
// a block always ends at a line end.
constexpr size_t reserva_cliente = 2048;

struct Bloco {
    std::FILE* out = nullptr;
    size_t usado = 0;
    char dados[tamanho_bloco];
};

void escreve(std::FILE* out, std::string_view texto) {
    console::tela_e_relatorio(out, texto);
}

void esvazia(Bloco& bloco) {
    if (bloco.usado > 0) {
        escreve(bloco.out, std::string_view(bloco.dados, bloco.usado));
        bloco.usado = 0;
    }
}

void poe(Bloco& bloco, std::string_view texto) {
    if (texto.size() > tamanho_bloco - bloco.usado) {
        esvazia(bloco);
        if (texto.size() > tamanho_bloco) {
            escreve(bloco.out, texto); // larger than the whole block
            return;
        }
    }
    std::copy(texto.begin(), texto.end(), bloco.dados + bloco.usado);
    bloco.usado += texto.size();
}

void poe_numero(Bloco& bloco, int numero) {
    char texto[16];
    const auto fim = std::to_chars(texto, texto + sizeof texto, numero).ptr;
    poe(bloco, std::string_view(texto, static_cast<size_t>(fim - texto)));
}

// A time with three decimals. The largest double takes 313 characters, so
// the room always suffices; infinity prints as "inf", as printf writes it.
void poe_tempo(Bloco& bloco, double tempo) {
    char texto[400];
    const auto fim =
        std::to_chars(texto, texto + sizeof texto, tempo, std::chars_format::fixed, 3).ptr;
    poe(bloco, std::string_view(texto, static_cast<size_t>(fim - texto)));
}

void linha_cliente(Bloco& bloco, std::string_view antes, int numero, std::string_view depois) {
    poe(bloco, antes);
    poe_numero(bloco, numero);
    poe(bloco, depois);
}

void linha_servico(Bloco& bloco, int i, double tempo_execucao) {
    poe(bloco, "Cliente ");
    poe_numero(bloco, i);
    poe(bloco, " ocupara o servidor por ");
    poe_tempo(bloco, tempo_execucao);
    poe(bloco, " tempo\n");
}

} // namespace

Caso compara(double tempo_chegada, double tempo_execucao, double& wt, double& idt, double& twt,
             double& tidt, short& tamanho) {
    if (tempo_execucao == tempo_chegada) {
        wt = 0;
        idt = 0;
        return caso_igual;
    }
    if (tempo_execucao > tempo_chegada) {
        ++tamanho;
        idt = 0;
        wt = std::trunc(static_cast<double>(real{tempo_execucao} - tempo_chegada));
        twt = static_cast<double>(real{twt} + wt);
        return caso_espera;
    }
    wt = 0;
    idt = static_cast<double>(real{tempo_chegada} - tempo_execucao);
    tidt = static_cast<double>(real{tidt} + idt);
    return caso_ocioso;
}

void corrida(short numero_clientes, double parametro_exp_chegada, double parametro_exp_duracao,
             std::FILE* out, double& twt, double& tidt, short& tamanho, float& tempo_atendimento,
             float& tempo_resposta) {
    Bloco bloco;
    bloco.out = out;
    double wt = 0;
    double idt = 0;
    for (int i = 1; i <= numero_clientes; ++i) {
        if (console::fim_pedido()) {
            // An end signal: the lines traced so far, then the end.
            esvazia(bloco);
            console::ponto_seguro();
        }
        if (tamanho_bloco - bloco.usado < reserva_cliente) {
            esvazia(bloco);
        }
        double tempo_chegada = ranexp(parametro_exp_chegada);
        linha_cliente(bloco, "Cliente ", i, " chega ao sistema\n");
        tempo_chegada = static_cast<double>(real{tempo_chegada} - wt);
        const double tempo_execucao = ranexp(parametro_exp_duracao);
        tempo_atendimento = static_cast<float>(real{tempo_atendimento} + tempo_execucao);
        tempo_resposta = static_cast<float>(real{tempo_resposta} + tempo_execucao);
        linha_servico(bloco, i, tempo_execucao);
        if (i != numero_clientes) {
            switch (compara(tempo_chegada, tempo_execucao, wt, idt, twt, tidt, tamanho)) {
            case caso_igual:
                linha_cliente(bloco, "O cliente ", i + 1, " nao entrara na fila de espera\n");
                break;
            case caso_espera:
                linha_cliente(bloco, "O cliente ", i + 1, " entrara na fila de espera\n");
                break;
            case caso_ocioso:
                linha_cliente(bloco, "O servidor ficara ocioso ate o cliente ", i + 1, " chegar\n");
                break;
            }
        }
        tempo_resposta = static_cast<float>(real{tempo_resposta} + twt);
    }
    esvazia(bloco);
}
