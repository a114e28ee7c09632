#include "tracequeue/resultado.h"

#include <array>
#include <cstdio>
#include <limits>
#include <string>

#include "exato/estendido.h"
#include "tracequeue/corrida.h"

namespace {

using real = exato::Estendido; // the same bits on every processor

std::string com_decimais(double valor, const char* formato) {
    char curto[512];
    const int tamanho = std::snprintf(curto, sizeof curto, formato, valor);
    if (tamanho >= 0 && static_cast<std::size_t>(tamanho) < sizeof curto) {
        return std::string(curto, static_cast<std::size_t>(tamanho));
    }
    std::string longo(static_cast<std::size_t>(tamanho) + 1, '\0');
    std::snprintf(longo.data(), longo.size(), formato, valor);
    longo.pop_back();
    return longo;
}

Media media(const char* rotulo, real total, real soma, real n) {
    Media m;
    m.do_formato = !exato::finito(total);
    m.total = m.do_formato ? soma : total;
    m.quociente = m.total / n;
    m.duplo = exato::absoluto(m.quociente) <= real{std::numeric_limits<double>::max()};
    m.texto = m.duplo ? com_decimais(static_cast<double>(m.quociente), "%.5lf")
                      : exato::decimal_fixo(m.quociente, 5);
    m.rotulo = rotulo;
    m.linha = m.rotulo + m.texto + "\n";
    return m;
}

} // namespace

std::array<Media, 5> medias(short numero_clientes, double twt, double tidt, short tamanho,
                            float tempo_atendimento, float tempo_resposta, const Somas& somas) {
    const float teste = tamanho;
    const real n = numero_clientes;
    Media fila;
    fila.total = teste;
    fila.quociente = real{teste} / n;
    fila.texto = com_decimais(static_cast<double>(fila.quociente), "%f");
    fila.rotulo = "Tamanho Esperado da Fila: ";
    fila.linha = fila.rotulo + fila.texto + "\n";
    return {media("Tempo de Espera Estimado: ", twt, somas.twt, n), fila,
            media("Tempo Ocioso Esperado: ", tidt, somas.tidt, n),
            media("Tempo de Atendimento Medio: ", tempo_atendimento, somas.tempo_atendimento, n),
            media("Tempo de Resposta Medio: ", tempo_resposta, somas.tempo_resposta, n)};
}
