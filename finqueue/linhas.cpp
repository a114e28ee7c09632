#include "finqueue/linhas.h"

namespace finqueue {

namespace {

impresso::Linha real(const char* antes, const char* rotulo, double valor) {
    return {antes, rotulo, impresso::formata("%f", valor), ""};
}

} // namespace

impresso::Linha eco_lambda(float lambda) {
    return real("\n\n", "Taxa de Chegada Media no Sistema de Fila: ", static_cast<double>(lambda));
}

impresso::Linha eco_mi(float mi) {
    return real("\n", "Taxa Media de Servico por Servidor: ", static_cast<double>(mi));
}

impresso::Linha eco_k(short k) {
    return {"\n", "Capacidade Maxima do Sistema: ", impresso::formata("%d", k), ""};
}

std::vector<impresso::Linha> linhas_do_resultado(float u, float p0, float rho, float lambda_a,
                                                 float l, float lq, double w, double wq) {
    return {
        real("\n\n",
             "Taxa de Chegada de Clientes dentro do Sistema: ", static_cast<double>(lambda_a)),
        real("\n", "Intensidade do Trafico: ", static_cast<double>(u)),
        real("\n", "Utilizacao do Servidor: ", static_cast<double>(rho)),
        real("\n", "Probabilidade do Servidor esta Ocicoso: ", static_cast<double>(p0)),
        real("\n", "Numero Esperado de Clientes no Sistema: ", static_cast<double>(l)),
        real("\n", "Numero Esperado de Clientes na Fila: ", static_cast<double>(lq)),
        real("\n", "Tempo Medio que o Cliente Espera no Sistema: ", w),
        real("\n", "Tempo Medio que o Cliente Espera na Fila: ", wq),
    };
}

} // namespace finqueue
