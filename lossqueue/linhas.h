// The lines that lossqueue prints for a run: the report's echo of each entry
// and the result lines, as the dialogue writes them.
#pragma once

#include <vector>

#include "impresso/linha.h"

namespace lossqueue {

// The report's echo of each entry, written after its prompt.
impresso::Linha eco_lambda(double lambda);
impresso::Linha eco_mi(double mi);
impresso::Linha eco_c(short c);

// The result lines in the order printed, after the results' header, each
// first on the screen, then in the report. u and w are held wider than a
// double (the traffic of two double rates and the mean time 1 / mi can pass
// the double range) and print with every digit of the value held, as "%Lf"
// writes it, on every platform.
std::vector<impresso::Linha> linhas_do_resultado(long double u, double p0, double bigb,
                                                 double lambda_a, double l, long double w,
                                                 double rho);

} // namespace lossqueue
