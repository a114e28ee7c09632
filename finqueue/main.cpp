// finqueue: the M/M/1/K calculator. Each run asks for the two rates and the
// capacity, shows the measures and appends entries and results to fila1.out.
#include <cstdio>

#include "console/console.h"
#include "console/painel.h"
#include "finqueue/linhas.h"
#include "finqueue/medidas.h"

namespace {

std::FILE* fptr = nullptr;

void resultado(float u, float p0, float rho, float lambda_a, float l, float lq, double w, double wq,
               long long simul) {
    console::clrscr();
    std::printf("\n\n\tResultados da Simulacao %lld", simul);
    std::fprintf(fptr, "\n\n\n\tResultados da Simulacao %lld", simul);
    // Each result line goes first to the screen, then to the report.
    for (const impresso::Linha& linha :
         finqueue::linhas_do_resultado(u, p0, rho, lambda_a, l, lq, w, wq)) {
        console::tela_e_relatorio(linha.texto());
    }
}

} // namespace

int main(int argc, char** argv) {
    console::argumentos(
        argc, argv, "finqueue", "fila1.out",
        "Calcula as medidas da fila M/M/1/K (um servidor, capacidade K do sistema)\n"
        "a partir da taxa de chegada, da taxa de servico e da capacidade.");

    long long simul = 1;
    char resp = 's';
    // An entry with no value yet counts as not positive. A number too large
    // for its entry is asked again too.
    float lambda = 0;
    float mi = 0;
    short k = 0;

    fptr = console::cria_relatorio("fila1.out");
    if (fptr == nullptr) {
        return 1;
    }
    console::_setcursortype(0);

    while (resp == 's' || resp == 'S') {
        console::clrscr();
        std::printf("\t\t\n\nSimulacao %lld", simul);
        std::fprintf(fptr, "\t\t\n\nSimulacao %lld", simul);

        console::pede_numero("\n\nTaxa de Chegada Media no Sistema de Fila: ", lambda,
                             console::positivo);
        std::fputs(finqueue::eco_lambda(lambda).texto().c_str(), fptr);

        // A service rate that makes lambda / mi overflow is asked again too.
        console::pede_numero("\nTaxa Media de Servico por Servidor: ", mi, [&](float valor) {
            return valor > 0 && finqueue::razao_finita(lambda, valor);
        });
        std::fputs(finqueue::eco_mi(mi).texto().c_str(), fptr);

        console::pede_numero("\nCapacidade Maxima do Sistema: ", k, console::positivo);
        std::fputs(finqueue::eco_k(k).texto().c_str(), fptr);
        const double entradas[] = {lambda, mi, static_cast<double>(k)};
        console::entradas_da_corrida(entradas, 3);

        // The times may lie beyond the float range, so they are doubles.
        float u = 0, p0 = 0, pk = 0, rho = 0, lambda_a = 0, l = 0, lq = 0;
        double w = 0, wq = 0;
        finqueue::acha_medidas(lambda, mi, k, u, p0, pk, rho, lambda_a, l, lq, w, wq);
        resultado(u, p0, rho, lambda_a, l, lq, w, wq, simul);
        ++simul;

        resp = console::pergunta("\n\n\n\tDeseja Continuar?\n\t(S)im         (N)ao");
    }

    // A write that failed on the way, or the close itself, gives status 255.
    return console::fecha_relatorio(fptr);
}
