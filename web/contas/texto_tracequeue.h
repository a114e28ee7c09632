// tracequeue's steps for the page's "As contas desta simulação": how the
// run's five results come from its totals and the totals from its trace,
// and beside them the means of the M/M/1 model at the same rates, as the
// JSON text of web/contas/contas_json.h.
#pragma once

#include <string>

#include "tracequeue/gerador.h"

namespace contas {

// The run of these entries from the generator's state at its start (the
// entries the program accepts: 1 to 32767 arrivals, positive rates). Every
// value is the program's own: the totals those of the run replayed without
// its trace (registra_corrida), the results those that resultado prints
// (medias).
//   valores  n, lambda, mi (as the report echoes them), s1, s2; the totals
//            tempo_atendimento, tamanho, twt, tidt, tempo_resposta (and
//            <total>_formato, the run's sum in the extended format that the
//            mean comes from, where a total overflowed its type), the counts
//            casos_espera, casos_ocioso, casos_igual of the trace's third
//            lines; teste (tamanho as a float); the results espera, fila,
//            ocioso, atendimento, resposta (as printed, and the exact mean of
//            the trace's terms where it prints otherwise); estavel (1 where
//            rho < 1), rho, and there the model's l, lq, w, wq
//   passos   the totals, teste, the results, rho, then l, lq, w, wq or
//            instavel
//   listas   servicos (each service time, as the trace prints it), esperas
//            and wt (each wait that the next customer meets, and its whole
//            part that the run carries), ociosos (each idle time), the
//            customers of those (clientes_espera, clientes_ocioso), and
//            twt_cliente (the total of the waits after each customer)
std::string texto_tracequeue(short numero_clientes, double lambda, double mi, EstadoGerador estado);

} // namespace contas
