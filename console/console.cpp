// ECMA-48 control sequences written by this layer:
//   SGR  CSI n;m m   select graphic rendition: 30-37/90-97 foreground,
//                    40-47/100-107 background, 39/49 default colours, 0 reset
//   ED   CSI 2 J     erase the whole display (in the current background)
//   CUP  CSI H       cursor to the top-left corner (home)
//   DECTCEM CSI ? 25 l / h   hide / show the text cursor
#include "console.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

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

// Buffer of the screen and report streams: nothing is flushed per line; both
// are flushed before every read.
constexpr size_t tamanho_buffer = 1 << 16;

// Standard output is fully buffered, also on a terminal, from the start.
[[maybe_unused]] const bool buffer_da_tela =
    std::setvbuf(stdout, nullptr, _IOFBF, tamanho_buffer) == 0;

// Milliseconds to wait for the rest of a key that sends several bytes.
constexpr int espera_sequencia_ms = 50;

bool preparado = false;
bool saida_terminal = false;
bool entrada_terminal = false;
volatile std::sig_atomic_t tela_alterada = 0; // a control sequence has been written
termios modo_original{};
volatile std::sig_atomic_t modo_cru = 0;
int frente = -1; // -1: the console's own colour
int fundo = -1;

void restaura_modo() {
    if (modo_cru) {
        tcsetattr(STDIN_FILENO, TCSANOW, &modo_original);
        modo_cru = 0;
    }
}

void restaura_no_fim() {
    restaura_modo();
    if (tela_alterada) {
        std::fputs(restaura_tela, stdout);
        std::fflush(stdout);
    }
}

extern "C" void trata_sinal(int sinal) {
    if (modo_cru) {
        tcsetattr(STDIN_FILENO, TCSANOW, &modo_original);
    }
    if (tela_alterada) {
        ssize_t escrito = write(STDOUT_FILENO, restaura_tela, sizeof restaura_tela - 1);
        (void)escrito;
    }
    std::signal(sinal, SIG_DFL);
    std::raise(sinal);
}

void prepara() {
    if (preparado) {
        return;
    }
    preparado = true;
    saida_terminal = isatty(STDOUT_FILENO) == 1;
    entrada_terminal = isatty(STDIN_FILENO) == 1 && tcgetattr(STDIN_FILENO, &modo_original) == 0;
    std::atexit(restaura_no_fim);
    struct sigaction acao {};
    acao.sa_handler = trata_sinal;
    sigemptyset(&acao.sa_mask);
    for (int sinal : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal that the program was started to ignore stays ignored.
        struct sigaction anterior {};
        if (sigaction(sinal, nullptr, &anterior) == 0 && anterior.sa_handler != SIG_IGN) {
            sigaction(sinal, &acao, nullptr);
        }
    }
}

void escreve_controle(const char* sequencia) {
    prepara();
    if (saida_terminal) {
        std::fputs(sequencia, stdout);
        tela_alterada = 1;
    }
}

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

int tecla_do_terminal() {
    termios cru = modo_original;
    cru.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    cru.c_cc[VMIN] = 1;
    cru.c_cc[VTIME] = 0;
    modo_cru = 1;
    tcsetattr(STDIN_FILENO, TCSANOW, &cru);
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
    restaura_modo();
    return tecla;
}

// One whole line of standard input, without its line break; false at end of
// input with nothing read.
bool le_linha(std::string& linha) {
    linha.clear();
    int ch;
    while ((ch = std::getc(stdin)) != EOF && ch != '\n') {
        linha.push_back(static_cast<char>(ch));
    }
    return ch != EOF || !linha.empty();
}

