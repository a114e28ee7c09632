// ECMA-48 control sequences written by this layer:
//   SGR  CSI n;m m   select graphic rendition: 30-37/90-97 foreground,
//                    40-47/100-107 background, 39/49 default colours, 0 reset
//   ED   CSI 2 J     erase the whole display (in the current background)
//   CUP  CSI H       cursor to the top-left corner (home)
//   DECTCEM CSI ? 25 l / h   hide / show the text cursor
#include "console.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace console {

namespace {

// SGR foreground code of each palette colour; the background code is 10 more.
// The palette's order (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 light grey, then their bright forms) differs from SGR's.
constexpr int sgr_da_cor[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};

constexpr char restaura_tela[] = "\x1b[0m\x1b[?25h";
constexpr char oculta_cursor[] = "\x1b[?25l";

// Buffer of the screen and report streams: nothing is flushed per line; both
// are flushed before every read.
constexpr size_t tamanho_buffer = 1 << 16;

// Standard output is fully buffered, also on a terminal, from the start.
[[maybe_unused]] const bool buffer_da_tela =
    std::setvbuf(stdout, nullptr, _IOFBF, tamanho_buffer) == 0;

// Milliseconds to wait for the rest of a key that sends several bytes.
constexpr int espera_sequencia_ms = 50;

// Significant digits that the number reader keeps. A double needs at most
// 767 to be rounded right; every later digit only tells whether the number
// lies above the kept ones, which one sticky digit records.
constexpr size_t maximo_digitos = 800;

// --- State of the terminal, read by the signal handlers -------------------

bool preparado = false;
bool saida_terminal = false; // control sequences go to the screen
bool tela_tty = false;       // the screen is a terminal (a fresh line at the end)
bool entrada_terminal = false;
termios modo_original{};
termios modo_tecla{};
volatile std::sig_atomic_t tela_alterada = 0; // a control sequence has been written
volatile std::sig_atomic_t quer_tecla = 0;    // a key wait is in progress
volatile std::sig_atomic_t modo_alterado = 0; // the terminal is in the key mode
int frente = -1;                              // -1: the console's own colour
int fundo = -1;
bool cursor_oculto = false;
int codigo_frente = 39; // the colours of the last clrscr
int codigo_fundo = 49;
bool houve_clrscr = false;
volatile std::sig_atomic_t tela_usada = 0; // the program has written its screen

// What to write to put the screen back after a stop: the colours of the last
// clrscr and the hidden cursor. Two buffers, so that a handler never reads
// one that is being rewritten.
char estado_tela[2][48];
volatile std::sig_atomic_t tamanho_estado[2] = {0, 0};
volatile std::sig_atomic_t estado_atual = 0;

// The report and the names used in the messages.
const char* nome_programa = "filas";
const char* nome_relatorio = "";
std::FILE* relatorio_aberto = nullptr;

void escreve_tudo(const char* texto, size_t tamanho) {
    while (tamanho > 0) {
        const ssize_t escrito = write(STDOUT_FILENO, texto, tamanho);
        if (escrito < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        texto += escrito;
        tamanho -= static_cast<size_t>(escrito);
    }
}

// Gives the terminal back its mode, colours and cursor. Async-signal-safe.
void devolve_terminal() {
    if (modo_alterado) {
        tcsetattr(STDIN_FILENO, TCSANOW, &modo_original);
        modo_alterado = 0;
    }
    if (tela_alterada) {
        escreve_tudo(restaura_tela, sizeof restaura_tela - 1);
    }
}

// Puts back what the program had before a stop, when it runs in the
// foreground again. Async-signal-safe.
void retoma_terminal() {
    const int fd = entrada_terminal ? STDIN_FILENO : STDOUT_FILENO;
    if (!entrada_terminal && !tela_tty) {
        return;
    }
    if (tcgetpgrp(fd) != getpgrp()) {
        return; // in the background: the terminal is not ours now
    }
    if (entrada_terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, quer_tecla ? &modo_tecla : &modo_original);
        modo_alterado = quer_tecla;
    }
    if (tela_alterada) {
        const int i = estado_atual;
        escreve_tudo(estado_tela[i], static_cast<size_t>(tamanho_estado[i]));
    }
}

// The end of the program on a terminal: restored, then a fresh line, so the
// shell's prompt starts at the left margin. Async-signal-safe.
void termina_terminal() {
    devolve_terminal();
    if (tela_tty && tela_usada) {
        escreve_tudo("\n", 1);
    }
}

void restaura_no_fim() {
    // The screen text still buffered goes out before the terminal is restored.
    std::fflush(stdout);
    termina_terminal();
}

extern "C" void trata_fim(int sinal) {
    termina_terminal();
    std::signal(sinal, SIG_DFL);
    std::raise(sinal);
}

struct sigaction acao_parada {};

extern "C" void trata_parada(int sinal) {
    const int erro = errno;
    devolve_terminal();
    struct sigaction padrao {};
    padrao.sa_handler = SIG_DFL;
    sigemptyset(&padrao.sa_mask);
    sigaction(sinal, &padrao, nullptr);
    sigset_t mascara;
    sigemptyset(&mascara);
    sigaddset(&mascara, sinal);
    sigprocmask(SIG_UNBLOCK, &mascara, nullptr);
    std::raise(sinal); // the program stops here until SIGCONT
    sigprocmask(SIG_BLOCK, &mascara, nullptr);
    sigaction(sinal, &acao_parada, nullptr);
    // Also when the stop did not happen (a process group without a shell to
    // continue it), the terminal gets back what the program had.
    retoma_terminal();
    errno = erro;
}

extern "C" void trata_continuacao(int) {
    const int erro = errno;
    retoma_terminal();
    errno = erro;
}

// Rewrites what a continuation puts back on the screen.
void atualiza_estado() {
    const int livre = 1 - estado_atual;
    int tamanho = 0;
    if (houve_clrscr) {
        tamanho = std::snprintf(estado_tela[livre], sizeof estado_tela[livre], "\x1b[%d;%dm",
                                codigo_frente, codigo_fundo);
    }
    if (cursor_oculto) {
        std::memcpy(estado_tela[livre] + tamanho, oculta_cursor, sizeof oculta_cursor - 1);
        tamanho += static_cast<int>(sizeof oculta_cursor - 1);
    }
    tamanho_estado[livre] = tamanho;
    estado_atual = livre;
}

// Descriptors 0, 1 and 2 stay taken, so that no file opened later becomes a
// standard stream.
void abre_padroes() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            const int novo = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
            if (novo >= 0 && novo != fd) {
                dup2(novo, fd);
                close(novo);
            }
        }
    }
}

