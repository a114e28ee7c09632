/*
 * Turns a run's entries and measures into lines of text, leaving it to the caller to write them.
 * Entry echoes format their own number, while results pass through one helper that takes a flag
 * for whether the value is finite. No state is kept between calls.
 */
#include "multiqueue/linhas.h"

#include "multiqueue/resultado.h"

namespace multiqueue {

namespace {

impresso::Linha real(const char* antes, const char* rotulo, float valor) {
    return {antes, rotulo, impresso::formata("%f", static_cast<double>(valor)), ""};
}

// A result: its value, or the word "infinito" for one without a finite number.
impresso::Linha resultado(const char* antes, const char* rotulo, double valor, bool finito) {
    return {antes, rotulo, texto_do_resultado(valor, finito), ""};
}

} // namespace

impresso::Linha eco_lambda(float lambda) {
    return real("\n\n\t", "Taxa de Chegada Media: ", lambda);
}

impresso::Linha eco_mi(float mi) {
    return real("\n\t", "Taxa de Servico: ", mi);
}

impresso::Linha eco_c(short c) {
    return {"\n\t", "Numero de Servidores: ", impresso::formata("%d", c), ""};
}

std::vector<impresso::Linha> linhas_do_resultado(double rho, float po, float bigc, float lq,
                                                 double wq, double piq, bool estavel) {
    // rho, po and bigc pass true because they keep a finite value even when lambda >= c mi; the
    // other three have none there, so estavel decides their text.
    std::vector<impresso::Linha> linhas{
        resultado("\n\n\t", "(1) Taxa de Servico: ", rho, true),
        resultado("\n\t", "(2) Probabilidade do Servidor Ocupado: ", po, true),
        resultado("\n\t", "(3) Probabilidade de Cliente Novo Esperar: ", bigc, true),
        resultado("\n\t", "(4) Numero Esperado de Clientes na Fila: ", lq, estavel),
        resultado("\n\t", "(5) Tempo Estimado de Espera para Cliente na Fila: ", wq, estavel),
        resultado("\n\t", "(6) Tempo dos 10% Superiores: ", piq, estavel),
    };
    // With lambda 3, mi 1 and c 2, rho is 1.5, estavel arrives false and this seventh line
    // follows.
    if (!estavel) {
        linhas.push_back(
            {"\n\n\t", "Sistema instavel (rho >= 1): ", "a fila cresce sem limite", ""});
    }
    return linhas;
}

} // namespace multiqueue
