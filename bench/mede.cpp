// Runs a command a number of times, each in a fresh directory, with its
// standard input and output redirected, and prints the mean CPU time (user
// plus system) of one run in milliseconds and the largest peak resident
// memory in KiB, as "cpu_ms peak_kib".
//
//   mede REPETICOES DIRETORIO ENTRADA SAIDA comando [argumentos...]
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "uso: mede REPETICOES DIRETORIO ENTRADA SAIDA comando [args...]\n");
        return 2;
    }
    const int repeticoes = std::atoi(argv[1]);
    const std::string base = argv[2];
    double cpu_ms = 0;
    long pico_kib = 0;
    for (int r = 0; r < repeticoes; ++r) {
        const std::string dir = base + "/rep-" + std::to_string(r);
        mkdir(dir.c_str(), 0755);
        const pid_t pid = fork();
        if (pid < 0) {
            std::fprintf(stderr, "mede: fork falhou: %s\n", std::strerror(errno));
            return 1;
        }
        if (pid == 0) {
            const int entrada = open(argv[3], O_RDONLY);
            const int saida = open(argv[4], O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (entrada < 0 || saida < 0 || chdir(dir.c_str()) != 0) {
                _exit(126);
            }
            dup2(entrada, STDIN_FILENO);
            dup2(saida, STDOUT_FILENO);
            execvp(argv[5], argv + 5);
            _exit(127);
        }
        int estado = 0;
        rusage uso{};
        if (wait4(pid, &estado, 0, &uso) != pid) {
            std::fprintf(stderr, "mede: wait4 falhou: %s\n", std::strerror(errno));
            return 1;
        }
        if (!WIFEXITED(estado) || WEXITSTATUS(estado) >= 126) {
            std::fprintf(stderr, "mede: %s falhou\n", argv[5]);
            return 1;
        }
        cpu_ms += (uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) * 1e3 +
                  (uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e3;
        pico_kib = std::max(pico_kib, uso.ru_maxrss);
    }
    std::printf("%.3f %ld\n", cpu_ms / repeticoes, pico_kib);
    return 0;
}
