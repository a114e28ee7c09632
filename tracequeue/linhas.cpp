#include "tracequeue/linhas.h"

#include "tracequeue/resultado.h"

namespace tracequeue {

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
    std::vector<impresso::Linha> linhas;
    for (const Media& m :
         medias(numero_clientes, twt, tidt, tamanho, tempo_atendimento, tempo_resposta, somas)) {
        linhas.push_back({"", m.rotulo, m.texto, "\n"});
    }
    return linhas;
}

} // namespace tracequeue
