// The screen and report streams: their buffers, the report's creation and
// close, their failures and the ends that failures and end signals cause.
#include "console/fluxos.h"

#include "console/console.h"
#include "console/terminal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

// The report and the names used in the messages.
const char* nome_programa = "filas";
const char* nome_relatorio = "";
std::FILE* relatorio_aberto = nullptr;

void mensagem_relatorio(int erro) {
    const std::string o_que = std::string("erro ao gravar ") + nome_relatorio;
    fluxos::mensagem(o_que.c_str(), erro != 0 ? erro : EIO);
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

} // namespace

void fluxos::nomeia(const char* programa) {
    nome_programa = programa;
}

const char* fluxos::programa() {
    return nome_programa;
}

std::FILE* fluxos::relatorio() {
    return relatorio_aberto;
}

void fluxos::anota_ultimo_da_tela(char byte) {
    ultimo_da_tela = byte;
}

// The screen text already written, through the stream's buffer (which holds
// the text still to go from its start).
bool fluxos::descarrega_stdout() {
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

// A message that ends the program comes last: the screen text written
// before it goes out first.
void fluxos::aviso(const std::string& texto) {
    descarrega_stdout();
    terminal::antes_da_mensagem(ultimo_da_tela == '\n');
    std::fprintf(stderr, "%s: %s\n", nome_programa, texto.c_str());
    std::fflush(stderr);
    terminal::avisou();
}

void fluxos::mensagem(const char* o_que, int erro) {
    aviso(std::string(o_que) + ": " + std::strerror(erro));
}

void fluxos::encerra(int status) {
    if (relatorio_aberto != nullptr) {
        std::FILE* relatorio = relatorio_aberto;
        relatorio_aberto = nullptr;
        if (!fecha_com_mensagem(relatorio)) {
            status = 255;
        }
    }
    std::exit(status);
}

void fluxos::falha_relatorio(int erro) {
    mensagem_relatorio(erro);
    std::FILE* relatorio = relatorio_aberto;
    relatorio_aberto = nullptr;
    std::fclose(relatorio);
    std::exit(255);
}

void fluxos::falha_tela(int erro) {
    if (!terminal::tela_fechada(erro)) {
        mensagem("erro ao escrever na tela", erro != 0 ? erro : EIO);
    }
    encerra(1);
}

void fluxos::confere_relatorio() {
    if (relatorio_aberto == nullptr) {
        return;
    }
    errno = 0;
    if (std::fflush(relatorio_aberto) != 0 || std::ferror(relatorio_aberto) != 0) {
        falha_relatorio(errno);
    }
}

void fluxos::confere_tela() {
    errno = 0;
    if (!descarrega_stdout() || std::ferror(stdout) != 0) {
        falha_tela(errno);
    }
}

void fluxos::termina_se_pedido() {
    const int sinal = terminal::sinal_pendente();
    if (sinal == 0) {
        return;
    }
    confere_relatorio();
    descarrega_stdout();
    terminal::termina_por_sinal(sinal);
}

void fluxos::descarrega() {
    terminal::prepara();
    terminal::usa_tela();
    confere_relatorio();
    confere_tela();
}

void terminal::descarrega_tela() {
    fluxos::confere_tela();
}

bool fim_pedido() {
    return terminal::sinal_pendente() != 0;
}

void ponto_seguro() {
    fluxos::termina_se_pedido();
}

std::FILE* cria_relatorio(const char* nome) {
    nome_relatorio = nome;
    terminal::prepara();
    bool em_uso = false;
    std::FILE* relatorio = terminal::abre_relatorio(nome, em_uso);
    if (relatorio == nullptr) {
        const int erro = errno;
        if (em_uso) {
            fluxos::aviso(std::string(nome) + " em uso por outro programa");
        } else {
            fluxos::mensagem((std::string("nao foi possivel criar ") + nome).c_str(), erro);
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

} // namespace console
