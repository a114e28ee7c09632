// getch and the number prompt on a real terminal: whole multi-byte keys,
// the mode restored after each key and at the end, end of input.
#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/syscall.h>

#include "processo.h"

namespace {

using teste::restauro;

TEST(ConsoleTerminal, EachKeyIsReadWholeAndNothingIsLeftOver) {
    teste::DiretorioTemporario dir;
    teste::SessaoPty pty(TECLA_PROVA, dir.caminho());
    const struct {
        const char* envio;
        const char* codigo;
    } teclas[] = {
        {"a", "[97]"},
        {"S", "[83]"},
        {"\x1b[A", "[0]"}, // arrow up
        {"x", "[120]"},
        {"\x1b", "[27]"},
        {"\x1bs", "[0]"}, // Esc; Alt+s
        {"\xc3\xa7", "[0]"},
        {"\x1b[15~", "[0]"},
        {"\x1bOP", "[0]"}, // ç; F5; F1
        {"\r", "[10]"},
        {"\x1b[1;5C", "[0]"},
        {"n", "[110]"},              // Enter; Ctrl+right
        {"\xe0\xa4\x85", "[0]"},     // a 3-byte character led by 0xE0
        {"\xf0\x9f\x98\x80", "[0]"}, // a 4-byte character
        {"\x1b[2@x", "[0]"},         // a control sequence ended by @, and a key after it
        {"", "[120]"},
        {"q", "[113]"},
    };
    std::string codigos;
    for (const auto& tecla : teclas) {
        ASSERT_TRUE(pty.espera("tecla? "));
        ASSERT_TRUE(pty.espera_tecla());
        pty.envia(tecla.envio);
        ASSERT_TRUE(pty.espera(tecla.codigo)) << "after sending a key, saw: " << pty.tela();
        codigos += std::string("tecla? ") + tecla.codigo + "\r\n";
    }
    ASSERT_TRUE(pty.espera("numero? "));
    pty.envia("\n  \n2.5 e texto\n");
    ASSERT_TRUE(pty.espera("[2.5]"));
    EXPECT_EQ(pty.termina(), 0);
    // Each key gave exactly one code: no byte of a longer key was left over
    // to be read as a key of its own.
    const size_t inicio = pty.tela().find("tecla? ");
    ASSERT_NE(inicio, std::string::npos);
    EXPECT_EQ(pty.tela().substr(inicio, codigos.size()), codigos);
    // No key was echoed and the terminal is as it was.
    EXPECT_EQ(pty.tela().find("tecla? a"), std::string::npos);
    EXPECT_TRUE(teste::mesmo_modo(pty.modo(), pty.modo_inicial()));
    EXPECT_TRUE(pty.tela().ends_with(restauro));
}

TEST(ConsoleTerminal, EndOfInputAtANumberPromptEndsWithStatusOne) {
    teste::DiretorioTemporario dir;
    teste::SessaoPty pty(TECLA_PROVA, dir.caminho());
    ASSERT_TRUE(pty.espera("tecla? "));
    ASSERT_TRUE(pty.espera_tecla());
    pty.envia("q");
    ASSERT_TRUE(pty.espera("numero? "));
    pty.envia("\x04"); // Ctrl-D on an empty line: end of input
    EXPECT_EQ(pty.termina(), 1);
    EXPECT_TRUE(pty.tela().ends_with("numero? " + restauro));
    EXPECT_TRUE(teste::mesmo_modo(pty.modo(), pty.modo_inicial()));
}

TEST(ConsoleTerminal, SignalDuringAKeyWaitRestoresTheTerminal) {
    for (int sinal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        teste::DiretorioTemporario dir;
        teste::SessaoPty pty(TECLA_PROVA, dir.caminho());
        ASSERT_TRUE(pty.espera("tecla? "));
        ASSERT_TRUE(pty.espera_tecla());
        pty.sinal(sinal);
        EXPECT_EQ(pty.termina(), -1);
        EXPECT_EQ(pty.sinal_final(), sinal);
        EXPECT_TRUE(teste::mesmo_modo(pty.modo(), pty.modo_inicial())) << "signal " << sinal;
        if (sinal != SIGHUP) {
            EXPECT_TRUE(pty.tela().ends_with(restauro)) << "signal " << sinal;
        }
    }
}

TEST(ConsoleTerminal, InterruptKeyEndsTheProgramLikeSigint) {
    teste::DiretorioTemporario dir;
    teste::SessaoPty pty(TECLA_PROVA, dir.caminho());
    ASSERT_TRUE(pty.espera("tecla? "));
    ASSERT_TRUE(pty.espera_tecla());
    pty.envia("\x03"); // Ctrl-C
    EXPECT_EQ(pty.termina(), -1);
    EXPECT_EQ(pty.sinal_final(), SIGINT);
    EXPECT_TRUE(teste::mesmo_modo(pty.modo(), pty.modo_inicial()));
    EXPECT_TRUE(pty.tela().ends_with(restauro));
}

TEST(ConsolePipes, KeysAreLinesAndNoControlSequenceIsWritten) {
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(TECLA_PROVA, "abc\n\nSim\nq\n\n\n7\n", dir.caminho());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.tela, "tecla? [97]\ntecla? [10]\ntecla? [83]\ntecla? [113]\nnumero? [7]\n");
}

