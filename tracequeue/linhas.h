// The lines that tracequeue prints for a run: the report's echo of each
// entry and the results, as the dialogue writes them.
#pragma once

#include <vector>

#include "impresso/linha.h"
#include "tracequeue/corrida.h"

namespace tracequeue {

// The report's echo of each entry, written after its prompt.
impresso::Linha eco_chegadas(short numero_clientes);
impresso::Linha eco_chegada(double parametro_exp_chegada);
impresso::Linha eco_duracao(double parametro_exp_duracao);

// The results' lines in the order printed, after their header, each first
// on the screen, then in the report, from the run's totals (corrida's). A
// mean comes from the total as stored while it is finite; from the run's sum
// in the extended format where the stored one overflowed, printed as a
// double while it is one and with every digit beyond.
std::vector<impresso::Linha> linhas_do_resultado(short numero_clientes, double twt, double tidt,
                                                 short tamanho, float tempo_atendimento,
                                                 float tempo_resposta, const Somas& somas);

} // namespace tracequeue