void instala(int sinal, void (*tratador)(int)) {
    struct sigaction acao {};
    acao.sa_handler = tratador;
    sigemptyset(&acao.sa_mask);
    // An interrupted read goes on after the handler, so a stop never looks
    // like the end of the input.
    acao.sa_flags = SA_RESTART;
    // A signal that the program was started to ignore stays ignored.
    struct sigaction anterior {};
    if (sigaction(sinal, nullptr, &anterior) == 0 && anterior.sa_handler != SIG_IGN) {
        sigaction(sinal, &acao, nullptr);
    }
}

void prepara() {
    if (preparado) {
        return;
    }
    preparado = true;
    abre_padroes();
    const char* term = std::getenv("TERM");
    tela_tty = isatty(STDOUT_FILENO) == 1;
    saida_terminal = tela_tty && !(term != nullptr && std::strcmp(term, "dumb") == 0);
    entrada_terminal = isatty(STDIN_FILENO) == 1 && tcgetattr(STDIN_FILENO, &modo_original) == 0;
    if (entrada_terminal) {
        modo_tecla = modo_original;
        modo_tecla.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        modo_tecla.c_cc[VMIN] = 1;
        modo_tecla.c_cc[VTIME] = 0;
    }
    std::atexit(restaura_no_fim);
    // A screen that is a closed pipe shows as a failed write, not as death.
    std::signal(SIGPIPE, SIG_IGN);
    for (int sinal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        instala(sinal, trata_fim);
    }
    instala(SIGTSTP, trata_parada);
    sigaction(SIGTSTP, nullptr, &acao_parada);
    instala(SIGCONT, trata_continuacao);
}

void escreve_controle(const char* sequencia) {
    prepara();
    if (saida_terminal) {
        std::fputs(sequencia, stdout);
        tela_alterada = 1;
    }
}

// --- Ends ------------------------------------------------------------------

void mensagem(const char* o_que, int erro) {
    std::fprintf(stderr, "%s: %s: %s\n", nome_programa, o_que, std::strerror(erro));
    std::fflush(stderr);
}

void mensagem_relatorio(int erro) {
    const std::string o_que = std::string("erro ao gravar ") + nome_relatorio;
    mensagem(o_que.c_str(), erro != 0 ? erro : EIO);
}