TEST(ConsolePipes, OnlyAByteOrderMarkAtTheVeryStartIsSkipped) {
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(TECLA_PROVA,
                                         "\xEF\xBB\xBF"
                                         "abc\n\xEF\xBB\xBFx\nq\n\xEF\xBB\xBF"
                                         "5\n",
                                         dir.caminho());
    EXPECT_EQ(r.status, 0);
    // The second mark is a line's first byte, and the third makes its line no
    // number.
    EXPECT_EQ(r.tela, "tecla? [97]\ntecla? [239]\ntecla? [113]\nnumero? [-1]\n");
}

TEST(ConsolePipes, AByteOrderMarkCutShortIsInput) {
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(TECLA_PROVA, "\xEF\xBBq\nq\n7\n", dir.caminho());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.tela, "tecla? [239]\ntecla? [113]\nnumero? [7]\n");
}

// UTF-16 code units in bytes of the given order, after the byte-order mark.
std::string utf16(const std::vector<unsigned>& unidades, bool little_endian) {
    std::string bytes = little_endian ? "\xFF\xFE" : "\xFE\xFF";
    for (unsigned u : unidades) {
        const char alto = static_cast<char>(u >> 8), baixo = static_cast<char>(u & 0xFF);
        bytes += little_endian ? std::string{baixo, alto} : std::string{alto, baixo};
    }
    return bytes;
}

// After a UTF-16 mark each character is read as its UTF-8 bytes: a key's
// code is its first byte, as for the same text in UTF-8. A lone surrogate
// and an odd last byte are U+FFFD, whose first byte is 239.
TEST(ConsolePipes, UTF16InputIsReadAsItsCharacters) {
    const struct {
        const char* nome;
        std::string entrada;
        std::string tela;
    } casos[] = {
        {"little-endian",
         utf16({'a', '\n', 0xE7, '\n', 0xD83D, 0xDE00, '\n', 'q', '\n', '7', '\n'}, true),
         "tecla? [97]\ntecla? [195]\ntecla? [240]\ntecla? [113]\nnumero? [7]\n"},
        {"big-endian",
         utf16({'S', '\r', '\n', 0x20AC, '\n', 'q', '\n', '2', '.', '5', '\n'}, false),
         "tecla? [83]\ntecla? [226]\ntecla? [113]\nnumero? [2.5]\n"},
        {"lone surrogates", utf16({0xDC00, '\n', 0xD800, 'q', '\n', 'q', '\n', '3'}, true),
         "tecla? [239]\ntecla? [239]\ntecla? [113]\nnumero? [3]\n"},
        {"an odd last byte", utf16({'q', '\n', '4'}, true) + "\n", "tecla? [113]\nnumero? [4]\n"},
        {"the unit after a lone high surrogate",
         utf16({0xD800, '\n', 'a', '\n', 'q', '\n', '6'}, true),
         "tecla? [239]\ntecla? [97]\ntecla? [113]\nnumero? [6]\n"},
        {"an odd byte alone", utf16({}, true) + "q", "tecla? [239]\ntecla? [-1]\nnumero? "},
        {"a mark cut short", "\xFFq\nq\n5\n", "tecla? [255]\ntecla? [113]\nnumero? [5]\n"},
        {"a mark alone", "\xFE\xFF", "tecla? [-1]\nnumero? "},
    };
    for (const auto& caso : casos) {
        teste::DiretorioTemporario dir;
        const auto r = teste::roda_com_pipes(TECLA_PROVA, caso.entrada, dir.caminho());
        EXPECT_EQ(r.status, caso.tela.ends_with("? ") ? 1 : 0) << caso.nome;
        EXPECT_EQ(r.tela, caso.tela) << caso.nome;
    }
}

