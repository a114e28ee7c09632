// The customer-by-customer run of the M/M/1 simulation.
#pragma once

#include <string>
#include <vector>

#include "exato/estendido.h"
#include "tracequeue/gerador.h"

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

// A time as the trace prints it: formata_tempo's text of the double that it
// is, and for a time past the double's range every digit, with three
// decimals.
std::string tempo_impresso(exato::Estendido tempo);

// The four real totals of a run in the extended format, each rounded at every
// step as its variable is (twt and tidt as doubles, the two others as
// floats), but past its type's range with the exponent of the format: where a
// variable overflows, its mean is worked out from these.
struct Somas {
    exato::Estendido twt, tidt, tempo_atendimento, tempo_resposta;
};

// Simulates and traces numero_clientes customers on the screen and in the
// report (console::cria_relatorio's), drawing from ranexp, and hands on the
// five totals, and the four real ones in somas too.
void corrida(short numero_clientes, double parametro_exp_chegada, double parametro_exp_duracao,
             double& twt, double& tidt, short& tamanho, float& tempo_atendimento,
             float& tempo_resposta, Somas& somas);

// One customer's step of a run as the run works it out, each time in the
// extended format exactly as the run stores it (a double, or for rates so
// small that a time may leave the double's range, its 53 bits with the
// exponent of the format).
struct PassoCliente {
    exato::Estendido sorteado;       // the drawn time to the next arrival
    exato::Estendido tempo_chegada;  // that less the wait carried to this customer
    exato::Estendido tempo_execucao; // the service time
    bool ultimo = false;             // the last customer: no comparison, the rest 0
    Caso caso = caso_igual;          // what the next customer meets
    exato::Estendido espera;         // the next one's wait as found (else 0)
    exato::Estendido wt;             // its whole part, carried to the next customer
    exato::Estendido idt;            // the server's idle time until then (else 0)
    exato::Estendido twt;            // the total of the carried waits after this step,
                                     // which the response total takes in
};

struct CorridaRegistrada {
    std::vector<PassoCliente> passos;
    double twt = 0, tidt = 0;
    short tamanho = 0;
    float tempo_atendimento = 0, tempo_resposta = 0;
    Somas somas;
};

// The run of corrida without its trace: the same steps, its draws from the
// state given, which they advance as they would the program's stream (that
// stream is left alone); each customer's step and the totals that corrida
// hands on.
CorridaRegistrada registra_corrida(short numero_clientes, double parametro_exp_chegada,
                                   double parametro_exp_duracao, EstadoGerador& estado);
