// The customer-by-customer run of the M/M/1 simulation.
#pragma once

#include <cstdio>

#include "exato/estendido.h"

// What the next customer meets, found at the end of a customer's step.
enum Caso { caso_igual, caso_espera, caso_ocioso };

// The comparison of one step, for every customer but the last: the service
// time against the time from the start of the service to the next arrival.
// Updates the carried wait wt (whole part only, kept in a double so that no
// wait wraps), the idle time idt and the totals twt, tidt and tamanho.
Caso compara(double tempo_chegada, double tempo_execucao, double& wt, double& idt, double& twt,
             double& tidt, short& tamanho);

// The time as printf's "%.3lf" writes it (the exact value of the double
// rounded to the nearest thousandth, a tie to the even one) at texto, which
// has room for 400 characters (the largest double takes 313); returns the
// end of the text. Infinity gives "inf".
char* formata_tempo(char* texto, double tempo);

// The four real totals of a run in the extended format, each rounded at every
// step as its variable is (twt and tidt as doubles, the two others as
// floats), but past its type's range with the exponent of the format: where a
// variable overflows, its mean is worked out from these.
struct Somas {
    exato::Estendido twt, tidt, tempo_atendimento, tempo_resposta;
};

// Simulates and traces numero_clientes customers on the screen and in the
// report, drawing from ranexp, and hands on the five totals, and the four
// real ones in somas too.
void corrida(short numero_clientes, double parametro_exp_chegada, double parametro_exp_duracao,
             std::FILE* out, double& twt, double& tidt, short& tamanho, float& tempo_atendimento,
             float& tempo_resposta, Somas& somas);
