// The benchmark's runner: a run that could not start is a failure, never a
// run of 0 ms.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "processo.h"

namespace {

TEST(Mede, AFailedForkIsAFailure) {
    teste::DiretorioTemporario dir;
    chmod(dir.caminho().c_str(), 0777);
    // The runner is started from a copy of its own in the temporary folder:
    // the build tree may lie where the user nobody cannot pass (a clone in a
    // home folder of mode 700).
    teste::DiretorioTemporario programa;
    chmod(programa.caminho().c_str(), 0755);
    const std::string mede = programa.arquivo("mede");
    std::filesystem::copy_file(MEDE, mede);
    ASSERT_EQ(chmod(mede.c_str(), 0755), 0);
    int saida[2];
    ASSERT_EQ(pipe(saida), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(saida[1], STDOUT_FILENO);
        dup2(saida[1], STDERR_FILENO);
        close(saida[0]);
        close(saida[1]);
        // No new process for this user (root is not bound by the limit, so
        // the runner runs as nobody there).
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(120);
        }
        const rlimit nenhum{0, 0};
        setrlimit(RLIMIT_NPROC, &nenhum);
        execl(mede.c_str(), mede.c_str(), "1", dir.caminho().c_str(), "/dev/null", "/dev/null",
              "true", static_cast<char*>(nullptr));
        const std::string erro = std::string("exec ") + mede + ": " + std::strerror(errno) + "\n";
        (void)!write(STDOUT_FILENO, erro.data(), erro.size());
        _exit(127);
    }
    close(saida[1]);
    std::string texto;
    char bloco[512];
    ssize_t lido;
    while ((lido = read(saida[0], bloco, sizeof bloco)) > 0) {
        texto.append(bloco, static_cast<size_t>(lido));
    }
    close(saida[0]);
    int estado = 0;
    waitpid(pid, &estado, 0);
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 1) << texto;
    EXPECT_TRUE(texto.starts_with("mede: fork falhou: ")) << texto;
}

} // namespace
