// The lines that finqueue prints for a run: the report's echo of each entry
// and the result lines, as the dialogue writes them.
#pragma once

#include <vector>

#include "impresso/linha.h"

namespace finqueue {

// The report's echo of each entry, written after its prompt.
impresso::Linha eco_lambda(float lambda);
impresso::Linha eco_mi(float mi);
impresso::Linha eco_k(short k);

// The result lines in the order printed, after the results' header, each
// first on the screen, then in the report.
std::vector<impresso::Linha> linhas_do_resultado(float u, float p0, float rho, float lambda_a,
                                                 float l, float lq, double w, double wq);

} // namespace finqueue
