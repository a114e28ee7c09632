// multiqueue: the M/M/c calculator. Each run asks for the arrival rate, the
// service rate of one server and the number of servers, shows the measures
// and appends entries and results to fila.out.
#include <cstdio>

#include "console/console.h"
#include "console/painel.h"
#include "multiqueue/medidas.h"
#include "multiqueue/resultado.h"

namespace {

// One result line on the screen and in the report; a value without a finite
// number shows the word "infinito".
void linha(const char* rotulo, double valor, bool finito) {
    console::tela_e_relatorio("%s%s", rotulo,
                              multiqueue::texto_do_resultado(valor, finito).c_str());
}

} // namespace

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
        std::fprintf(fptr, "\n\n\tTaxa de Chegada Media: %f", static_cast<double>(lambda));
        console::pede_numero("\n\tTaxa de Servico:  ", mi, console::positivo);
        std::fprintf(fptr, "\n\tTaxa de Servico: %f", static_cast<double>(mi));
        console::pede_numero("\n\tNumero de Servidores:  ", c, console::positivo);
        std::fprintf(fptr, "\n\tNumero de Servidores: %d", c);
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
        linha("\n\n\t(1) Taxa de Servico: ", rho, true);
        linha("\n\t(2) Probabilidade do Servidor Ocupado: ", po, true);
        linha("\n\t(3) Probabilidade de Cliente Novo Esperar: ", bigc, true);
        linha("\n\t(4) Numero Esperado de Clientes na Fila: ", lq, estavel);
        linha("\n\t(5) Tempo Estimado de Espera para Cliente na Fila: ", wq, estavel);
        linha("\n\t(6) Tempo dos 10% Superiores: ", piq, estavel);
        if (!estavel) {
            console::tela_e_relatorio(
                "\n\n\tSistema instavel (rho >= 1): a fila cresce sem limite");
        }
        ++total;

        resposta = console::pergunta("\n\n\tDeseja Continuar?\n\n\t\t(S)        (N)\n");
    } while (resposta == 'S' || resposta == 's');

    // A write that failed on the way, or the close itself, gives status 255.
    return console::fecha_relatorio(fptr);
}
