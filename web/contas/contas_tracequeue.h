// The steps of one run of tracequeue, for "As contas desta simulação": how
// the five results come from the run's totals and the totals from its
// trace, and beside them the means of the M/M/1 model at the same rates.
#pragma once

#include <string>

namespace contas {

// The run named by entradas (the number of arrivals, the two rates and the
// generator's state at the run's start, s1 and s2: n = 5) as JSON text.
// Every value is the program's own: its totals are those of the run
// replayed without its trace (registra_corrida), its results those that
// resultado prints (medias).
std::string tracequeue(const double* entradas, int n);

} // namespace contas
