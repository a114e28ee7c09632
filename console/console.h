// Text console and keyboard input shared by the four programs. The terminal
// itself is a backend per platform (terminal.h); what follows holds for the
// POSIX one. The Windows one drives the Win32 console through its API, never
// with control sequences, and only where standard input or output is a
// console; at every end (also Ctrl-C, Ctrl-Break, the window closed) the
// console gets back its input mode, its colours and a visible cursor.
//
// Control sequences go to the screen only when standard output is a terminal
// whose TERM is not "dumb"; other output receives the plain texts. At every
// end of the program (normal end, end of input at a number prompt, a failed
// write, SIGINT, SIGTERM, SIGHUP, SIGQUIT) the terminal gets back its
// original mode, a visible cursor and its own colours, and on a terminal the
// cursor moves to a fresh line. Ctrl-Z (SIGTSTP), and a read or a mode
// change tried from the background (SIGTTIN, SIGTTOU), give the terminal back
// the same way before the program stops; when it continues in the foreground
// (SIGCONT) the key mode, the hidden cursor and the colours in force come
// back. The terminal's own mode is the one it has when the program first runs
// in the foreground, so a start in the background (`prog &`) does not take a
// shell's line-editing mode for it.
//
// Nothing here calls setlocale, and nothing may: the programs print with "%f"
// and read numbers in the C locale's form (a decimal point, never a comma).
// The number reader is locale-free in any case (std::from_chars).
#pragma once

#include <cstdio>
#include <string_view>

// The printf of the C library that formats the texts (MinGW's own, C99
// conforming, on Windows).
#ifdef __MINGW_PRINTF_FORMAT
#define CONSOLE_FORMATO_PRINTF __MINGW_PRINTF_FORMAT
#else
#define CONSOLE_FORMATO_PRINTF printf
#endif

namespace console {

// The command line, before anything else: the programs take no arguments.
// "--help" alone writes to standard output what the program does (the
// description given, one or more lines), where its report goes and where
// its manual is; "--version" alone writes "programa (filas) VERSION"; each
// then ends the program with status 0. Any other argument ends it with
// status 2, after "programa: argumento nao aceito: \"argument\"" and the
// usage line "uso: programa [--help | --version]" on standard error. Nothing
// has been opened then. With no argument it returns. The program's messages
// from then on begin with "programa: ".
void argumentos(int argc, char** argv, const char* programa, const char* relatorio,
                const char* descricao);

// Erases the whole screen in the current colours and homes the cursor.
void clrscr();

// Colour numbers of the 16-colour text palette (1 blue, 4 red, 15 white, ...),
// used by the next clrscr and by the text written after it.
void textcolor(int cor);
void textbackground(int cor);

// 0 hides the cursor; any other value shows it again.
void _setcursortype(int tipo);

// One key, without echo and without Enter. A key that sends several bytes
// (arrows, function keys, Alt+key, a multi-byte character) is read whole and
// gives 0; Esc alone gives 27. Without a terminal each key is one line of
// input: the line's first character, '\n' for an empty line, -1 at end of input.
int getch();

// An end signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT; Ctrl-C or Ctrl-Break on
// Windows) is taken between two lines: the screen and the report keep every
// line written before it, and no line is cut. Every screen-and-report write
// and every read is such a point; a long computation calls ponto_seguro
// between its lines. fim_pedido tells whether such a signal waits.
bool fim_pedido();
void ponto_seguro();

// Drops the input already typed on a terminal; nothing otherwise.
void descarta_entrada();

// The continue question: writes the text, reads one key with getch, then
// drops the input still pending. Returns the key.
char pergunta(const char* texto);

// Writes the text first to the screen, then to the report that
// cria_relatorio created (to the screen only while none is open).
void tela_e_relatorio(std::string_view texto);

// Formats the text once and writes it first to the screen, then to the report.
void tela_e_relatorio(const char* formato, ...)
    __attribute__((format(CONSOLE_FORMATO_PRINTF, 1, 2)));

// Creates (or empties) the program's report in the current directory, after
// making sure that descriptors 0, 1 and 2 are open (on /dev/null where they
// are not), so that the report never takes the place of a standard stream.
// When the creation fails, writes "programa: nao foi possivel criar nome:
// reason" to standard error and returns nullptr. A report that another
// running program holds (another start of the same program in the same
// directory) is neither emptied nor written: "programa: nome em uso por
// outro programa" goes to standard error, and nullptr is returned. The
// report is held so from its creation to its close. Here and in every
// message below, programa is the name that argumentos was given.
//
// From then on every read first flushes the report and the screen. The first
// failed write or flush of the report writes "programa: erro ao gravar nome:
// reason" to standard error and ends the program with status 255. A failed
// screen write ends it with status 1 after closing the report: quietly when
// the screen was a pipe that closed, with "programa: erro ao escrever na
// tela: reason" otherwise.
std::FILE* cria_relatorio(const char* nome);

// Closes the report: 0 when every write and the close succeeded, else the
// message above and 255.
int fecha_relatorio(std::FILE* relatorio);

// Number prompt: writes the prompt, flushes every output stream, skips blank
// lines and takes the first number of the next line; the rest of the line is
// discarded while it is read, so a line of any length costs a fixed amount of
// memory. A line that does not begin with a number leaves the target as it
// was. A number that the target cannot hold (see converte) leaves it as it
// was too, and the call returns false: the entry is to be asked again.
// Otherwise it returns true. End of input ends the program with exit status
// 1, after a line on standard error that names the entry when the input is
// not a terminal ("programa: a entrada terminou antes do valor de
// \"words of the prompt\""), or the reason of a failed read ("programa: erro
// ao ler a entrada: reason"). A UTF-8 byte-order mark at the very start of
// the input is skipped; input that starts with a UTF-16 one (either byte
// order) is read as the characters it holds, in UTF-8.
bool le_numero(const char* prompt, short& alvo);
bool le_numero(const char* prompt, float& alvo);
bool le_numero(const char* prompt, double& alvo);

// The number prompt asked again until the target holds a value that passes
// the test (aceito(alvo) true): a number the target cannot hold, and a line
// without a number that leaves a value failing the test, bring the prompt
// back, with no message. An entry with no value yet is to hold one that
// fails the test (the programs start theirs at 0).
template <typename Alvo, typename Teste>
void pede_numero(const char* prompt, Alvo& alvo, Teste aceito) {
    while (!le_numero(prompt, alvo) || !aceito(alvo)) {
    }
}

// The test of most entries: greater than 0 (a NaN is not).
inline constexpr auto positivo = [](auto valor) { return valor > 0; };

// The conversions behind the prompt, for one line of text. They return false,
// and leave the target unchanged, when the line does not begin with a decimal
// number that fits the target (an integer outside 16 bits, a real beyond the
// type's range, "inf", "nan", a hexadecimal form). A real too small for the
// type stores its rounded value (0 or a subnormal). Every digit counts in the
// rounding, however long the number.
bool converte(std::string_view linha, short& alvo);
bool converte(std::string_view linha, float& alvo);
bool converte(std::string_view linha, double& alvo);

// x with that many decimals, as printf's "%.*f" writes it, the same on every
// platform, at texto; returns the end of the text. The room must suffice (a
// double takes at most 310 + decimais characters).
char* escreve_fixo(char* texto, char* fim, double x, int decimais);

} // namespace console
