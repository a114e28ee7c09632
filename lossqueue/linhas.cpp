#include "lossqueue/linhas.h"

#include "lossqueue/resultado.h"

namespace lossqueue {

namespace {

impresso::Linha real(const char* antes, const char* rotulo, double valor) {
    return {antes, rotulo, seis_decimais(valor), ""};
}

impresso::Linha real(const char* antes, const char* rotulo, long double valor) {
    return {antes, rotulo, seis_decimais(valor), ""};
}

} // namespace

impresso::Linha eco_lambda(double lambda) {
    return real("\n\n", "Taxa de Chegada Media no Sistema de Fila: ", lambda);
}

impresso::Linha eco_mi(double mi) {
    return real("\n", "Taxa Media de Servico por Servidor: ", mi);
}

impresso::Linha eco_c(short c) {
    return {"\n", "Numero de Servidores e Capacidade do Sistema: ", impresso::formata("%d", c), ""};
}

std::vector<impresso::Linha> linhas_do_resultado(long double u, double p0, double bigb,
                                                 double lambda_a, double l, long double w,
                                                 double rho) {
    return {
        real("\n\n", "Intensidade do Trafico: ", u),
        real("\n", "Utizacao do Servidor: ", rho),
        real("\n", "Probabilidade dos Servidores estarem Ociosos: ", p0),
        real("\n", "Probabilidade de Todos os Servidores estarem Ocupados: ", bigb),
        real("\n", "Taxa de Chegada dentro do Sistema: ", lambda_a),
        real("\n", "Numero Medio de Clientes no Sistema: ", l),
        real("\n", "Tempo Medio que o Cliente Espera no Sistema: ", w),
    };
}

} // namespace lossqueue
