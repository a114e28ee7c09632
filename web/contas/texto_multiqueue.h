// multiqueue's steps for the page's "As contas desta simulação", from
// multiqueue's own model (multiqueue::acha_passos): the JSON text of
// web/contas/contas_json.h for one run's entries as the program stored them.
#pragma once

#include <string>

namespace contas {

// For lambda, mi > 0 finite floats and c from 1 to 32767, the entries that
// the program accepts:
//   valores  lambda, mi, c (as the report echoes them); c1 (c - 1);
//            estavel, formulas and fatorial_finito (1 or 0: a steady state,
//            the float rho below 1 so that the float formulas ran, c <= 34 so
//            that po and bigc came from find_op and find_bigc); rho, po,
//            bigc, lq, wq, piq (as the screen prints them, each beside its
//            formula's value where the program kept the exact one); rho_f,
//            po_f, bigc_f, lq_f, wq_f and piq_f (the formulas' floats, piq
//            before its clamp), a, soma (find_op's sum), x and xc (find_bigc's
//            lambda / mi as a double and its c-th power), y and ln_y (find_piq's
//            10 bigc as a double and its logarithm), piq_cortado (1 where the
//            clamp set piq to 0); erlang_b (Erlang B), rho_x and bigc_x (the
//            exact rho and bigc, long doubles) where the exact measures were
//            kept or c > 34
//   passos   rho, then with a steady state a, soma, po, bigc (c <= 34 and the
//            float rho below 1) or erlang_b, po, bigc, then lq, wq, piq
//   listas   potencias (a^i, i = 0..c), fatoriais (i!), somas (the sum after
//            the term of i), for c <= 34; recursao (B(0..c) of Erlang B's
//            recursion) where erlang_b is given
std::string texto_multiqueue(float lambda, float mi, short c);

} // namespace contas