// The report's last flush and its close; false, after the message, when
// either fails.
bool fecha_com_mensagem(std::FILE* relatorio) {
    errno = 0;
    const bool descarregou = std::fflush(relatorio) == 0;
    int erro = errno;
    const bool escrita_falhou = !descarregou || std::ferror(relatorio) != 0;
    errno = 0;
    const bool fechou = std::fclose(relatorio) == 0;
    if (!fechou && erro == 0) {
        erro = errno;
    }
    if (escrita_falhou || !fechou) {
        mensagem_relatorio(erro);
        return false;
    }
    return true;
}

// The end after a failed read or screen write: the report keeps what was
// written to it.
[[noreturn]] void encerra(int status) {
    if (relatorio_aberto != nullptr) {
        std::FILE* relatorio = relatorio_aberto;
        relatorio_aberto = nullptr;
        if (!fecha_com_mensagem(relatorio)) {
            status = 255;
        }
    }
    std::exit(status);
}

[[noreturn]] void falha_relatorio(int erro) {
    mensagem_relatorio(erro);
    std::FILE* relatorio = relatorio_aberto;
    relatorio_aberto = nullptr;
    std::fclose(relatorio);
    std::exit(255);
}

[[noreturn]] void falha_tela(int erro) {
    if (erro != EPIPE) {
        mensagem("erro ao escrever na tela", erro != 0 ? erro : EIO);
    }
    encerra(1);
}

void confere_relatorio() {
    if (relatorio_aberto == nullptr) {
        return;
    }
    errno = 0;
    if (std::fflush(relatorio_aberto) != 0 || std::ferror(relatorio_aberto) != 0) {
        falha_relatorio(errno);
    }
}

void confere_tela() {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        falha_tela(errno);
    }
}

// Everything written so far reaches the report and the screen before the
// program waits.
void descarrega() {
    prepara();
    tela_usada = 1;
    confere_relatorio();
    confere_tela();
}

// --- Keys --------------------------------------------------------------------

// Waits a little for the next byte of a key; false when none comes.
bool proximo_byte(unsigned char& byte) {
    pollfd pf{STDIN_FILENO, POLLIN, 0};
    int pronto;
    do {
        pronto = poll(&pf, 1, espera_sequencia_ms);
    } while (pronto < 0 && errno == EINTR);
    if (pronto <= 0) {
        return false;
    }
    ssize_t lido;
    do {
        lido = read(STDIN_FILENO, &byte, 1);
    } while (lido < 0 && errno == EINTR);
    return lido == 1;
}

// Bytes that still belong to a UTF-8 character whose lead byte is given.
int continuacoes_utf8(unsigned char lider) {
    if (lider >= 0xF0) {
        return 3;
    }
    if (lider >= 0xE0) {
        return 2;
    }
    return lider >= 0xC0 ? 1 : 0;
}

void consome_utf8(unsigned char lider) {
    unsigned char byte;
    for (int resta = continuacoes_utf8(lider); resta > 0 && proximo_byte(byte); --resta) {
    }
}

// After an Esc: consumes the rest of a control sequence or an Alt+key.
// Returns false for Esc alone.
bool consome_sequencia() {
    unsigned char byte;
    if (!proximo_byte(byte)) {
        return false;
    }
    if (byte == '[') {
        // CSI: parameter and intermediate bytes up to a final byte 0x40-0x7E.
        while (proximo_byte(byte) && (byte < 0x40 || byte > 0x7E)) {
        }
    } else if (byte == 'O') {
        proximo_byte(byte); // SS3 and the one byte it introduces
    } else {
        consome_utf8(byte); // Alt with a key, possibly a multi-byte one
    }
    return true;
}

void entra_modo_tecla() {
    quer_tecla = 1;
    modo_alterado = 1;
    tcsetattr(STDIN_FILENO, TCSANOW, &modo_tecla);
}

void sai_modo_tecla() {
    quer_tecla = 0;
    if (modo_alterado) {
        tcsetattr(STDIN_FILENO, TCSANOW, &modo_original);
        modo_alterado = 0;
    }
}

int tecla_do_terminal() {
    entra_modo_tecla();
    unsigned char byte = 0;
    ssize_t lido;
    do {
        lido = read(STDIN_FILENO, &byte, 1);
    } while (lido < 0 && errno == EINTR);
    int tecla;
    if (lido != 1) {
        tecla = EOF;
    } else if (byte == 0x1b) {
        tecla = consome_sequencia() ? 0 : 0x1b;
    } else if (continuacoes_utf8(byte) > 0) {
        consome_utf8(byte);
        tecla = 0;
    } else {
        tecla = byte;
    }
    sai_modo_tecla();
    return tecla;
}

