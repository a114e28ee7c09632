// A library preloaded into a program under test (LD_PRELOAD) that makes a
// system call fail as a rarer system would, chosen by the environment:
//   FILAS_FALHA_FECHA=nome  closing the file of that name (in any directory)
//                           fails with ENOSPC, as on a network file system
//                           that writes at the close; the file is closed.
//   FILAS_FALHA_TRAVA=1     every lock asked of fcntl fails with ENOLCK, as
//                           on a file system without locks.
// Only the C library's own functions are used here, so that the library
// needs no C++ runtime of its own.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

template <typename Funcao>
Funcao proxima(const char* nome) {
    return reinterpret_cast<Funcao>(dlsym(RTLD_NEXT, nome));
}

// Whether the descriptor is open on a file of that name.
bool e_o_arquivo(int fd, const char* nome) {
    char ligacao[64];
    std::snprintf(ligacao, sizeof ligacao, "/proc/self/fd/%d", fd);
    char caminho[4096];
    const ssize_t n = readlink(ligacao, caminho, sizeof caminho - 1);
    if (n <= 0) {
        return false;
    }
    caminho[n] = '\0';
    const char* barra = std::strrchr(caminho, '/');
    return std::strcmp(barra == nullptr ? caminho : barra + 1, nome) == 0;
}

} // namespace

extern "C" int fclose(FILE* arquivo) {
    static const auto fecha = proxima<int (*)(FILE*)>("fclose");
    const char* nome = std::getenv("FILAS_FALHA_FECHA");
    const bool falha = nome != nullptr && arquivo != nullptr && e_o_arquivo(fileno(arquivo), nome);
    const int resultado = fecha(arquivo);
    if (falha && resultado == 0) {
        errno = ENOSPC;
        return EOF;
    }
    return resultado;
}

extern "C" int fcntl(int fd, int comando, ...) {
    static const auto controla = proxima<int (*)(int, int, ...)>("fcntl");
    std::va_list argumentos;
    va_start(argumentos, comando);
    void* argumento = va_arg(argumentos, void*);
    va_end(argumentos);
    const bool trava = comando == F_SETLK || comando == F_SETLKW || comando == F_OFD_SETLK ||
                       comando == F_OFD_SETLKW;
    if (trava && std::getenv("FILAS_FALHA_TRAVA") != nullptr) {
        errno = ENOLCK;
        return -1;
    }
    return controla(fd, comando, argumento);
}