bool espaco(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

bool em_branco(std::string_view linha) {
    for (char ch : linha) {
        if (!espaco(ch)) {
            return false;
        }
    }
    return true;
}

bool digito(char ch) {
    return ch >= '0' && ch <= '9';
}

// The decimal number at the start of the line, after leading blanks and an
// optional sign; empty when the line does not begin with one. A leading '+'
// is left out of the token, since the conversions do not take it.
std::string_view numero_inicial(std::string_view linha, bool real) {
    size_t i = 0;
    while (i < linha.size() && espaco(linha[i])) {
        ++i;
    }
    size_t inicio = i;
    if (i < linha.size() && (linha[i] == '+' || linha[i] == '-')) {
        inicio = linha[i] == '+' ? i + 1 : i;
        ++i;
    }
    size_t digitos = 0;
    const size_t mantissa = i;
    while (i < linha.size() && digito(linha[i])) {
        ++i;
        ++digitos;
    }
    if (real && i < linha.size() && linha[i] == '.') {
        ++i;
        while (i < linha.size() && digito(linha[i])) {
            ++i;
            ++digitos;
        }
    }
    if (digitos == 0) {
        return {};
    }
    const bool hexadecimal = i == mantissa + 1 && linha[mantissa] == '0' && i < linha.size() &&
                             (linha[i] == 'x' || linha[i] == 'X');
    if (hexadecimal) {
        return {};
    }
    if (real && i < linha.size() && (linha[i] == 'e' || linha[i] == 'E')) {
        size_t j = i + 1;
        if (j < linha.size() && (linha[j] == '+' || linha[j] == '-')) {
            ++j;
        }
        if (j < linha.size() && digito(linha[j])) {
            while (j < linha.size() && digito(linha[j])) {
                ++j;
            }
            i = j;
        }
    }
    return linha.substr(inicio, i - inicio);
}

template <typename Real>
bool converte_real(std::string_view linha, Real& alvo) {
    const std::string_view numero = numero_inicial(linha, true);
    if (numero.empty()) {
        return false;
    }
    Real valor;
    const auto [fim, erro] = std::from_chars(numero.data(), numero.data() + numero.size(), valor);
    if (erro == std::errc{} && fim == numero.data() + numero.size()) {
        alvo = valor;
        return true;
    }
    if (erro != std::errc::result_out_of_range) {
        return false;
    }
    // Out of the type's range: too large is not a number, too small keeps
    // its rounded value.
    const std::string texto(numero);
    const long double largo = std::strtold(texto.c_str(), nullptr);
    if (!std::isfinite(largo) || std::fabs(largo) > std::numeric_limits<Real>::max()) {
        return false;
    }
    alvo = static_cast<Real>(largo);
    return true;
}

template <typename Real>
void le_numero_de(const char* prompt, Real& alvo) {
    prepara();
    std::fputs(prompt, stdout);
    std::fflush(nullptr);
    std::string linha;
    do {
        if (!le_linha(linha)) {
            std::exit(1);
        }
    } while (em_branco(linha));
    converte(linha, alvo);
}

} // namespace

void clrscr() {
    const int codigo_frente = frente < 0 ? 39 : sgr_da_cor[frente];
    const int codigo_fundo = fundo < 0 ? 49 : sgr_da_cor[fundo] + 10;
    char sequencia[32];
    std::snprintf(sequencia, sizeof sequencia, "\x1b[%d;%dm\x1b[2J\x1b[H", codigo_frente,
                  codigo_fundo);
    escreve_controle(sequencia);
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
    escreve_controle(tipo == 0 ? "\x1b[?25l" : "\x1b[?25h");
}

int getch() {
    prepara();
    std::fflush(nullptr);
    if (entrada_terminal) {
        return tecla_do_terminal();
    }
    std::string linha;
    if (!le_linha(linha)) {
        return EOF;
    }
    return linha.empty() ? '\n' : static_cast<unsigned char>(linha[0]);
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
    const std::string_view numero = numero_inicial(linha, false);
    if (numero.empty()) {
        return false;
    }
    short valor;
    const auto [fim, erro] = std::from_chars(numero.data(), numero.data() + numero.size(), valor);
    if (erro != std::errc{} || fim != numero.data() + numero.size()) {
        return false;
    }
    alvo = valor;
    return true;
}

bool converte(std::string_view linha, float& alvo) {
    return converte_real(linha, alvo);
}

bool converte(std::string_view linha, double& alvo) {
    return converte_real(linha, alvo);
}

void tela_e_relatorio(std::FILE* relatorio, std::string_view texto) {
    std::fwrite(texto.data(), 1, texto.size(), stdout);
    std::fwrite(texto.data(), 1, texto.size(), relatorio);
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
    std::FILE* relatorio = std::fopen(nome, "w");
    if (relatorio == nullptr) {
        std::fprintf(stderr, "%s: nao foi possivel criar %s: %s\n", programa, nome,
                     std::strerror(errno));
        return nullptr;
    }
    std::setvbuf(relatorio, nullptr, _IOFBF, tamanho_buffer);
    return relatorio;
}

int fecha_relatorio(std::FILE* relatorio) {
    const bool escrita_falhou = std::ferror(relatorio) != 0;
    const bool fechamento_falhou = std::fclose(relatorio) != 0;
    return escrita_falhou || fechamento_falhou ? 255 : 0;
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
