// Standard input as the console decodes it, every byte it gives: UTF-16
// after its byte-order mark as the characters' UTF-8 bytes, at the edges of
// each length of UTF-8 and of the surrogate ranges, and a start that only
// looks like a mark as the bytes it is.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console/entrada.h"

namespace {

// Every byte that the console's input gives for these bytes on standard
// input, read in a child process.
std::string decodificado(const std::string& bytes) {
    int entrada[2], saida[2];
    if (pipe(entrada) != 0 || pipe(saida) != 0) {
        return "pipe failed";
    }
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(entrada[0], STDIN_FILENO);
        for (int fd : {entrada[0], entrada[1], saida[0]}) {
            close(fd);
        }
        std::string lido;
        for (int byte; (byte = console::entrada().byte()) != EOF;) {
            lido += static_cast<char>(byte);
        }
        (void)!write(saida[1], lido.data(), lido.size());
        _exit(0);
    }
    close(entrada[0]);
    close(saida[1]);
    // The bytes are few: the pipe holds them all.
    (void)!write(entrada[1], bytes.data(), bytes.size());
    close(entrada[1]);
    std::string lido;
    char bloco[256];
    for (ssize_t n; (n = read(saida[0], bloco, sizeof bloco)) > 0;) {
        lido.append(bloco, static_cast<size_t>(n));
    }
    close(saida[0]);
    waitpid(pid, nullptr, 0);
    return lido;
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

TEST(ConsoleInput, UTF16CharactersGiveEveryByteOfTheirUTF8) {
    const struct {
        std::vector<unsigned> unidades;
        std::string utf8;
    } casos[] = {
        {{0x7F}, "\x7F"},
        {{0x80}, "\xC2\x80"},
        {{0x7FF}, "\xDF\xBF"},
        {{0x800}, "\xE0\xA0\x80"},
        {{0xD7FF}, "\xED\x9F\xBF"},
        {{0xE000}, "\xEE\x80\x80"},
        {{0xFFFF}, "\xEF\xBF\xBF"},
        {{0xD800, 0xDC00}, "\xF0\x90\x80\x80"},
        {{0xD8BF, 0xDFFF}, "\xF0\xBF\xBF\xBF"},
        {{0xDBFF, 0xDC00}, "\xF4\x8F\xB0\x80"},
        {{0xDBFF, 0xDFFF}, "\xF4\x8F\xBF\xBF"},
        // A high surrogate without its low one, and a low one alone: U+FFFD,
        // and the unit after the high one is read as itself.
        {{0xDBFF, 'a'},
         "\xEF\xBF\xBD"
         "a"},
        {{0xD800, 0xE000}, "\xEF\xBF\xBD\xEE\x80\x80"},
        {{0xDC00}, "\xEF\xBF\xBD"},
        {{0xDFFF}, "\xEF\xBF\xBD"},
    };
    for (const auto& caso : casos) {
        for (bool le : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << std::hex << caso.unidades[0] << (le ? " LE" : " BE"));
            EXPECT_EQ(decodificado(utf16(caso.unidades, le)), caso.utf8);
        }
    }
}

// Only FF FE and FE FF are UTF-16 marks: two equal bytes at the start are
// input, as they came.
TEST(ConsoleInput, AStartThatIsNoMarkIsReadAsItsBytes) {
    for (const std::string bytes :
         {"\xFF\xFF\n1\n", "\xFE\xFE\n1\n", "\xFF\n", "\xFE", "\xEF\xBB"}) {
        EXPECT_EQ(decodificado(bytes), bytes);
    }
}

} // namespace
