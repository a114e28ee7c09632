// multiqueue: the M/M/c calculator. Each run asks for the arrival rate, the
// service rate of one server and the number of servers, shows the measures
// and appends entries and results to fila.out.
#include <cstdio>

#include "console/console.h"
#include "console/painel.h"
#include "multiqueue/linhas.h"
#include "multiqueue/medidas.h"

int main(int argc, char** argv) {
    console::argumentos(
        argc, argv, "multiqueue", "fila.out",
        "Calcula as medidas da fila M/M/c (c servidores, fila sem limite, Erlang C)\n"
        "a partir da taxa de chegada, da taxa de servico e do numero de servidores.");

    long long total = 1;
    char resposta;
    // An entry with no value yet counts as not positive. A number too large
    // for its entry is asked again too.
    float lambda = 0;
    float mi = 0;
    short c = 0;

    std::FILE* fptr = console::cria_relatorio("fila.out");
    if (fptr == nullptr) {
        return 1;
    }
    console::_setcursortype(0);
    std::fprintf(fptr, "\n\t\tTeoria das Filas");

    do {
        console::clrscr();
        std::printf("\n\n\n\t\tSimulacao %lld", total);
        std::fprintf(fptr, "\n\n\nSimulacao %lld", total);

        console::pede_numero("\n\n\tTaxa de Chegada Media:  ", lambda, console::positivo);
        std::fputs(multiqueue::eco_lambda(lambda).texto().c_str(), fptr);
        console::pede_numero("\n\tTaxa de Servico:  ", mi, console::positivo);
        std::fputs(multiqueue::eco_mi(mi).texto().c_str(), fptr);
        console::pede_numero("\n\tNumero de Servidores:  ", c, console::positivo);
        std::fputs(multiqueue::eco_c(c).texto().c_str(), fptr);
        const double entradas[] = {lambda, mi, static_cast<double>(c)};
        console::entradas_da_corrida(entradas, 3);

        // rho, wq and piq are held as doubles: beyond the float range they
        // keep their value.
        double rho, wq = 0, piq = 0;
        float po = 0, bigc = 1, lq = 0;
        // Without a steady state (lambda >= c mi) the queue grows without bound.
        const bool estavel = multiqueue::acha_medidas(lambda, mi, c, rho, po, bigc, lq, wq, piq);

        console::clrscr();
        std::fprintf(fptr, "\n\n");
        console::tela_e_relatorio("\n\t\t\tAnalise dos Resultados da Simulacao %lld", total);
        // Each line first on the screen, then in the report; a value without a
        // finite number shows the word "infinito".
        for (const impresso::Linha& linha :
             multiqueue::linhas_do_resultado(rho, po, bigc, lq, wq, piq, estavel)) {
            console::tela_e_relatorio(linha.texto());
        }
        ++total;

        resposta = console::pergunta("\n\n\tDeseja Continuar?\n\n\t\t(S)        (N)\n");
    } while (resposta == 'S' || resposta == 's');

    // A write that failed on the way, or the close itself, gives status 255.
    return console::fecha_relatorio(fptr);
}
