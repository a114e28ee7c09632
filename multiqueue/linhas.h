// The lines that multiqueue prints for a run: the report's echo of each
// entry and the results, as the dialogue writes them.
#pragma once

#include <vector>

#include "impresso/linha.h"

namespace multiqueue {

// The report's echo of each entry, written after its prompt.
impresso::Linha eco_lambda(float lambda);
impresso::Linha eco_mi(float mi);
impresso::Linha eco_c(short c);

// The results' lines in the order printed, each first on the screen, then in
// the report, after the results' header: the six results (a value
// without a finite number, and the last three without a steady state, as the
// word "infinito") and, without a steady state, the line that says so.
std::vector<impresso::Linha> linhas_do_resultado(double rho, float po, float bigc, float lq,
                                                 double wq, double piq, bool estavel);

} // namespace multiqueue