// --- Lines -------------------------------------------------------------------

// One byte of standard input. The UTF-8 byte-order mark that some editors put
// at the start of a file is skipped, once, at the very start of the input.
bool inicio_da_entrada = true;
unsigned char pendentes[3];
int n_pendentes = 0;
int i_pendente = 0;

int le_byte() {
    if (i_pendente < n_pendentes) {
        return pendentes[i_pendente++];
    }
    for (;;) {
        const int ch = std::getc(stdin);
        if (ch == EOF && std::ferror(stdin) && errno == EINTR) {
            std::clearerr(stdin);
            continue;
        }
        if (!inicio_da_entrada) {
            return ch;
        }
        inicio_da_entrada = false;
        if (ch != 0xEF) {
            return ch;
        }
        constexpr unsigned char bom[3] = {0xEF, 0xBB, 0xBF};
        pendentes[0] = 0xEF;
        n_pendentes = 1;
        i_pendente = 0;
        while (n_pendentes < 3) {
            const int seguinte = std::getc(stdin);
            if (seguinte == EOF) {
                break;
            }
            pendentes[n_pendentes++] = static_cast<unsigned char>(seguinte);
            if (seguinte != bom[n_pendentes - 1]) {
                break;
            }
        }
        if (n_pendentes == 3 && pendentes[1] == bom[1] && pendentes[2] == bom[2]) {
            n_pendentes = 0; // the mark: dropped; the input starts after it
            continue;
        }
        return pendentes[i_pendente++];
    }
}

