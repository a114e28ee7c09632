#include "tracequeue/linhas.h"

#include <limits>

#include "exato/estendido.h"

namespace tracequeue {

namespace {

using real = exato::Estendido; // the same bits on every processor

impresso::Linha media(const char* rotulo, real total, real soma, real n) {
    if (exato::finito(total)) {
        return {"", rotulo, impresso::formata("%.5lf", static_cast<double>(total / n)), "\n"};
    }
    const real valor = soma / n;
    if (exato::absoluto(valor) <= real{std::numeric_limits<double>::max()}) {
        return {"", rotulo, impresso::formata("%.5lf", static_cast<double>(valor)), "\n"};
    }
    return {"", rotulo, exato::decimal_fixo(valor, 5), "\n"};
}

} // namespace

impresso::Linha eco_chegadas(short numero_clientes) {
    return {"",
            "Numero Total de Chegadas para a Simulacao: ", impresso::formata("%d", numero_clientes),
            "\n"};
}

impresso::Linha eco_chegada(double parametro_exp_chegada) {
    return {"\n", "Parametro da Distribuicao Exponencial\nRelativa ao Tempo entre Chegadas: ",
            impresso::formata("%lf", parametro_exp_chegada), "\n"};
}

impresso::Linha eco_duracao(double parametro_exp_duracao) {
    return {"\n", "Parametro da Distribuicao Exponencial\nRelativa a Duracao do Servico: ",
            impresso::formata("%lf", parametro_exp_duracao), "\n\n\n"};
}

std::vector<impresso::Linha> linhas_do_resultado(short numero_clientes, double twt, double tidt,
                                                 short tamanho, float tempo_atendimento,
                                                 float tempo_resposta, const Somas& somas) {
    const float teste = tamanho;
    const real n = numero_clientes;
    return {
        media("Tempo de Espera Estimado: ", twt, somas.twt, n),
        {"", "Tamanho Esperado da Fila: ", impresso::formata("%f", static_cast<double>(teste / n)),
         "\n"},
        media("Tempo Ocioso Esperado: ", tidt, somas.tidt, n),
        media("Tempo de Atendimento Medio: ", tempo_atendimento, somas.tempo_atendimento, n),
        media("Tempo de Resposta Medio: ", tempo_resposta, somas.tempo_resposta, n),
    };
}

} // namespace tracequeue
