// A run of tracequeue's own loop (corrida) called directly, drawing from the
// program's stream as it stands: the totals it hands on, and what it wrote
// into its report (the console's, created in a temporary file for the call)
// and on the screen (standard output, held in a file for the call).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "console/console.h"
#include "tracequeue/corrida.h"

struct CorridaDireta {
    double twt = 0, tidt = 0;
    short tamanho = 0;
    float tempo_atendimento = 0, tempo_resposta = 0;
    std::string relatorio, tela;
};

inline std::string conteudo_de(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string texto;
    for (int ch; (ch = std::fgetc(f)) != EOF;) {
        texto.push_back(static_cast<char>(ch));
    }
    return texto;
}

inline CorridaDireta corrida_direta(short numero_clientes, double parametro_exp_chegada,
                                    double parametro_exp_duracao) {
    const char* pasta = std::getenv("TMPDIR");
    std::string nome = std::string(pasta != nullptr && *pasta != '\0' ? pasta : "/tmp") +
                       "/tracequeue_direta.XXXXXX";
    const int descritor = mkstemp(nome.data());
    std::FILE* tela = std::tmpfile();
    if (descritor < 0 || tela == nullptr) {
        throw std::runtime_error("no temporary file for the run's report and screen");
    }
    close(descritor);
    std::FILE* relatorio = console::cria_relatorio(nome.c_str());
    if (relatorio == nullptr) {
        unlink(nome.c_str());
        throw std::runtime_error("the run's report could not be created");
    }
    std::fflush(stdout);
    const int stdout_original = dup(STDOUT_FILENO);
    dup2(fileno(tela), STDOUT_FILENO);
    CorridaDireta r;
    Somas somas;
    corrida(numero_clientes, parametro_exp_chegada, parametro_exp_duracao, r.twt, r.tidt, r.tamanho,
            r.tempo_atendimento, r.tempo_resposta, somas);
    std::fflush(stdout);
    dup2(stdout_original, STDOUT_FILENO);
    close(stdout_original);
    console::fecha_relatorio(relatorio);
    // Read back as the report was written, in text mode: on Windows its line
    // ends are CR LF on disk and a line feed each in the text. It is removed
    // once closed, which Windows requires.
    std::FILE* escrito = std::fopen(nome.c_str(), "r");
    if (escrito == nullptr) {
        unlink(nome.c_str());
        throw std::runtime_error("the run's report could not be read");
    }
    r.relatorio = conteudo_de(escrito);
    r.tela = conteudo_de(tela);
    std::fclose(escrito);
    unlink(nome.c_str());
    std::fclose(tela);
    return r;
}
