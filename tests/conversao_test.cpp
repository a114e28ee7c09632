// The conversions between reals and text: std::from_chars and std::to_chars
// where the C++ library has them for reals, the C library's strtof, strtod and
// snprintf where it does not (Emscripten 3.1.6). Both give the same values,
// errors and digits: a table worked out by hand, and where the C++ library
// has them a seeded sweep of the fallback against them.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <version>

#include <gtest/gtest.h>

#include "console/conversao.h"

namespace {

// The number reader's canonical forms: the mantissa 0.DIGITS, a sticky 1
// for digits left out, the exponent.
TEST(Conversao, RealsReadAsTheTableSays) {
    const std::string setecentos_noves = "0." + std::string(799, '9') + "e1";
    const std::string meio = "0.1000000000000000111022302462515654042363166809082031"
                             "25e1";
    const struct {
        std::string texto;
        std::errc erro_d;
        double d;
        std::errc erro_f;
        float f;
    } casos[] = {
        {"0.15e1", std::errc{}, 1.5, std::errc{}, 1.5f},
        {"-0.25e0", std::errc{}, -0.25, std::errc{}, -0.25f},
        {"0.1e1", std::errc{}, 1, std::errc{}, 1},
        {setecentos_noves, std::errc{}, 10, std::errc{}, 10},
        // 1 + 2^-53 exactly: a tie, to the even 1; with a sticky digit, up.
        {meio, std::errc{}, 1, std::errc{}, 1},
        {meio.substr(0, meio.size() - 2) + "1e1", std::errc{}, 1 + 0x1p-52, std::errc{}, 1},
        {"0.1e-310", std::errc{}, 0x0.001d74124e3d1p-1022, std::errc::result_out_of_range, 0},
        {"0.3e-323", std::errc{}, 0x1p-1074, std::errc::result_out_of_range, 0},
        {"0.24e-323", std::errc::result_out_of_range, 0, std::errc::result_out_of_range, 0},
        {"0.1e-44", std::errc{}, 0x1.6d601ad376ab9p-150, std::errc{}, 0x1p-149f},
        {"0.7e-45", std::errc{}, 0x1.ff868bf4d956ap-151, std::errc::result_out_of_range, 0},
        {"0.17976931348623158e309", std::errc{}, 0x1.fffffffffffffp+1023,
         std::errc::result_out_of_range, 0},
        {"0.17976931348623159e309", std::errc::result_out_of_range, 0,
         std::errc::result_out_of_range, 0},
        {"0.34028235e39", std::errc{}, 3.4028235e38, std::errc{}, 0x1.fffffep+127f},
        {"-0.1e-400", std::errc::result_out_of_range, 0, std::errc::result_out_of_range, 0},
        {"0.1e100000", std::errc::result_out_of_range, 0, std::errc::result_out_of_range, 0},
    };
    for (const auto& caso : casos) {
        const char* a = caso.texto.data();
        const char* b = a + caso.texto.size();
        for (const bool c : {false, true}) {
            double d = 42;
            float f = 42;
            const std::errc ed = c ? console::le_real_c(a, b, d) : console::le_real(a, b, d);
            const std::errc ef = c ? console::le_real_c(a, b, f) : console::le_real(a, b, f);
            SCOPED_TRACE(caso.texto.substr(0, 60) + (c ? ", C library" : ""));
            EXPECT_EQ(ed, caso.erro_d);
            EXPECT_EQ(d, caso.erro_d == std::errc{} ? caso.d : 42) << std::hexfloat << d;
            EXPECT_EQ(ef, caso.erro_f);
            EXPECT_EQ(f, caso.erro_f == std::errc{} ? caso.f : 42) << std::hexfloat << f;
        }
    }
}

TEST(Conversao, FixedDecimalsAsPrintfWrites) {
    const struct {
        double x;
        const char* texto;
    } casos[] = {
        {0.0005, "0.001"}, // the double lies just above 0.0005
        {0.0625, "0.062"}, // a tie, to the even
        {2.5e-4, "0.000"},
        {-0.0, "-0.000"},
        {1e22, "10000000000000000000000.000"},
        {0x1.fffffffffffffp+1023,
         "179769313486231570814527423731704356798070567525844996598917476803157260780028538760589"
         "558632766878171540458953514382464234321326889464182768467546703537516986049910576551282"
         "076245490090389328944075868508455133942304583236903222948165808559332123348274797826204"
         "144723168738177180919299881250404026184124858368.000"},
        {HUGE_VAL, "inf"},
    };
    for (const auto& caso : casos) {
        char texto[400];
        for (const bool c : {false, true}) {
            char* fim = c ? console::escreve_fixo_c(texto, texto + sizeof texto, caso.x, 3)
                          : console::escreve_fixo(texto, texto + sizeof texto, caso.x, 3);
            EXPECT_EQ(std::string(texto, fim), caso.texto) << (c ? "C library" : "");
        }
    }
}

#if defined(__cpp_lib_to_chars)
// The fallback beside the C++ library's conversions, on seeded texts and
// values: near ties, subnormals, the edges of the range.
TEST(Conversao, TheCLibraryAgreesWithTheCxxLibrary) {
    std::mt19937_64 g(19);
    for (int i = 0; i < 100000; ++i) {
        double x;
        do {
            std::uint64_t bits = g();
            std::memcpy(&x, &bits, sizeof x);
        } while (!std::isfinite(x));
        // The point halfway to the next double, written to 40 digits.
        const long double meio = (static_cast<long double>(x) + std::nextafter(x, HUGE_VAL)) / 2;
        char texto[80];
        const int n = std::snprintf(texto, sizeof texto, "%.40Le", i % 2 ? meio : x);
        double d1 = 0, d2 = 0;
        float f1 = 0, f2 = 0;
        EXPECT_EQ(console::le_real_c(texto, texto + n, d1),
                  std::from_chars(texto, texto + n, d2).ec)
            << texto;
        EXPECT_EQ(d1, d2) << texto;
        EXPECT_EQ(console::le_real_c(texto, texto + n, f1),
                  std::from_chars(texto, texto + n, f2).ec)
            << texto;
        EXPECT_EQ(f1, f2) << texto;
        char a[400], b[400];
        const int decimais = static_cast<int>(g() % 8);
        EXPECT_EQ(
            std::string(a, console::escreve_fixo_c(a, a + sizeof a, x, decimais)),
            std::string(b,
                        std::to_chars(b, b + sizeof b, x, std::chars_format::fixed, decimais).ptr));
    }
}
#endif

} // namespace