TEST(ConsolePipes, EndOfInputAtAKeyIsNeitherSNorS) {
    teste::DiretorioTemporario dir;
    const auto r = teste::roda_com_pipes(TECLA_PROVA, "", dir.caminho());
    EXPECT_EQ(r.status, 1); // then the number prompt meets the end of input
    EXPECT_EQ(r.tela, "tecla? [-1]\nnumero? ");
}

TEST(ConsolePipes, AVeryLongLineIsOneEntry) {
    teste::DiretorioTemporario dir;
    const std::string longa =
        "q\n" + std::string(100000, ' ') + "12" + std::string(5000, '9') + "\n3\n";
    const auto r = teste::roda_com_pipes(TECLA_PROVA, longa, dir.caminho());
    EXPECT_EQ(r.status, 0);
    // 12999...9 is beyond the float range: the value stays -1, and the next
    // line is not read as a second entry.
    EXPECT_EQ(r.tela, "tecla? [113]\nnumero? [-1]\n");
}

} // namespace

namespace {

// The system calls of a wait for the rest of a key.
const std::initializer_list<long> esperas = {
#ifdef SYS_poll
    SYS_poll,
#endif
    SYS_ppoll};

TEST(ConsoleTerminal, AnEscapeSequenceSplitAcrossTwoReadsIsOneKey) {
    teste::DiretorioTemporario dir;
    teste::SessaoPty pty(TECLA_PROVA, dir.caminho());
    ASSERT_TRUE(pty.espera("tecla? "));
    ASSERT_TRUE(pty.espera_tecla());
    // Esc alone first, as a slow link delivers it; the rest follows while
    // the program waits for it.
    pty.envia("\x1b");
    ASSERT_TRUE(pty.espera_chamada(esperas)) << pty.chamada();
    pty.envia("[A");
    ASSERT_TRUE(pty.espera("tecla? "));
    ASSERT_TRUE(pty.espera_tecla());
    pty.envia("q");
    ASSERT_TRUE(pty.espera("numero? "));
    pty.envia("1\n");
    EXPECT_EQ(pty.termina(), 0);
    EXPECT_NE(pty.tela().find("tecla? [0]\r\ntecla? [113]\r\n"), std::string::npos) << pty.tela();
}

TEST(ConsoleTerminal, AStopThatDoesNotStopGivesTheKeyModeBack) {
    // The program leads a process group with no shell to continue it, so the
    // system does not stop it: it must take its key mode back at once.
    teste::DiretorioTemporario dir;
    teste::SessaoPty pty(TECLA_PROVA, dir.caminho());
    ASSERT_TRUE(pty.espera("tecla? "));
    ASSERT_TRUE(pty.espera_tecla());
    pty.sinal(SIGTSTP);
    ASSERT_TRUE(pty.espera("\x1b[0m\x1b[?25h")); // given back for the stop
    ASSERT_TRUE(pty.espera("\x1b[?25l"));        // and taken again
    ASSERT_TRUE(pty.espera_tecla(2000));
    pty.envia("a");
    EXPECT_TRUE(pty.espera("[97]", 2000)) << pty.tela();
}

TEST(ConsoleTerminal, AContinuationAfterAStopFromOutsideTakesTheKeyModeBack) {
    // Stopped by another process (kill -STOP, a debugger), which puts the
    // terminal's own mode back, then continued.
    teste::DiretorioTemporario dir;
    teste::SessaoPty pty(TECLA_PROVA, dir.caminho());
    ASSERT_TRUE(pty.espera("tecla? "));
    ASSERT_TRUE(pty.espera_tecla());
    pty.sinal(SIGSTOP);
    ASSERT_TRUE(pty.espera_parada());
    pty.muda_modo(pty.modo_inicial());
    pty.sinal(SIGCONT);
    ASSERT_TRUE(pty.espera_tecla(2000));
    EXPECT_TRUE(pty.espera("\x1b[?25l", 2000)); // the hidden cursor again
    pty.envia("a");
    EXPECT_TRUE(pty.espera("[97]", 2000)) << pty.tela();
}

} // namespace