bool espaco(int ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

bool digito(int ch) {
    return ch >= '0' && ch <= '9';
}

// The number at the start of a line, read a byte at a time: leading blanks,
// an optional sign, digits (for a real also a point with more digits and an
// exponent). Only what decides the value is kept: at most maximo_digitos
// significant digits, whether a later one is not zero, and where the point
// stands; so a line of any length takes the same memory.
class Numero {
  public:
    explicit Numero(bool real) : real_(real) {
        digitos_.reserve(maximo_digitos);
    }

    void poe(int ch) {
        switch (fase_) {
        case Fase::brancos:
            if (espaco(ch)) {
                return;
            }
            em_branco_ = false;
            if (ch == '+' || ch == '-') {
                negativo_ = ch == '-';
                fase_ = Fase::sinal;
            } else {
                mantissa(ch);
            }
            return;
        case Fase::sinal:
            mantissa(ch);
            return;
        case Fase::inteira:
            if (digito(ch)) {
                digito_inteiro(ch);
            } else if (real_ && ch == '.') {
                fase_ = Fase::fracao;
            } else if ((ch == 'x' || ch == 'X') && digitos_lidos_ == 1 && digitos_.empty()) {
                hexadecimal_ = true; // "0x...": a form the reader does not take
                fase_ = Fase::fim;
            } else {
                depois_da_mantissa(ch);
            }
            return;
        case Fase::fracao:
            if (digito(ch)) {
                digito_fracao(ch);
            } else {
                depois_da_mantissa(ch);
            }
            return;
        case Fase::letra_e:
            if (ch == '+' || ch == '-') {
                expoente_negativo_ = ch == '-';
                fase_ = Fase::sinal_e;
            } else {
                digito_expoente(ch);
            }
            return;
        case Fase::sinal_e:
        case Fase::expoente:
            digito_expoente(ch);
            return;
        case Fase::fim:
            return;
        }
    }

    bool em_branco() const {
        return em_branco_;
    }

    bool converte(short& alvo) const {
        if (digitos_lidos_ == 0 || hexadecimal_) {
            return false;
        }
        if (digitos_.size() > 5) {
            return false; // beyond 16 bits
        }
        int valor = 0;
        for (char ch : digitos_) {
            valor = valor * 10 + (ch - '0');
        }
        if (negativo_) {
            valor = -valor;
        }
        if (valor < -32768 || valor > 32767) {
            return false;
        }
        alvo = static_cast<short>(valor);
        return true;
    }

    template <typename Real>
    bool converte_real(Real& alvo) const {
        if (digitos_lidos_ == 0 || hexadecimal_) {
            return false;
        }
        if (digitos_.empty()) {
            alvo = negativo_ ? -Real{0} : Real{0};
            return true;
        }
        // 0.DIGITS times ten to the power e, with the sticky digit.
        long long e = posicao_;
        if (expoente_lido_) {
            e += expoente_negativo_ ? -expoente_ : expoente_;
        }
        constexpr long long limite = 100000; // far beyond every real's range
        e = e > limite ? limite : (e < -limite ? -limite : e);
        char texto[maximo_digitos + 32];
        char* p = texto;
        if (negativo_) {
            *p++ = '-';
        }
        *p++ = '0';
        *p++ = '.';
        p = std::copy(digitos_.begin(), digitos_.end(), p);
        if (pegajoso_) {
            *p++ = '1';
        }
        *p++ = 'e';
        p = std::to_chars(p, texto + sizeof texto, e).ptr;
        Real valor;
        const auto [fim, erro] = std::from_chars(texto, p, valor);
        if (erro == std::errc{} && fim == p) {
            alvo = valor;
            return true;
        }
        if (erro == std::errc::result_out_of_range && e <= 0) {
            // Below the smallest subnormal: the rounded value is a zero.
            alvo = negativo_ ? -Real{0} : Real{0};
            return true;
        }
        return false; // too large for the type
    }

  private:
    enum class Fase { brancos, sinal, inteira, fracao, letra_e, sinal_e, expoente, fim };

    void mantissa(int ch) {
        if (digito(ch)) {
            fase_ = Fase::inteira;
            digito_inteiro(ch);
        } else if (real_ && ch == '.') {
            fase_ = Fase::fracao;
        } else {
            fase_ = Fase::fim;
        }
    }

    void depois_da_mantissa(int ch) {
        fase_ = real_ && digitos_lidos_ > 0 && (ch == 'e' || ch == 'E') ? Fase::letra_e : Fase::fim;
    }

    void digito_inteiro(int ch) {
        ++digitos_lidos_;
        if (digitos_.empty() && ch == '0') {
            return; // a leading zero
        }
        ++posicao_;
        guarda(ch);
    }

    void digito_fracao(int ch) {
        ++digitos_lidos_;
        if (digitos_.empty() && ch == '0') {
            --posicao_; // a zero before the first significant digit
            return;
        }
        guarda(ch);
    }

    void guarda(int ch) {
        if (digitos_.size() < maximo_digitos) {
            digitos_.push_back(static_cast<char>(ch));
        } else if (ch != '0') {
            pegajoso_ = true;
        }
    }

    void digito_expoente(int ch) {
        if (!digito(ch)) {
            fase_ = Fase::fim; // "1e" and "1e+" end before the letter
            return;
        }
        fase_ = Fase::expoente;
        expoente_lido_ = true;
        if (expoente_ < 1000000000) {
            expoente_ = expoente_ * 10 + (ch - '0');
        }
    }

    bool real_;
    Fase fase_ = Fase::brancos;
    bool em_branco_ = true;
    bool negativo_ = false;
    bool hexadecimal_ = false;
    std::string digitos_;   // significant digits, the first not zero
    long long posicao_ = 0; // value = 0.digitos_ x 10^posicao_
    long long digitos_lidos_ = 0;
    bool pegajoso_ = false; // a dropped digit was not zero
    bool expoente_lido_ = false;
    bool expoente_negativo_ = false;
    long long expoente_ = 0;
};

// Reads the next line into the number; false at end of input with nothing
// read. Nothing of the line is kept but what the number needs.
bool le_linha(Numero& numero) {
    bool algum = false;
    int ch;
    while ((ch = le_byte()) != EOF && ch != '\n') {
        algum = true;
        numero.poe(ch);
    }
    return ch != EOF || algum;
}

// The first byte of the next line, the rest of the line dropped; '\n' for an
// empty line, EOF at end of input.
int primeiro_da_linha() {
    const int primeiro = le_byte();
    if (primeiro == EOF || primeiro == '\n') {
        return primeiro;
    }
    int ch;
    while ((ch = le_byte()) != EOF && ch != '\n') {
    }
    return primeiro;
}

template <typename Alvo>
bool converte_em(const Numero& numero, Alvo& alvo) {
    if constexpr (std::is_same_v<Alvo, short>) {
        return numero.converte(alvo);
    } else {
        return numero.converte_real(alvo);
    }
}

template <typename Alvo>
void le_numero_de(const char* prompt, Alvo& alvo) {
    prepara();
    std::fputs(prompt, stdout);
    descarrega();
    constexpr bool real = !std::is_same_v<Alvo, short>;
    for (;;) {
        Numero numero(real);
        if (!le_linha(numero)) {
            encerra(1);
        }
        if (!numero.em_branco()) {
            converte_em(numero, alvo);
            return;
        }
    }
}

template <typename Alvo>
bool converte_linha(std::string_view linha, Alvo& alvo) {
    Numero numero(!std::is_same_v<Alvo, short>);
    for (char ch : linha) {
        numero.poe(static_cast<unsigned char>(ch));
    }
    return converte_em(numero, alvo);
}

} // namespace

