// The readers: the number prompt, a line at a time, and the key waits (getch
// and the continue question).
#include "console/console.h"
#include "console/entrada.h"
#include "console/fluxos.h"
#include "console/numero.h"
#include "console/terminal.h"

#include <cstdio>
#include <string>
#include <type_traits>

namespace console {

namespace {

// Reads the next line into the number; false at end of input with nothing
// read. Nothing of the line is kept but what the number needs.
bool le_linha(Numero& numero) {
    bool algum = false;
    int ch;
    while ((ch = entrada().byte()) != EOF && ch != '\n') {
        algum = true;
        numero.poe(ch);
    }
    return ch != EOF || algum;
}

// The first byte of the next line, the rest of the line dropped; '\n' for an
// empty line, EOF at end of input.
int primeiro_da_linha() {
    const int primeiro = entrada().byte();
    if (primeiro == EOF || primeiro == '\n') {
        return primeiro;
    }
    int ch;
    while ((ch = entrada().byte()) != EOF && ch != '\n') {
    }
    return primeiro;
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
    if (entrada().erro() != 0) {
        fluxos::mensagem("erro ao ler a entrada", entrada().erro());
    } else if (!terminal::teclado()) {
        fluxos::aviso("a entrada terminou antes do valor de \"" + rotulo(prompt) + "\"");
    }
    fluxos::encerra(1);
}

template <typename Alvo>
bool le_numero_de(const char* prompt, Alvo& alvo) {
    terminal::prepara();
    std::fputs(prompt, stdout);
    fluxos::descarrega();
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

} // namespace

int getch() {
    fluxos::descarrega();
    if (terminal::teclado()) {
        terminal::inicio_leitura();
        const int tecla = terminal::tecla();
        terminal::fim_leitura();
        return tecla;
    }
    return primeiro_da_linha();
}

char pergunta(const char* texto) {
    std::fputs(texto, stdout);
    const char tecla = static_cast<char>(getch());
    descarta_entrada();
    return tecla;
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
