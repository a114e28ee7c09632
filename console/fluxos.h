// Inside the console layer: the screen and report streams, their failures
// and the ends those failures and the end signals cause (fluxos.cpp). The
// write path (escrita.cpp), the readers (leitura.cpp) and the command line
// (argumentos.cpp) end the program through these.
#pragma once

#include <cstdio>
#include <string>

namespace console::fluxos {

// The program's name in its messages ("filas" until a program names itself).
void nomeia(const char* programa);
const char* programa();

// The report the program writes, or nullptr before it is created and after
// it is closed.
std::FILE* relatorio();

// The last byte that went to the screen, for a message to start on a fresh
// line without an empty one before it.
void anota_ultimo_da_tela(char byte);

// The screen text already written goes out, through the stream's buffer;
// false, with errno, when the write failed.
bool descarrega_stdout();

// One line on standard error, "programa: texto", after the screen text
// written before it; on a terminal it starts on a fresh line.
void aviso(const std::string& texto);
// "programa: o_que: reason of erro".
void mensagem(const char* o_que, int erro);

// The end after a failed read or screen write: the report keeps what was
// written to it (status 255 when even its close fails).
[[noreturn]] void encerra(int status);
// A failed report write: its message, then the end with status 255.
[[noreturn]] void falha_relatorio(int erro);
// A failed screen write: quietly for a screen pipe that closed, else its
// message; then the end with status 1.
[[noreturn]] void falha_tela(int erro);

// The report's and the screen's pending text flushed; a failure ends the
// program as above.
void confere_relatorio();
void confere_tela();

// An end signal that has come ends the program here, between two lines:
// the report and the screen keep everything written so far.
void termina_se_pedido();

// Everything written so far reaches the report and the screen before the
// program waits.
void descarrega();

} // namespace console::fluxos
