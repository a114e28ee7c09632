// The command line: --help, --version, and any other argument refused.
#include "console/console.h"
#include "console/fluxos.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace console {

void argumentos(int argc, char** argv, const char* programa, const char* relatorio,
                const char* descricao) {
    fluxos::nomeia(programa);
    if (argc <= 1) {
        return;
    }
    const std::string argumento = argv[1];
    if (argc == 2 && argumento == "--version") {
        std::printf("%s (filas) %s\n", programa, FILAS_VERSAO);
        fluxos::confere_tela();
        std::exit(0);
    }
    if (argc == 2 && argumento == "--help") {
        std::printf("uso: %s [--help | --version]\n\n%s\n\n", programa, descricao);
        std::printf("As entradas e os resultados de cada simulacao vao para o relatorio\n"
                    "%s, no diretorio atual; cada inicio do programa o esvazia.\n"
                    "O programa nao recebe argumentos: as entradas sao digitadas, ou lidas\n"
                    "da entrada padrao, uma por linha.\n\n"
                    "  --help     mostra esta ajuda e termina\n"
                    "  --version  mostra a versao e termina\n\n",
                    relatorio);
#ifdef _WIN32
        std::printf("Mais informacoes: LEIA-ME.txt, junto com o programa.\n");
#else
        std::printf("Manual: man %s\n", programa);
#endif
        fluxos::confere_tela();
        std::exit(0);
    }
    // The argument named is the first that is neither option, else the second.
    const auto opcao = [](const char* texto) {
        return std::strcmp(texto, "--help") == 0 || std::strcmp(texto, "--version") == 0;
    };
    int recusado = 1;
    while (recusado < argc && opcao(argv[recusado])) {
        ++recusado;
    }
    if (recusado == argc) {
        recusado = 2;
    }
    fluxos::aviso(std::string("argumento nao aceito: \"") + argv[recusado] +
                  "\"\nuso: " + programa + " [--help | --version]");
    std::exit(2);
}

} // namespace console
