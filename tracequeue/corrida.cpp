#include "corrida.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "console.h"
#include "gerador.h"

namespace {

using real = long double;

// Each trace line is formatted once, as printf would with "%d" and "%.3lf",
// into a block that goes, whenever it fills up and at the end of the run, to
// the screen and then to the report. The longest line, a service time near
// the largest double, takes some 360 characters.
constexpr size_t tamanho_linha = 512;
constexpr size_t tamanho_bloco = 1 << 16;

char* poe(char* p, std::string_view texto) {
    return std::copy(texto.begin(), texto.end(), p);
}

// Each line is written from p, with room up to p + tamanho_linha.
char* linha_cliente(char* p, std::string_view antes, int numero, std::string_view depois) {
    char* const fim = p + tamanho_linha;
    p = std::to_chars(poe(p, antes), fim, numero).ptr;
    return poe(p, depois);
}

char* linha_servico(char* p, int i, double tempo_execucao) {
    char* const fim = p + tamanho_linha;
    p = std::to_chars(poe(p, "Cliente "), fim, i).ptr;
    p = std::to_chars(poe(p, " ocupara o servidor por "), fim, tempo_execucao,
                      std::chars_format::fixed, 3)
            .ptr;
    return poe(p, " tempo\n");
}

void escreve(std::FILE* out, const char* inicio, const char* fim) {
    console::tela_e_relatorio(out, std::string_view(inicio, static_cast<size_t>(fim - inicio)));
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
    char bloco[tamanho_bloco];
    char* p = bloco;
    // Room for one more line, writing out the block when it is full.
    auto abre_espaco = [&] {
        if (p + tamanho_linha > bloco + tamanho_bloco) {
            escreve(out, bloco, p);
            p = bloco;
        }
    };
    double wt = 0;
    double idt = 0;
    for (int i = 1; i <= numero_clientes; ++i) {
        double tempo_chegada = ranexp(parametro_exp_chegada);
        abre_espaco();
        p = linha_cliente(p, "Cliente ", i, " chega ao sistema\n");
        tempo_chegada = static_cast<double>(real{tempo_chegada} - wt);
        const double tempo_execucao = ranexp(parametro_exp_duracao);
        tempo_atendimento = static_cast<float>(real{tempo_atendimento} + tempo_execucao);
        tempo_resposta = static_cast<float>(real{tempo_resposta} + tempo_execucao);
        abre_espaco();
        p = linha_servico(p, i, tempo_execucao);
        if (i != numero_clientes) {
            abre_espaco();
            switch (compara(tempo_chegada, tempo_execucao, wt, idt, twt, tidt, tamanho)) {
            case caso_igual:
                p = linha_cliente(p, "O cliente ", i + 1, " nao entrara na fila de espera\n");
                break;
            case caso_espera:
                p = linha_cliente(p, "O cliente ", i + 1, " entrara na fila de espera\n");
                break;
            case caso_ocioso:
                p = linha_cliente(p, "O servidor ficara ocioso ate o cliente ", i + 1, " chegar\n");
                break;
            }
        }
        tempo_resposta = static_cast<float>(real{tempo_resposta} + twt);
    }
    escreve(out, bloco, p);
}
