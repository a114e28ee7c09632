// The screen-and-report write path: every text goes first to the screen,
// then the same bytes to the report; a long text goes past the streams, so
// that an end signal during its write cuts it only at a line end, and the
// report then gets what the screen got.
#include "console/bloco.h"
#include "console/console.h"
#include "console/fluxos.h"
#include "console/terminal.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace console {

namespace {

// A screen text this long goes straight to the screen, past the stream, so
// that an end signal during the write ends it at a line end.
constexpr size_t escrita_direta = 4096;

// Through the streams, whose buffers hold it until the next read.
void pelos_fluxos(std::string_view texto) {
    errno = 0;
    if (std::fwrite(texto.data(), 1, texto.size(), stdout) != texto.size()) {
        fluxos::falha_tela(errno);
    }
    std::FILE* relatorio = fluxos::relatorio();
    errno = 0;
    if (relatorio != nullptr &&
        std::fwrite(texto.data(), 1, texto.size(), relatorio) != texto.size()) {
        fluxos::falha_relatorio(errno);
    }
}

// Past the streams (their text goes out first): the screen write stops at
// the line end where an end signal finds it, and the report gets what the
// screen got.
void direto(std::string_view texto) {
    fluxos::confere_tela();
    errno = 0;
    const long escrito = terminal::escreve_tela(texto.data(), texto.size());
    if (escrito < 0) {
        fluxos::falha_tela(errno);
    }
    const auto na_tela = static_cast<size_t>(escrito);
    if (na_tela > 0) {
        fluxos::anota_ultimo_da_tela(texto[na_tela - 1]);
    }
    std::FILE* relatorio = fluxos::relatorio();
    errno = 0;
    if (relatorio != nullptr && !terminal::escreve_relatorio(relatorio, texto.data(), na_tela)) {
        fluxos::falha_relatorio(errno);
    }
}

} // namespace

void tela_e_relatorio(std::string_view texto) {
    terminal::usa_tela();
    if (texto.size() < escrita_direta) {
        pelos_fluxos(texto);
    } else {
        direto(texto);
    }
    fluxos::termina_se_pedido();
}

void Bloco::poe(std::string_view pedaco) {
    if (pedaco.size() > tamanho - usado_) {
        esvazia();
        if (pedaco.size() > tamanho) {
            terminal::usa_tela();
            direto(pedaco);
            fluxos::termina_se_pedido();
            return;
        }
    }
    std::copy(pedaco.begin(), pedaco.end(), dados_ + usado_);
    usado_ += pedaco.size();
}

void Bloco::esvazia() {
    if (usado_ > 0) {
        terminal::usa_tela();
        direto(std::string_view(dados_, usado_));
        usado_ = 0;
        fluxos::termina_se_pedido();
    }
}

void tela_e_relatorio(const char* formato, ...) {
    char curto[512];
    std::va_list args;
    va_start(args, formato);
    std::va_list copia;
    va_copy(copia, args);
    const int tamanho = std::vsnprintf(curto, sizeof curto, formato, args);
    va_end(args);
    if (tamanho >= 0 && static_cast<size_t>(tamanho) < sizeof curto) {
        tela_e_relatorio(std::string_view(curto, static_cast<size_t>(tamanho)));
    } else if (tamanho >= 0) {
        std::string longo(static_cast<size_t>(tamanho) + 1, '\0');
        std::vsnprintf(longo.data(), longo.size(), formato, copia);
        longo.pop_back();
        tela_e_relatorio(std::string_view(longo));
    }
    va_end(copia);
}

} // namespace console
