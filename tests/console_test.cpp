// The conversions behind the number prompt, line by line.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "console/console.h"

namespace {

struct CasoInteiro {
    const char* linha;
    std::optional<short> esperado; // nullopt: the target keeps its value
};

TEST(NumberReader, ShortConversion) {
    const CasoInteiro casos[] = {
        {"3", 3},
        {"  42 e mais texto", 42},
        {"\t7\r", 7},
        {"+7", 7},
        {"-5", -5},
        {"2.5", 2},
        {"1 2", 1},
        {"1e3", 1},
        {"007", 7},
        {"32767", 32767},
        {"-32768", -32768},
        {"32768", std::nullopt},
        {"-32769", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"abc", std::nullopt},
        {"x1", std::nullopt},
        {"- 5", std::nullopt},
        {"+-5", std::nullopt},
        {"0x10", std::nullopt},
        {"00x5", 0}, // two zeros, then a letter: no hexadecimal form
        {".5", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& caso : casos) {
        short alvo = 77;
        const bool lido = console::converte(caso.linha, alvo);
        EXPECT_EQ(lido, caso.esperado.has_value()) << '"' << caso.linha << '"';
        EXPECT_EQ(alvo, caso.esperado.value_or(77)) << '"' << caso.linha << '"';
    }
}

template <typename Real>
struct CasoReal {
    const char* linha;
    std::optional<Real> esperado;
};

// Bit for bit, so that -0 and subnormals count (memcmp: Emscripten 3.1.6's
// libc++ has no std::bit_cast).
template <typename Real>
bool mesmos_bits(Real a, Real b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

template <typename Real, size_t N>
void confere(const CasoReal<Real> (&casos)[N]) {
    for (const auto& caso : casos) {
        Real alvo = 77;
        const bool lido = console::converte(caso.linha, alvo);
        EXPECT_EQ(lido, caso.esperado.has_value()) << '"' << caso.linha << '"';
        EXPECT_TRUE(mesmos_bits(alvo, caso.esperado.value_or(Real{77})))
            << '"' << caso.linha << "\" gave " << alvo;
    }
}

TEST(NumberReader, FloatConversion) {
    const CasoReal<float> casos[] = {
        {"1", 1.0f},
        {"   2.5 resto", 2.5f},
        {"1,5", 1.0f},
        {"0.1", 0.1f},
        {".5", 0.5f},
        {"-.5", -0.5f},
        {"5.", 5.0f},
        {"+0.25", 0.25f},
        {"1e3", 1000.0f},
        {"2E-1", 0.2f},
        {"1e", 1.0f},
        {"1e+", 1.0f},
        {"3 4", 3.0f},
        {"-2", -2.0f},
        {"3.4e38", 3.4e38f},
        {"3.5e38", std::nullopt},
        {"1e39", std::nullopt},
        {"-1e39", std::nullopt},
        {"1e400", std::nullopt},
        {"1e-40", 1e-40f},
        {"1e-50", 0.0f},
        {"-1e-50", -0.0f},
        {"1e-9999", 0.0f},
        {"inf", std::nullopt},
        {"-inf", std::nullopt},
        {"infinity", std::nullopt},
        {"nan", std::nullopt},
        {"NAN", std::nullopt},
        {"0x1p3", std::nullopt},
        {"0X10", std::nullopt},
        {"00x5", 0.0f},
        {"0.0x5", 0.0f},
        {"abc", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"e5", std::nullopt},
        {"", std::nullopt},
    };
    confere(casos);
}

// Numbers longer than any fixed buffer: every digit still decides the value.
TEST(NumberReader, LongNumbersAreRoundedFromAllTheirDigits) {
    const std::string zeros(3000, '0');
    // 1 + 2^-53 lies halfway between 1 and the next double; a single 1 far
    // behind it tips the rounding upwards.
    const std::string metade = "1.00000000000000011102230246251565404236316680908203125";
    struct Caso {
        std::string linha;
        std::optional<double> esperado;
    };
    const Caso casos[] = {
        {metade, 1.0},
        {metade + zeros + "1", std::nextafter(1.0, 2.0)},
        {metade + zeros, 1.0},
        {"0." + zeros + "5e3001", 5.0},
        // An exponent of five digits, beyond a small cap, still counts whole.
        {"0." + std::string(9999, '0') + "1e10000", 1.0},
        {"1" + zeros + "e-3000", 1.0},
        {"-0000" + zeros + "2.5", -2.5},
        {"1" + zeros, std::nullopt},
        {"0." + zeros + "1", 0.0},
        {std::string(5000, ' ') + "0.25 depois", 0.25},
        {"1e999999999999999999999", std::nullopt},
        {"1e-999999999999999999999", 0.0},
        {"2e-324", 0.0},
        {"3e-324", std::numeric_limits<double>::denorm_min()},
    };
    for (const auto& caso : casos) {
        double alvo = 77;
        const bool lido = console::converte(caso.linha, alvo);
        EXPECT_EQ(lido, caso.esperado.has_value()) << caso.linha.substr(0, 60);
        EXPECT_TRUE(mesmos_bits(alvo, caso.esperado.value_or(77.0)))
            << caso.linha.substr(0, 60) << " gave " << alvo;
    }
    float f = 77;
    EXPECT_TRUE(console::converte("0." + zeros + "15e3000", f));
    EXPECT_EQ(f, 0.15f);
    EXPECT_TRUE(console::converte("8e-46", f)); // rounds up to the smallest subnormal
    EXPECT_EQ(f, std::numeric_limits<float>::denorm_min());
    short k = 77;
    EXPECT_TRUE(console::converte(zeros + "12", k));
    EXPECT_EQ(k, 12);
    EXPECT_FALSE(console::converte("1" + zeros, k));
    EXPECT_EQ(k, 12);
}

TEST(NumberReader, DoubleConversion) {
    const CasoReal<double> casos[] = {
        {"0.1", 0.1},
        {"2", 2.0},
        {"1,5", 1.0},
        {"1e308", 1e308},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"1e309", std::nullopt},
        {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
        {"1e-400", 0.0},
        {"3.5e38", 3.5e38},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"0x10", std::nullopt},
        {"letras", std::nullopt},
    };
    confere(casos);
}

} // namespace
