// lossqueue's steps for the page's "As contas desta simulação", from
// lossqueue's own model (lossqueue::acha_passos): the JSON text of
// web/contas/contas_json.h for one run's entries as the program stored them.
#pragma once

#include <string>

namespace contas {

// For lambda, mi > 0 finite doubles and c from 1 to 32767, the entries that
// the program accepts:
//   valores  lambda, mi, c (as the report echoes them); c1 (c - 1);
//            formulas (1 where c <= 170 and the formulas ran) and
//            bigb_abaixo_de_1 (1 where their B was below 1, so that the
//            formulas of lambda_a, l, w and rho ran); u, p0, bigb, lambda_a,
//            l, w, rho (as the screen prints them, each beside its formula's
//            value where the program kept the exact one); the formulas'
//            own values u_f, p0_f, bigb_f, lambda_a_f, l_f, w_f, rho_f, s
//            (the sum), uc and fc (u^c and c!, formed apart from the sum) and
//            n (u^c / c! as a float), where they ran; erlang_b (B by its
//            recursion), b_c1 (B(c - 1)) and livre (1 - B = c / (c + u B(c - 1))),
//            the exact measures' own
//   passos   u, s, p0, n, bigb, lambda_a, l, w, rho (the formulas), then
//            erlang_b (the exact B, which the program checks them against);
//            where the formulas did not run: u, erlang_b, p0, bigb, lambda_a,
//            l, w, rho
//   listas   potencias (u^i, i = 0..c), fatoriais (i!) and somas (the sum
//            after the term of i), where the formulas ran; recursao (B(0..c))
std::string texto_lossqueue(double lambda, double mi, short c);

} // namespace contas
