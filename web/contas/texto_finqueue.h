// finqueue's steps for the page's "As contas desta simulação", from
// finqueue's own model (finqueue::acha_passos): the JSON text of
// web/contas/contas_json.h for one run's entries as the program stored them.
#pragma once

#include <string>

namespace contas {

// For lambda, mi > 0 with a finite float lambda / mi and k from 1 to 32767,
// the entries that the program accepts:
//   valores  lambda, mi, k (as the report echoes them), u, p0, pk, rho,
//            lambda_a, l, lq, w, wq (as the screen prints them, pk not
//            printed), and the textbook's intermediate steps: uk and uk1
//            (u^K and u^(K+1), doubles), l_n and l_d (l's numerator and
//            denominator, floats), iguais (1 where the rates are equal as
//            floats: the u = 1 formulas) and k1 (K + 1)
//   passos   u, p0, pk, rho, lambda_a, l, lq, w, wq
std::string texto_finqueue(float lambda, float mi, short k);

} // namespace contas
