// tracequeue's run in the table of runs: the run replayed from the
// generator's state at its start (registra_corrida: the same steps, without
// the trace), its results by tracequeue's own printing.
#include <cstdint>

#include "tracequeue/corrida.h"
#include "tracequeue/linhas.h"
#include "web/lado/resultados.h"

namespace lado {

std::string resultados_tracequeue(const double* entradas, int n) {
    if (n != 5) {
        return "";
    }
    const auto numero_clientes = static_cast<short>(entradas[0]);
    const double chegada = entradas[1];
    const double duracao = entradas[2];
    EstadoGerador estado{static_cast<std::uint32_t>(entradas[3]),
                         static_cast<std::uint32_t>(entradas[4])};
    const CorridaRegistrada corrida = registra_corrida(numero_clientes, chegada, duracao, estado);
    return json({tracequeue::eco_chegadas(numero_clientes), tracequeue::eco_chegada(chegada),
                 tracequeue::eco_duracao(duracao)},
                tracequeue::linhas_do_resultado(numero_clientes, corrida.twt, corrida.tidt,
                                                corrida.tamanho, corrida.tempo_atendimento,
                                                corrida.tempo_resposta, corrida.somas));
}

} // namespace lado

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

extern "C" EMSCRIPTEN_KEEPALIVE int filas_tracequeue_resultados(const double* entradas, int n,
                                                                char* saida, int capacidade) {
    return lado::copia(lado::resultados_tracequeue(entradas, n), saida, capacidade);
}
#endif
