// The five results of a run as resultado shows them: each mean worked out
// from its total, and its line as printed.
#pragma once

#include <array>
#include <string>

#include "exato/estendido.h"
#include "tracequeue/corrida.h"

// One result. The total it divides is the variable as stored (a float
// widened exactly) while that is finite, and the run's sum in the extended
// format where the variable overflowed. The quotient is formed in the format
// and printed as the double nearest to it while it is one, with every digit
// beyond.
struct Media {
    exato::Estendido total;
    bool do_formato = false; // the total is the run's sum in the format
    exato::Estendido quociente;
    bool duplo = true;  // printed as a double
    std::string rotulo; // its label: "Tempo de Espera Estimado: "
    std::string texto;  // the value as printed: "0.33333"
    std::string linha;  // the whole line: the label, the value and a line end
};

// In resultado's order: the mean wait, the queue size, the idle time, the
// service time and the response time.
enum { media_espera, media_fila, media_ocioso, media_atendimento, media_resposta };

// The queue size goes through teste, a float that holds tamanho; every
// divisor is the number of arrivals.
std::array<Media, 5> medias(short numero_clientes, double twt, double tidt, short tamanho,
                            float tempo_atendimento, float tempo_resposta, const Somas& somas);