void clrscr() {
    codigo_frente = frente < 0 ? 39 : sgr_da_cor[frente];
    codigo_fundo = fundo < 0 ? 49 : sgr_da_cor[fundo] + 10;
    houve_clrscr = true;
    char sequencia[32];
    std::snprintf(sequencia, sizeof sequencia, "\x1b[%d;%dm\x1b[2J\x1b[H", codigo_frente,
                  codigo_fundo);
    escreve_controle(sequencia);
    atualiza_estado();
}

void textcolor(int cor) {
    prepara();
    frente = cor & 15;
}

void textbackground(int cor) {
    prepara();
    fundo = cor & 15;
}

void _setcursortype(int tipo) {
    cursor_oculto = tipo == 0;
    escreve_controle(tipo == 0 ? oculta_cursor : "\x1b[?25h");
    atualiza_estado();
}

int getch() {
    descarrega();
    if (entrada_terminal) {
        return tecla_do_terminal();
    }
    return primeiro_da_linha();
}

void descarta_entrada() {
    prepara();
    if (entrada_terminal) {
        tcflush(STDIN_FILENO, TCIFLUSH);
    }
}

char pergunta(const char* texto) {
    std::fputs(texto, stdout);
    const char tecla = static_cast<char>(getch());
    descarta_entrada();
    return tecla;
}

bool converte(std::string_view linha, short& alvo) {
    return converte_linha(linha, alvo);
}

bool converte(std::string_view linha, float& alvo) {
    return converte_linha(linha, alvo);
}

bool converte(std::string_view linha, double& alvo) {
    return converte_linha(linha, alvo);
}

void tela_e_relatorio(std::FILE* relatorio, std::string_view texto) {
    tela_usada = 1;
    errno = 0;
    if (std::fwrite(texto.data(), 1, texto.size(), stdout) != texto.size()) {
        falha_tela(errno);
    }
    errno = 0;
    if (std::fwrite(texto.data(), 1, texto.size(), relatorio) != texto.size() &&
        relatorio == relatorio_aberto) {
        falha_relatorio(errno);
    }
}

void tela_e_relatorio(std::FILE* relatorio, const char* formato, ...) {
    char curto[512];
    std::va_list args;
    va_start(args, formato);
    std::va_list copia;
    va_copy(copia, args);
    const int tamanho = std::vsnprintf(curto, sizeof curto, formato, args);
    va_end(args);
    if (tamanho >= 0 && static_cast<size_t>(tamanho) < sizeof curto) {
        tela_e_relatorio(relatorio, std::string_view(curto, static_cast<size_t>(tamanho)));
    } else if (tamanho >= 0) {
        std::string longo(static_cast<size_t>(tamanho) + 1, '\0');
        std::vsnprintf(longo.data(), longo.size(), formato, copia);
        longo.pop_back();
        tela_e_relatorio(relatorio, longo);
    }
    va_end(copia);
}

std::FILE* cria_relatorio(const char* programa, const char* nome) {
    nome_programa = programa;
    nome_relatorio = nome;
    prepara();
    std::FILE* relatorio = std::fopen(nome, "w");
    if (relatorio == nullptr) {
        std::fprintf(stderr, "%s: nao foi possivel criar %s: %s\n", programa, nome,
                     std::strerror(errno));
        return nullptr;
    }
    std::setvbuf(relatorio, nullptr, _IOFBF, tamanho_buffer);
    relatorio_aberto = relatorio;
    return relatorio;
}

int fecha_relatorio(std::FILE* relatorio) {
    if (relatorio == relatorio_aberto) {
        relatorio_aberto = nullptr;
    }
    return fecha_com_mensagem(relatorio) ? 0 : 255;
}

void le_numero(const char* prompt, short& alvo) {
    le_numero_de(prompt, alvo);
}

void le_numero(const char* prompt, float& alvo) {
    le_numero_de(prompt, alvo);
}

void le_numero(const char* prompt, double& alvo) {
    le_numero_de(prompt, alvo);
}

} // namespace console
