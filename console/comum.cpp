// What the console layer does alike on every platform: the screen and report
// streams and their failures, the number reader, the continue question. The
// terminal itself is the backend's (terminal.h).
#include "console/console.h"
#include "console/conversao.h"
#include "console/terminal.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#ifndef _WIN32
#include <stdio_ext.h>
#endif

namespace console {

namespace {

// Buffer of the screen and report streams: nothing is flushed per line; both
// are flushed before every read.
constexpr size_t tamanho_buffer = 1 << 16;

// The buffers themselves: without one, the C library keeps its own size
// (1024 bytes on a terminal, 4096 for a file) whatever size is asked.
char buffer_tela[tamanho_buffer];
char buffer_relatorio[tamanho_buffer];

// Standard output is fully buffered, also on a terminal, from the start.
[[maybe_unused]] const bool buffer_da_tela =
    std::setvbuf(stdout, buffer_tela, _IOFBF, tamanho_buffer) == 0;

// The last byte written to the screen, so that a message can start on a
// fresh line without an empty one before it.
char ultimo_da_tela = '\n';

// A screen text this long goes straight to the screen, past the stream, so
// that an end signal during the write ends it at a line end.
constexpr size_t escrita_direta = 4096;

// Significant digits that the number reader keeps. A double needs at most
// 767 to be rounded right; every later digit only tells whether the number
// lies above the kept ones, which one sticky digit records.
constexpr size_t maximo_digitos = 800;

// The report and the names used in the messages.
const char* nome_programa = "filas";
const char* nome_relatorio = "";
std::FILE* relatorio_aberto = nullptr;

// --- Ends ------------------------------------------------------------------

// The screen text already written, through the stream's buffer (which holds
// the text still to go from its start).
bool descarrega_stdout() {
#ifndef _WIN32
    const size_t pendente = __fpending(stdout);
    if (buffer_da_tela && pendente > 0 && pendente <= tamanho_buffer) {
        ultimo_da_tela = buffer_tela[pendente - 1];
    }
#endif
    terminal::inicio_escrita();
    const bool ok = std::fflush(stdout) == 0;
    const int erro = errno;
    terminal::fim_escrita();
    errno = erro;
    return ok;
}

// One line on standard error: the program's name, then the text. A message
// that ends the program comes last: the screen text written before it goes
// out first, and on a terminal it starts on a fresh line.
void aviso(const std::string& texto) {
    descarrega_stdout();
    terminal::antes_da_mensagem(ultimo_da_tela == '\n');
    std::fprintf(stderr, "%s: %s\n", nome_programa, texto.c_str());
    std::fflush(stderr);
    terminal::avisou();
}

void mensagem(const char* o_que, int erro) {
    aviso(std::string(o_que) + ": " + std::strerror(erro));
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
    if (!terminal::tela_fechada(erro)) {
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
    if (!descarrega_stdout() || std::ferror(stdout) != 0) {
        falha_tela(errno);
    }
}

// An end signal that has come ends the program here, between two lines:
// the report and the screen keep everything written so far.
void termina_se_pedido() {
    const int sinal = terminal::sinal_pendente();
    if (sinal == 0) {
        return;
    }
    confere_relatorio();
    descarrega_stdout();
    terminal::termina_por_sinal(sinal);
}

// Everything written so far reaches the report and the screen before the
// program waits.
void descarrega() {
    terminal::prepara();
    terminal::usa_tela();
    confere_relatorio();
    confere_tela();
}

// --- Lines -------------------------------------------------------------------

// Standard input, a byte at a time, as UTF-8. A byte-order mark is looked
// for once, at the very start of the input: the UTF-8 one that some editors
// write is skipped; after a UTF-16 one, little- or big-endian (Notepad's
// "Unicode", PowerShell's redirection), every character is read from its
// code units and given as its UTF-8 bytes, so that such input reads as the
// same text in UTF-8 would. A code unit that forms no character (a lone
// surrogate, an odd last byte) gives U+FFFD.
enum class Codificacao { inicio, utf8, utf16le, utf16be };
Codificacao codificacao = Codificacao::inicio;
unsigned char pendentes[4]; // bytes read ahead or of one character
int n_pendentes = 0;
int i_pendente = 0;
int unidade_guardada = -1; // a UTF-16 code unit read ahead
int erro_de_leitura = 0;   // the reason of a failed read of standard input

// What a read that gave EOF means: the end of the input, or a failure,
// whose reason is kept; true when it was only interrupted (EINTR).
bool interrompido() {
    if (!std::ferror(stdin)) {
        return false;
    }
    if (errno == EINTR) {
        std::clearerr(stdin);
        return true;
    }
    erro_de_leitura = errno != 0 ? errno : EIO;
    return false;
}

// One byte as it comes; EOF at the end or on a failure.
int byte_cru() {
    for (;;) {
        terminal::inicio_leitura();
        const int ch = std::getc(stdin);
        terminal::fim_leitura();
        if (ch != EOF || !interrompido()) {
            return ch;
        }
    }
}

void guarda_byte(int byte) {
    pendentes[n_pendentes++] = static_cast<unsigned char>(byte);
}

// Reads the start of the input: a mark is dropped, any other bytes stay to
// be read.
void le_marca() {
    codificacao = Codificacao::utf8;
    const int primeiro = byte_cru();
    if (primeiro == EOF) {
        return;
    }
    if (primeiro == 0xFF || primeiro == 0xFE) {
        const int segundo = byte_cru();
        if (segundo == (primeiro == 0xFF ? 0xFE : 0xFF)) {
            codificacao = primeiro == 0xFF ? Codificacao::utf16le : Codificacao::utf16be;
            return;
        }
        guarda_byte(primeiro);
        if (segundo != EOF) {
            guarda_byte(segundo);
        }
        return;
    }
    guarda_byte(primeiro);
    if (primeiro != 0xEF) {
        return;
    }
    for (int esperado : {0xBB, 0xBF}) {
        const int seguinte = byte_cru();
        if (seguinte == EOF) {
            return;
        }
        guarda_byte(seguinte);
        if (seguinte != esperado) {
            return;
        }
    }
    n_pendentes = 0; // the UTF-8 mark
}

// One UTF-16 code unit; -1 at the end.
int unidade() {
    if (unidade_guardada >= 0) {
        const int guardada = unidade_guardada;
        unidade_guardada = -1;
        return guardada;
    }
    const int a = byte_cru();
    if (a == EOF) {
        return -1;
    }
    const int b = byte_cru();
    if (b == EOF) {
        return 0xFFFD;
    }
    return codificacao == Codificacao::utf16le ? a | (b << 8) : (a << 8) | b;
}

// The next UTF-16 character into pendentes as UTF-8; false at the end.
bool caractere_utf16() {
    const int u = unidade();
    if (u < 0) {
        return false;
    }
    unsigned long c = static_cast<unsigned long>(u);
    if (u >= 0xD800 && u <= 0xDBFF) {
        const int v = unidade();
        if (v >= 0xDC00 && v <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + static_cast<unsigned long>(v - 0xDC00);
        } else {
            c = 0xFFFD;
            unidade_guardada = v;
        }
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
        c = 0xFFFD;
    }
    if (c < 0x80) {
        guarda_byte(static_cast<int>(c));
    } else if (c < 0x800) {
        guarda_byte(static_cast<int>(0xC0 | (c >> 6)));
        guarda_byte(static_cast<int>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        guarda_byte(static_cast<int>(0xE0 | (c >> 12)));
        guarda_byte(static_cast<int>(0x80 | ((c >> 6) & 0x3F)));
        guarda_byte(static_cast<int>(0x80 | (c & 0x3F)));
    } else {
        guarda_byte(static_cast<int>(0xF0 | (c >> 18)));
        guarda_byte(static_cast<int>(0x80 | ((c >> 12) & 0x3F)));
        guarda_byte(static_cast<int>(0x80 | ((c >> 6) & 0x3F)));
        guarda_byte(static_cast<int>(0x80 | (c & 0x3F)));
    }
    return true;
}

// The start of the input, what was read ahead and UTF-16 input.
int le_byte_marcado() {
    if (codificacao == Codificacao::inicio) {
        le_marca();
        if (i_pendente < n_pendentes) {
            return pendentes[i_pendente++];
        }
    }
    n_pendentes = 0;
    i_pendente = 0;
    if (codificacao == Codificacao::utf8) {
        return byte_cru();
    }
    if (!caractere_utf16()) {
        return EOF;
    }
    return pendentes[i_pendente++];
}

int le_byte() {
    if (i_pendente < n_pendentes) {
        return pendentes[i_pendente++];
    }
    if (codificacao == Codificacao::utf8) {
        return byte_cru();
    }
    return le_byte_marcado();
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
    explicit Numero(bool real) : real_(real) {}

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
            } else if ((ch == 'x' || ch == 'X') && digitos_lidos_ == 1 && n_digitos_ == 0) {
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

    // The line begins with a number, whether or not the target can take it
    // (too large for its type, or in a hexadecimal form).
    bool tem_numero() const {
        return digitos_lidos_ > 0;
    }

    bool converte(short& alvo) const {
        if (digitos_lidos_ == 0 || hexadecimal_) {
            return false;
        }
        if (n_digitos_ > 5) {
            return false; // beyond 16 bits
        }
        int valor = 0;
        for (size_t i = 0; i < n_digitos_; ++i) {
            valor = valor * 10 + (digitos_[i] - '0');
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
        if (n_digitos_ == 0) {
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
        p = std::copy(digitos_, digitos_ + n_digitos_, p);
        if (pegajoso_) {
            *p++ = '1';
        }
        *p++ = 'e';
        p = std::to_chars(p, texto + sizeof texto, e).ptr;
        Real valor;
        const std::errc erro = le_real(texto, p, valor);
        if (erro == std::errc{}) {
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
        if (n_digitos_ == 0 && ch == '0') {
            return; // a leading zero
        }
        ++posicao_;
        guarda(ch);
    }

    void digito_fracao(int ch) {
        ++digitos_lidos_;
        if (n_digitos_ == 0 && ch == '0') {
            --posicao_; // a zero before the first significant digit
            return;
        }
        guarda(ch);
    }

    void guarda(int ch) {
        if (n_digitos_ < maximo_digitos) {
            digitos_[n_digitos_++] = static_cast<char>(ch);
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
    char digitos_[maximo_digitos]; // significant digits, the first not zero
    size_t n_digitos_ = 0;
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

// The words of a prompt on one line, without the blanks and the colon
// around them.
std::string rotulo(const char* prompt) {
    std::string texto;
    bool branco = false;
    for (const char* p = prompt; *p != '\0'; ++p) {
        if (espaco(static_cast<unsigned char>(*p))) {
            branco = true;
            continue;
        }
        if (branco && !texto.empty()) {
            texto += ' ';
        }
        branco = false;
        texto += *p;
    }
    while (!texto.empty() && texto.back() == ':') {
        texto.pop_back();
    }
    return texto;
}

// The input ended, or failed, while a number was asked for. Piped input
// that ends says before what; an end typed at the terminal (Ctrl-D) needs
// no word.
[[noreturn]] void fim_da_entrada(const char* prompt) {
    if (erro_de_leitura != 0) {
        mensagem("erro ao ler a entrada", erro_de_leitura);
    } else if (!terminal::teclado()) {
        aviso("a entrada terminou antes do valor de \"" + rotulo(prompt) + "\"");
    }
    encerra(1);
}

template <typename Alvo>
bool le_numero_de(const char* prompt, Alvo& alvo) {
    terminal::prepara();
    std::fputs(prompt, stdout);
    descarrega();
    constexpr bool real = !std::is_same_v<Alvo, short>;
    for (;;) {
        Numero numero(real);
        if (!le_linha(numero)) {
            fim_da_entrada(prompt);
        }
        if (!numero.em_branco()) {
            // A line with no number keeps the value; a number that the
            // target cannot hold is no value for it.
            return converte_em(numero, alvo) || !numero.tem_numero();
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

void terminal::descarrega_tela() {
    confere_tela();
}

int getch() {
    descarrega();
    if (terminal::teclado()) {
        terminal::inicio_leitura();
        const int tecla = terminal::tecla();
        terminal::fim_leitura();
        return tecla;
    }
    return primeiro_da_linha();
}

bool fim_pedido() {
    return terminal::sinal_pendente() != 0;
}

void ponto_seguro() {
    termina_se_pedido();
}

char pergunta(const char* texto) {
    std::fputs(texto, stdout);
    const char tecla = static_cast<char>(getch());
    descarta_entrada();
    return tecla;
}

void argumentos(int argc, char** argv, const char* programa, const char* relatorio,
                const char* descricao) {
    nome_programa = programa;
    if (argc <= 1) {
        return;
    }
    const std::string argumento = argv[1];
    if (argc == 2 && argumento == "--version") {
        std::printf("%s (filas) %s\n", programa, FILAS_VERSAO);
        confere_tela();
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
        confere_tela();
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
    aviso(std::string("argumento nao aceito: \"") + argv[recusado] + "\"\nuso: " + programa +
          " [--help | --version]");
    std::exit(2);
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
    terminal::usa_tela();
    size_t na_tela = texto.size();
    errno = 0;
    if (texto.size() < escrita_direta) {
        if (std::fwrite(texto.data(), 1, texto.size(), stdout) != texto.size()) {
            falha_tela(errno);
        }
    } else {
        confere_tela();
        const long escrito = terminal::escreve_tela(texto.data(), texto.size());
        if (escrito < 0) {
            falha_tela(errno);
        }
        na_tela = static_cast<size_t>(escrito);
        if (na_tela > 0) {
            ultimo_da_tela = texto[na_tela - 1];
        }
    }
    // The report gets what the screen got: all of it, or up to the line end
    // where an end signal stopped the screen write.
    errno = 0;
    const bool gravou = texto.size() < escrita_direta
                            ? std::fwrite(texto.data(), 1, na_tela, relatorio) == na_tela
                            : terminal::escreve_relatorio(relatorio, texto.data(), na_tela);
    if (!gravou && relatorio == relatorio_aberto) {
        falha_relatorio(errno);
    }
    termina_se_pedido();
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
    terminal::prepara();
    bool em_uso = false;
    std::FILE* relatorio = terminal::abre_relatorio(nome, em_uso);
    if (relatorio == nullptr) {
        const int erro = errno;
        if (em_uso) {
            aviso(std::string(nome) + " em uso por outro programa");
        } else {
            mensagem((std::string("nao foi possivel criar ") + nome).c_str(), erro);
        }
        return nullptr;
    }
    std::setvbuf(relatorio, buffer_relatorio, _IOFBF, tamanho_buffer);
    relatorio_aberto = relatorio;
    return relatorio;
}

int fecha_relatorio(std::FILE* relatorio) {
    if (relatorio == relatorio_aberto) {
        relatorio_aberto = nullptr;
    }
    return fecha_com_mensagem(relatorio) ? 0 : 255;
}

bool le_numero(const char* prompt, short& alvo) {
    return le_numero_de(prompt, alvo);
}

bool le_numero(const char* prompt, float& alvo) {
    return le_numero_de(prompt, alvo);
}

bool le_numero(const char* prompt, double& alvo) {
    return le_numero_de(prompt, alvo);
}

} // namespace console
