#include "processo.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

namespace teste {

namespace {

using relogio = std::chrono::steady_clock;

int resta_ms(relogio::time_point limite) {
    const auto resta =
        std::chrono::duration_cast<std::chrono::milliseconds>(limite - relogio::now());
    return resta.count() < 0 ? 0 : static_cast<int>(resta.count());
}

[[noreturn]] void executa(const std::vector<std::string>& comando, const std::string& diretorio,
                          const Opcoes& opcoes) {
    if (chdir(diretorio.c_str()) != 0) {
        _exit(126);
    }
    for (const auto& definicao : opcoes.ambiente) {
        putenv(const_cast<char*>(definicao.c_str()));
    }
    for (int sinal : opcoes.ignorados) {
        std::signal(sinal, SIG_IGN);
    }
    std::signal(SIGPIPE, SIG_DFL); // as a shell starts a program
    const rlimit sem_core{0, 0};
    setrlimit(RLIMIT_CORE, &sem_core);
    if (opcoes.limite_arquivo >= 0) {
        const auto limite = static_cast<rlim_t>(opcoes.limite_arquivo);
        const rlimit arquivo{limite, limite};
        setrlimit(RLIMIT_FSIZE, &arquivo);
    }
    std::vector<char*> argv;
    for (const auto& parte : comando) {
        argv.push_back(const_cast<char*>(parte.c_str()));
    }
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

bool sob_valgrind() {
    return std::getenv("FILAS_VALGRIND") != nullptr;
}

// The longest a program's run through pipes may take; under valgrind,
// FILAS_FATOR_VALGRIND times as long, as the tests' own limits are there
// (tests/CMakeLists.txt).
std::chrono::seconds limite_da_execucao() {
    constexpr std::chrono::seconds limite{60};
    return sob_valgrind() ? limite * FILAS_FATOR_VALGRIND : limite;
}

// The command, under valgrind when FILAS_VALGRIND is set.
std::vector<std::string> linha_de_comando(const std::vector<std::string>& comando) {
    if (sob_valgrind()) {
        std::vector<std::string> linha = {"valgrind", "-q", "--error-exitcode=99",
                                          "--track-origins=yes"};
        linha.insert(linha.end(), comando.begin(), comando.end());
        return linha;
    }
    return comando;
}

// The peak resident memory of the running program since its exec, in KiB
// (0 when it has ended).
long pico_de(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string linha;
    while (std::getline(status, linha)) {
        if (linha.starts_with("VmHWM:")) {
            return std::atol(linha.c_str() + 6);
        }
    }
    return 0;
}

void decodifica(int estado, int& status, int& sinal) {
    if (WIFEXITED(estado)) {
        status = WEXITSTATUS(estado);
        sinal = 0;
    } else if (WIFSIGNALED(estado)) {
        status = -1;
        sinal = WTERMSIG(estado);
    }
}

} // namespace

DiretorioTemporario::DiretorioTemporario() {
    std::string modelo = (std::filesystem::temp_directory_path() / "filas-XXXXXX").string();
    if (mkdtemp(modelo.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    caminho_ = modelo;
}

DiretorioTemporario::~DiretorioTemporario() {
    std::error_code erro;
    std::filesystem::remove_all(caminho_, erro);
}

std::string DiretorioTemporario::le(const std::string& nome) const {
    std::ifstream arquivo(this->arquivo(nome), std::ios::binary);
    std::ostringstream conteudo;
    conteudo << arquivo.rdbuf();
    return conteudo.str();
}

Execucao roda_com_pipes(const std::string& programa, const std::string& entrada,
                        const std::string& diretorio, const Opcoes& opcoes) {
    return roda_com_pipes(std::vector<std::string>{programa}, entrada, diretorio, opcoes);
}

Execucao roda_com_pipes(const std::vector<std::string>& comando, const std::string& entrada,
                        const std::string& diretorio, const Opcoes& opcoes) {
    int in[2], out[2], err[2], exec[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0 || pipe2(exec, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(exec[0]);
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(opcoes.erro_na_tela ? out[1] : err[1], STDERR_FILENO);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
            close(fd);
        }
        if (opcoes.sem_saida) {
            close(STDOUT_FILENO);
        } else if (!opcoes.saida.empty()) {
            const int fd = open(opcoes.saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, STDOUT_FILENO);
            close(fd);
        }
        executa(linha_de_comando(comando), diretorio, opcoes);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // The exec closes the other end: from then on the memory is the program's.
    close(exec[1]);
    char nada;
    while (read(exec[0], &nada, 1) < 0 && errno == EINTR) {
    }
    close(exec[0]);
    std::signal(SIGPIPE, SIG_IGN);
    fcntl(in[1], F_SETFL, O_NONBLOCK);

    Execucao resultado;
    size_t enviado = 0;
    int escrita = in[1];
    if (entrada.empty()) {
        close(escrita);
        escrita = -1;
    }
    bool saida_aberta = true, erro_aberto = true;
    if (opcoes.le_ate == 0) {
        close(out[0]);
        out[0] = -1;
        saida_aberta = false;
    }
    const auto limite = relogio::now() + limite_da_execucao();
    while ((saida_aberta || erro_aberto) && resta_ms(limite) > 0) {
        pollfd pf[3] = {{saida_aberta ? out[0] : -1, POLLIN, 0},
                        {erro_aberto ? err[0] : -1, POLLIN, 0},
                        {escrita, POLLOUT, 0}};
        const int n = poll(pf, 3, resta_ms(limite));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        resultado.pico_kib = std::max(resultado.pico_kib, pico_de(pid));
        char bloco[65536];
        for (int i = 0; i < 2; ++i) {
            if (pf[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t lido = read(pf[i].fd, bloco, sizeof bloco);
                if (lido > 0) {
                    (i == 0 ? resultado.tela : resultado.erro)
                        .append(bloco, static_cast<size_t>(lido));
                    if (i == 0 && opcoes.le_ate > 0 &&
                        resultado.tela.size() >= static_cast<size_t>(opcoes.le_ate)) {
                        resultado.tela.resize(static_cast<size_t>(opcoes.le_ate));
                        close(out[0]); // the reader has seen enough, as head does
                        out[0] = -1;
                        saida_aberta = false;
                    }
                } else if (lido == 0 || errno != EINTR) {
                    (i == 0 ? saida_aberta : erro_aberto) = false;
                }
            }
        }
        if (escrita >= 0 && (pf[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t escrito =
                write(escrita, entrada.data() + enviado, entrada.size() - enviado);
            if (escrito > 0) {
                enviado += static_cast<size_t>(escrito);
            }
            if (escrito < 0 && errno != EAGAIN && errno != EINTR) {
                enviado = entrada.size(); // the program closed its input
            }
            if (enviado == entrada.size()) {
                close(escrita);
                escrita = -1;
            }
        }
    }
    if (escrita >= 0) {
        close(escrita);
    }
    if (out[0] >= 0) {
        close(out[0]);
    }
    close(err[0]);
    if (saida_aberta || erro_aberto) {
        kill(pid, SIGKILL);
    }
    int estado = 0;
    waitpid(pid, &estado, 0);
    decodifica(estado, resultado.status, resultado.sinal);
    return resultado;
}

SessaoPty::SessaoPty(const std::string& programa, const std::string& diretorio,
                     const Opcoes& opcoes)
    : SessaoPty(std::vector<std::string>{programa}, diretorio, opcoes) {}

SessaoPty::SessaoPty(const std::vector<std::string>& comando, const std::string& diretorio,
                     const Opcoes& opcoes) {
    winsize tamanho{};
    tamanho.ws_row = 25;
    tamanho.ws_col = 80;
    // The terminal's mode is taken before the program starts: once it runs,
    // it may already have switched the terminal to its key mode.
    int escravo = -1;
    if (openpty(&mestre_, &escravo, nullptr, nullptr, &tamanho) != 0) {
        throw std::runtime_error("openpty failed");
    }
    tcgetattr(escravo, &modo_inicial_);
    pid_ = fork();
    if (pid_ < 0) {
        close(escravo);
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
        close(mestre_);
        if (login_tty(escravo) != 0) {
            _exit(126);
        }
        executa(comando, diretorio, opcoes);
    }
    close(escravo);
}

SessaoPty::~SessaoPty() {
    if (!fim_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (mestre_ >= 0) {
        close(mestre_);
    }
}

SessaoPty::Leitura SessaoPty::le(int ms) {
    pollfd pf{mestre_, POLLIN, 0};
    if (poll(&pf, 1, ms) <= 0) {
        return Leitura::nada;
    }
    char bloco[65536];
    const ssize_t lido = read(mestre_, bloco, sizeof bloco);
    if (lido <= 0) {
        return Leitura::fechada; // the slave side has closed: the program ended
    }
    tela_.append(bloco, static_cast<size_t>(lido));
    return Leitura::lida;
}

bool SessaoPty::le_mais(int ms) {
    return le(ms) == Leitura::lida;
}

bool SessaoPty::espera(const std::string& texto, int ms) {
    const auto limite = relogio::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const size_t achado = tela_.find(texto, marca_);
        if (achado != std::string::npos) {
            marca_ = achado + texto.size();
            return true;
        }
        if (resta_ms(limite) == 0 || !le_mais(resta_ms(limite))) {
            return false;
        }
    }
}

bool SessaoPty::segue(int ms) {
    const auto limite = relogio::now() + std::chrono::milliseconds(ms);
    for (int resta = resta_ms(limite); resta > 0; resta = resta_ms(limite)) {
        if (le(resta) == Leitura::fechada) {
            return false;
        }
    }
    return true;
}

bool SessaoPty::espera_tecla(int ms) {
    return espera_modo(0, ICANON, ms);
}

bool SessaoPty::espera_modo(tcflag_t sem_entrada, tcflag_t sem_local, int ms) {
    const auto limite = relogio::now() + std::chrono::milliseconds(ms);
    while (resta_ms(limite) > 0) {
        const termios atual = modo();
        if ((atual.c_iflag & sem_entrada) == 0 && (atual.c_lflag & sem_local) == 0) {
            return true;
        }
        le_mais(5);
    }
    return false;
}

void SessaoPty::envia(const std::string& texto) {
    size_t enviado = 0;
    while (enviado < texto.size()) {
        const ssize_t n = write(mestre_, texto.data() + enviado, texto.size() - enviado);
        if (n < 0 && errno != EINTR) {
            return;
        }
        if (n > 0) {
            enviado += static_cast<size_t>(n);
        }
    }
}

void SessaoPty::sinal(int numero) {
    kill(pid_, numero);
}

int SessaoPty::termina(int ms) {
    const auto limite = relogio::now() + std::chrono::milliseconds(ms);
    int estado = 0;
    for (;;) {
        while (le_mais(20)) {
        }
        const pid_t r = waitpid(pid_, &estado, WNOHANG);
        if (r == pid_) {
            break;
        }
        if (resta_ms(limite) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &estado, 0);
            break;
        }
    }
    while (le_mais(0)) {
    }
    fim_ = true;
    int status = -1;
    decodifica(estado, status, sinal_final_);
    return status;
}

termios SessaoPty::modo() const {
    termios atual{};
    tcgetattr(mestre_, &atual);
    return atual;
}

void SessaoPty::muda_modo(const termios& modo) {
    tcsetattr(mestre_, TCSANOW, &modo);
}

long SessaoPty::chamada() const {
    std::ifstream arquivo("/proc/" + std::to_string(pid_) + "/syscall");
    std::string primeiro;
    if (!(arquivo >> primeiro) || primeiro == "running") {
        return -1;
    }
    return std::atol(primeiro.c_str());
}

bool SessaoPty::espera_chamada(std::initializer_list<long> chamadas, int ms) const {
    const auto limite = relogio::now() + std::chrono::milliseconds(ms);
    while (resta_ms(limite) > 0) {
        if (std::find(chamadas.begin(), chamadas.end(), chamada()) != chamadas.end()) {
            return true;
        }
        usleep(200);
    }
    return false;
}

bool SessaoPty::espera_parada(int ms) const {
    const auto limite = relogio::now() + std::chrono::milliseconds(ms);
    while (resta_ms(limite) > 0) {
        std::ifstream arquivo("/proc/" + std::to_string(pid_) + "/stat");
        std::string linha;
        std::getline(arquivo, linha);
        const size_t fim_do_nome = linha.rfind(')');
        if (fim_do_nome != std::string::npos && fim_do_nome + 2 < linha.size() &&
            linha[fim_do_nome + 2] == 'T') {
            return true;
        }
        usleep(200);
    }
    return false;
}

bool mesmo_modo(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

size_t conta(const std::string& texto, const std::string& parte) {
    size_t n = 0;
    for (size_t i = texto.find(parte); i != std::string::npos; i = texto.find(parte, i + 1)) {
        ++n;
    }
    return n;
}

bool conversa(SessaoPty& pty, const std::vector<Passo>& passos) {
    for (const auto& passo : passos) {
        if (!pty.espera(passo.espera) || (passo.tecla && !pty.espera_tecla())) {
            return false;
        }
        pty.envia(passo.envia);
    }
    return true;
}

} // namespace teste
