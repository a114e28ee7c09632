// tracequeue: simulates an M/M/1 queue customer by customer. Each run asks
// for the number of arrivals and the two exponential rates, traces every
// customer, shows the estimated averages and appends it all to
// fila_saida.out.
#include <array>
#include <cctype>
#include <cstdio>

#include "console/console.h"
#include "console/painel.h"
#include "tracequeue/corrida.h"
#include "tracequeue/gerador.h"
#include "tracequeue/linhas.h"

namespace {

std::FILE* out = nullptr;

void resultado(short numero_clientes, double twt, double tidt, short tamanho,
               float tempo_atendimento, float tempo_resposta, const Somas& somas) {
    console::textbackground(1);
    console::textcolor(15);
    console::clrscr();
    console::_setcursortype(0);
    std::printf("Resultado da Simulacao da Fila M/M/1\n\n");
    std::fprintf(out, "\nResultado da Simulacao da Fila M/M/1\n\n");
    for (const impresso::Linha& linha : tracequeue::linhas_do_resultado(
             numero_clientes, twt, tidt, tamanho, tempo_atendimento, tempo_resposta, somas)) {
        console::tela_e_relatorio(linha.texto());
    }
}

} // namespace

int main(int argc, char** argv) {
    console::argumentos(argc, argv, "tracequeue", "fila_saida.out",
                        "Simula uma fila M/M/1 cliente a cliente: pede o numero de chegadas e os\n"
                        "parametros das duas distribuicoes exponenciais, mostra cada cliente e as\n"
                        "estimativas da simulacao.");

    long long count = 1;
    char escolha;
    // The rates live for the whole program; a rate with no value yet counts
    // as not positive. A number too large for its entry is asked again too.
    double parametro_exp_chegada = 0;
    double parametro_exp_duracao = 0;

    out = console::cria_relatorio("fila_saida.out");
    if (out == nullptr) {
        return 1;
    }
    std::fprintf(out, "\n\tSimulacao da Fila M/M/1");

    do {
        short numero_clientes = 0;
        double twt = 0;
        double tidt = 0;
        short tamanho = 0;
        float tempo_atendimento = 0;
        float tempo_resposta = 0;
        Somas somas;

        console::textbackground(4);
        console::textcolor(15);
        console::clrscr();
        console::_setcursortype(0);
        std::fprintf(out, "\n\n\nSimulacao #%lld\n\n", count);

        console::pede_numero("\nNumero Total de Chegadas para a Simulacao: ", numero_clientes,
                             console::positivo);
        std::fputs(tracequeue::eco_chegadas(numero_clientes).texto().c_str(), out);
        console::pede_numero("\nParametro da Distribuicao Exponencial\nRelativa ao Tempo entre "
                             "Chegadas: ",
                             parametro_exp_chegada, console::positivo);
        std::fputs(tracequeue::eco_chegada(parametro_exp_chegada).texto().c_str(), out);
        console::pede_numero("\nParametro da Distribuicao Exponencial\nRelativa a Duracao do "
                             "Servico: ",
                             parametro_exp_duracao, console::positivo);
        std::fputs(tracequeue::eco_duracao(parametro_exp_duracao).texto().c_str(), out);

        // The run is named by its entries and the generator's state at its
        // start.
        const EstadoGerador estado = estado_gerador();
        const double entradas[] = {static_cast<double>(numero_clientes), parametro_exp_chegada,
                                   parametro_exp_duracao, static_cast<double>(estado.s1),
                                   static_cast<double>(estado.s2)};
        console::entradas_da_corrida(entradas, 5);
        console::clrscr();
        corrida(numero_clientes, parametro_exp_chegada, parametro_exp_duracao, twt, tidt, tamanho,
                tempo_atendimento, tempo_resposta, somas);
        console::getch(); // the results wait for a key, which is not used

        resultado(numero_clientes, twt, tidt, tamanho, tempo_atendimento, tempo_resposta, somas);
        std::printf("\n\n\n\n\n\n     Deseja outra simulacao ?\n\t(s) Sim \t(n) Nao");
        escolha = static_cast<char>(console::getch());
        ++count;
    } while (std::tolower(static_cast<unsigned char>(escolha)) == 's');

    // A write that failed on the way, or the close itself, gives status 255.
    return console::fecha_relatorio(out);
}
