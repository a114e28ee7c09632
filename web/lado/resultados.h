// The table of runs of the web page: each run's entries and results as its
// program printed them into its report, from the program's own values and
// its own printing (the lines of <program>/linhas.h), never from the screen.
// For a run's entries as the program passes them to
// console::entradas_da_corrida (finqueue: lambda, mi, k; multiqueue and
// lossqueue: lambda, mi, c; tracequeue: the number of arrivals, the two
// rates and the generator's words s1 and s2 at the run's start), a JSON text
//
//   {"entradas": [{"rotulo": "Taxa Media de Servico por Servidor: ", "valor": "1.000000"}, ...],
//    "resultados": [{"rotulo": "Utilizacao do Servidor: ", "valor": "0.999999"}, ...]}
//
// each line's label and value as the report has them (label + value is the
// line, without the line breaks and tabs around it). Empty for entries of
// another count. These are plain C++, built natively for the tests; the
// page's exports (filas_<program>_resultados) wrap them.
#pragma once

#include <string>
#include <vector>

#include "impresso/linha.h"

namespace lado {

std::string resultados_finqueue(const double* entradas, int n);
std::string resultados_multiqueue(const double* entradas, int n);
std::string resultados_lossqueue(const double* entradas, int n);
std::string resultados_tracequeue(const double* entradas, int n);

// The JSON text of a run's entries' and results' lines.
std::string json(const std::vector<impresso::Linha>& entradas,
                 const std::vector<impresso::Linha>& resultados);

// The text into saida, at most capacidade bytes (no terminating zero), as
// the study panel's exports do: returns its whole length, so that the page
// calls again with room enough when it was short.
int copia(const std::string& texto, char* saida, int capacidade);

} // namespace lado
