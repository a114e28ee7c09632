// lossqueue: the M/M/c/c loss-system calculator. Each run asks for the two
// rates and the number of servers, shows the measures and appends entries and
// results to fila2.out.
#include <cstdio>

#include "console/console.h"
#include "console/painel.h"
#include "lossqueue/linhas.h"
#include "lossqueue/medidas.h"

namespace {

std::FILE* fptr = nullptr;

// u and w are held wider than a double (lossqueue/linhas.h).
void resultado(long double u, double p0, double bigb, double lambda_a, double l, long double w,
               double rho, long long simul) {
    console::clrscr();
    console::tela_e_relatorio("\n\n\t\tResultado da Simulacao #%lld", simul);
    for (const impresso::Linha& linha :
         lossqueue::linhas_do_resultado(u, p0, bigb, lambda_a, l, w, rho)) {
        console::tela_e_relatorio(linha.texto());
    }
}

} // namespace

int main(int argc, char** argv) {
    console::argumentos(
        argc, argv, "lossqueue", "fila2.out",
        "Calcula as medidas do sistema de perda M/M/c/c (c servidores, capacidade c,\n"
        "Erlang B) a partir da taxa de chegada, da taxa de servico e do numero de\n"
        "servidores.");

    char resp = 's';
    long long simul = 1;
    // An entry with no value yet counts as not positive. A number too large
    // for its entry is asked again too.
    double lambda = 0;
    double mi = 0;
    short c = 0;

    fptr = console::cria_relatorio("fila2.out");
    if (fptr == nullptr) {
        return 1;
    }

    while (resp == 's' || resp == 'S') {
        console::clrscr();
        std::printf("\n\tSimulacao #%lld", simul);
        std::fprintf(fptr, "\n\n\tSimulacao #%lld", simul);

        console::pede_numero("\n\nTaxa de Chegada Media no Sistema de Fila: ", lambda,
                             console::positivo);
        std::fputs(lossqueue::eco_lambda(lambda).texto().c_str(), fptr);
        console::pede_numero("\nTaxa Media de Servico por Servidor: ", mi, console::positivo);
        std::fputs(lossqueue::eco_mi(mi).texto().c_str(), fptr);
        console::pede_numero("\nNumero de Servidores e Capacidade do Sistema: ", c,
                             console::positivo);
        std::fputs(lossqueue::eco_c(c).texto().c_str(), fptr);
        const double entradas[] = {lambda, mi, static_cast<double>(c)};
        console::entradas_da_corrida(entradas, 3);

        long double u, w;
        double s, p0, bigb, lambda_a, l, rho;
        float n;
        lossqueue::acha_medidas(lambda, mi, c, u, s, p0, n, bigb, lambda_a, l, w, rho);
        resultado(u, p0, bigb, lambda_a, l, w, rho, simul);
        ++simul;

        resp = console::pergunta("\n\n\n\tDeseja Continuar?\n\t(S)im         (N)ao");
    }

    // A write that failed on the way, or the close itself, gives status 255.
    return console::fecha_relatorio(fptr);
}
