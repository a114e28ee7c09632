// The extended format: the integer implementation against the x87 unit bit
// for bit (where long double is that format), rounding cases worked out by
// hand, and the functions against values worked out to 150 digits and
// rounded once to 64 bits; on x86-64 (with GCC's quadmath) and 64-bit ARM
// also a seeded sweep against a 113-bit reference.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "exato/estendido.h"

#if defined(__x86_64__) && !defined(_WIN32) && defined(FILAS_QUADMATH)
#include <quadmath.h>
#define FILAS_REFERENCIA 1
using referencia = __float128;
referencia ref_exp(referencia x) {
    return expq(x);
}
referencia ref_log(referencia x) {
    return logq(x);
}
referencia ref_log1p(referencia x) {
    return log1pq(x);
}
referencia ref_expm1(referencia x) {
    return expm1q(x);
}
referencia ref_lgamma(referencia x) {
    return lgammaq(x);
}
referencia ref_pow(referencia x, int e) {
    return powq(x, e);
}
referencia ref_abs(referencia x) {
    return fabsq(x);
}
int ref_expoente(referencia x) {
    int k = 0;
    frexpq(x, &k);
    return k;
}
#elif defined(__aarch64__) && !defined(_WIN32)
#define FILAS_REFERENCIA 1
using referencia = long double; // binary128, with glibc's 113-bit functions
referencia ref_exp(referencia x) {
    return std::exp(x);
}
referencia ref_log(referencia x) {
    return std::log(x);
}
referencia ref_log1p(referencia x) {
    return std::log1p(x);
}
referencia ref_expm1(referencia x) {
    return std::expm1(x);
}
referencia ref_lgamma(referencia x) {
    return std::lgamma(x);
}
referencia ref_pow(referencia x, int e) {
    return std::pow(x, static_cast<referencia>(e));
}
referencia ref_abs(referencia x) {
    return std::fabs(x);
}
int ref_expoente(referencia x) {
    int k = 0;
    std::frexp(x, &k);
    return k;
}
#endif

namespace {

using exato::Estendido;
using exato::Software;

// The same value, or two NaNs; zeros by their sign.
bool mesmo(long double a, long double b) {
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b);
    }
    return a == b && std::signbit(a) == std::signbit(b);
}

long double sorteia(std::mt19937_64& g) {
    const int tipo = static_cast<int>(g() % 10);
    std::uint64_t m = g() | (std::uint64_t{1} << 63);
    int e;
    if (tipo < 5) {
        e = static_cast<int>(g() % 200) - 100;
    } else if (tipo < 7) {
        e = static_cast<int>(g() % 33000) - 16500; // overflow and underflow
    } else if (tipo < 8) {
        e = static_cast<int>(g() % 140) - 16500; // denormals
    } else {
        e = static_cast<int>(g() % 20) - 64;
    }
    if (tipo == 9) {
        m = g() >> (g() % 64); // short significands, ties
    }
    const long double v = std::ldexp(static_cast<long double>(m), e - 63);
    return (g() & 1) ? -v : v;
}

TEST(Estendido, SoftwareIsTheX87UnitBitForBit) {
    if (!exato::longo_e_x87) {
        GTEST_SKIP() << "long double is not the x87 format here";
    }
    std::mt19937_64 g(18);
    int diferentes = 0;
    for (int i = 0; i < 1000000; ++i) {
        const long double a = sorteia(g);
        long double b = sorteia(g);
        if (g() % 4 == 0) {
            b = a * (1 + static_cast<long double>(static_cast<int>(g() % 5) - 2) * 0x1p-60L);
        }
        const Software x(a), y(b);
        const long double nativo[] = {a + b, a - b, a * b, a / b};
        const Software software[] = {x + y, x - y, x * y, x / y};
        for (int k = 0; k < 4; ++k) {
            if (!mesmo(nativo[k], static_cast<long double>(software[k])) && ++diferentes < 10) {
                ADD_FAILURE() << std::hexfloat << "operation " << k << " of " << a << " and " << b
                              << ": " << nativo[k] << " against "
                              << static_cast<long double>(software[k]);
            }
        }
        if (static_cast<double>(x) != static_cast<double>(a) ||
            static_cast<float>(x) != static_cast<float>(a)) {
            ADD_FAILURE() << std::hexfloat << "narrowing " << a;
        }
        if ((x < y) != (a < b) || (x == y) != (a == b) || (x <= y) != (a <= b)) {
            ADD_FAILURE() << std::hexfloat << "comparison of " << a << " and " << b;
        }
    }
    EXPECT_EQ(diferentes, 0);
}

// Cases with their results worked out by hand: ties to even, the carry into
// the next binade, cancellation, gradual underflow, overflow, the narrowings
// to double and float with their ties and subnormals, the signed zeros and the
// invalid operations; they hold on every target.
TEST(Estendido, RoundsAsTheX87Unit) {
    const long double mais = 0x1p-64L;
    const struct {
        long double a, b;
        char op;
        long double esperado;
    } casos[] = {
        {1, mais, '+', 1},                                 // a tie: to the even 1
        {1, 3 * mais, '+', 1 + 0x1p-62L},                  // a tie: up to the even
        {1, mais + 0x1p-100L, '+', 1 + 0x1p-63L},          // just above the tie
        {1, 0x1.0000000000000002p-64L, '+', 1 + 0x1p-63L}, // above the tie by a sticky bit
        {0x1.fffffffffffffffep0L, mais, '+', 2},           // the carry
        {1, 0x1.0000000000000002p-65L, '-', 1 - 0x1p-64L}, // just below the tie
        {1 + 0x1p-63L, 1, '-', 0x1p-63L},                  // exact cancellation
        {3, 3, '-', 0},                                    // +0
        {-0.0L, -0.0L, '+', -0.0L},                        // -0
        {1, 3, '/', 0xa.aaaaaaaaaaaaaabp-5L},              // a repeating quotient
        {2, 3, '/', 0xa.aaaaaaaaaaaaaabp-4L},
        {0x1p-16000L, 0x1p-440L, '*', 0x1p-16440L}, // a denormal, exact
        {0x3p-16000L, 0x1p-446L, '*', 0x1p-16444L}, // 1.5 units: up to 2
        {0x1p-16000L, 0x1p-446L, '*', 0},           // half a unit: to 0
        {0x1p16000L, 0x1p400L, '*', HUGE_VALL},     // overflow
        {-1, 0, '/', -HUGE_VALL},
    };
    for (const auto& caso : casos) {
        const Estendido a(caso.a), b(caso.b);
        const Estendido r = caso.op == '+'   ? a + b
                            : caso.op == '-' ? a - b
                            : caso.op == '*' ? a * b
                                             : a / b;
        EXPECT_TRUE(mesmo(exato::longo(r), caso.esperado))
            << std::hexfloat << caso.a << " " << caso.op << " " << caso.b << " = "
            << exato::longo(r) << ", not " << caso.esperado;
        const Software sa(caso.a), sb(caso.b);
        const Software s = caso.op == '+'   ? sa + sb
                           : caso.op == '-' ? sa - sb
                           : caso.op == '*' ? sa * sb
                                            : sa / sb;
        EXPECT_TRUE(mesmo(static_cast<long double>(s), caso.esperado))
            << std::hexfloat << "integer arithmetic: " << caso.a << " " << caso.op << " " << caso.b
            << " = " << static_cast<long double>(s);
    }
    // Invalid operations give a NaN.
    const Software zero(0.0), infinito(HUGE_VAL);
    for (const Software nan : {zero / zero, infinito - infinito, zero * infinito}) {
        EXPECT_TRUE(std::isnan(static_cast<long double>(nan)));
        EXPECT_FALSE(nan == nan);
        EXPECT_FALSE(nan < zero || nan <= zero || zero < nan);
    }
    // The narrowings: ties to even, subnormals, overflow.
    const struct {
        long double x;
        double d;
        float f;
    } estreitos[] = {
        {1 + 0x1p-53L, 1, 1},
        {1 + 0x3p-53L, 1 + 0x1p-51, 1},
        {1 + 0x1p-24L + 0x1p-60L, 1 + 0x1p-24, 1 + 0x1p-23f},
        {0x1.8p-1075L, 0x1p-1074, 0},
        {0x1p-1075L, 0, 0},
        {0x1.8p-150L, 0x1.8p-150, 0x1p-149f},
        {0x1p400L, 0x1p400, HUGE_VALF},
        {0x1p1024L, HUGE_VAL, HUGE_VALF},
        {-0x1.fffffffffffffffep1023L, -HUGE_VAL, -HUGE_VALF},
    };
    for (const auto& e : estreitos) {
        for (const Software s : {Software(e.x), Software(Estendido(e.x).partes())}) {
            EXPECT_EQ(static_cast<double>(s), e.d) << std::hexfloat << e.x;
            EXPECT_EQ(static_cast<float>(s), e.f) << std::hexfloat << e.x;
        }
        EXPECT_EQ(static_cast<double>(Estendido(e.x)), e.d) << std::hexfloat << e.x;
        EXPECT_EQ(static_cast<float>(Estendido(e.x)), e.f) << std::hexfloat << e.x;
    }
}

// A long double literal read into the format is the format's nearest value
// on every target (binary128's literal rounded once more): the printed-value
// check's tolerance of 1e-6 and the other constants are alike everywhere.
TEST(Estendido, LiteralsAreTheNearestValues) {
    const Estendido milhao = 1000000;
    EXPECT_TRUE(Estendido(1e-6L) == Estendido(1) / milhao);
    EXPECT_TRUE(Estendido(1e-5L) == Estendido(1) / Estendido(100000));
    EXPECT_TRUE(Estendido(0.1L) == Estendido(1) / Estendido(10));
    EXPECT_TRUE(Estendido(1e12L) == milhao * milhao);
}

// The nearest whole number, ties to even, as nearbyint rounds.
TEST(Estendido, NearestWholeNumber) {
    const struct {
        long double x, esperado;
    } casos[] = {
        {0.5L, 0},
        {1.5L, 2},
        {2.5L, 2},
        {-0.5L, -0.0L},
        {-2.5L, -2},
        {0.49999L, 0},
        {-3.7L, -4},
        {1e20L, 1e20L},
        {0x1p-16440L, 0},
        {0x1.0000000000000002p+62L, 0x1p+62L}, // 2^62 + 1/2: to the even
        {0x1.fffffffffffffffep-1L, 1},
    };
    for (const auto& caso : casos) {
        EXPECT_TRUE(mesmo(exato::longo(exato::inteiro_proximo(Estendido(caso.x))), caso.esperado))
            << std::hexfloat << caso.x;
    }
}

// A double's or a float's store: within the type's range the type's own
// rounding (subnormals too), past it the same bits with the format's exponent
// instead of an infinity, a tie to the even one.
TEST(Estendido, NarrowStoresKeepTheirBitsPastTheRange) {
    const long double dmax = std::numeric_limits<double>::max();
    const long double fmax = std::numeric_limits<float>::max();
    const struct {
        long double x, duplo, simples;
    } casos[] = {
        {1 + 0x1p-60L, 1, 1},
        {0.1L, 0.1, 0.1f},
        {0x1.8p-1074L, 0x1p-1073, 0},     // a double subnormal's tie, to the even
        {dmax, dmax, 0x1p+1024L},         // past a float: its 24 bits carried up
        {2 * dmax, 2 * dmax, 0x1p+1025L}, // past a double: its 53 bits kept
        {0x1.00000000000008p+1100L, 0x1p+1100L, 0x1p+1100L},               // tie, to the even
        {0x1.00000000000018p+1100L, 0x1.0000000000002p+1100L, 0x1p+1100L}, // tie, to the even
        {0x1.000001p+200L, 0x1.000001p+200L, 0x1p+200L},                   // float tie
        {0x1.000003p+200L, 0x1.000003p+200L, 0x1.000004p+200L},
        {-0x1.fffffffffffffffep+2000L, -0x1p+2001L, -0x1p+2001L}, // carried up
        {fmax + 0x1p103L, fmax + 0x1p103L, 0x1p128L},             // where a float overflows
    };
    for (const auto& caso : casos) {
        EXPECT_TRUE(mesmo(exato::longo(exato::como_duplo(Estendido(caso.x))), caso.duplo))
            << std::hexfloat << caso.x;
        EXPECT_TRUE(mesmo(exato::longo(exato::como_simples(Estendido(caso.x))), caso.simples))
            << std::hexfloat << caso.x;
    }
    EXPECT_TRUE(std::isinf(exato::longo(exato::como_duplo(Estendido(HUGE_VALL)))));
    EXPECT_TRUE(std::isnan(exato::longo(exato::como_simples(Estendido(NAN)))));
}

// Fixed decimals as printf writes them, from the exact value.
TEST(Estendido, FixedDecimalsFromTheExactValue) {
    const struct {
        long double x;
        int decimais;
        const char* texto;
    } casos[] = {
        {0x1p-21L, 6, "0.000000"},   // 4.77e-7
        {0x1.2p-20L, 6, "0.000001"}, // 1.07e-6
        {0.0625L, 3, "0.062"},       // a tie, to the even
        {0.1875L, 3, "0.188"},       // a tie, to the even
        {-0.0L, 6, "-0.000000"},
        {1e20L, 6, "100000000000000000000.000000"},
        {0x1p100L, 0, "1267650600228229401496703205376"},
        {14190384639925794337.0L, 6, "14190384639925794337.000000"},
        {HUGE_VALL, 6, "inf"},
        {-HUGE_VALL, 6, "-inf"},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(exato::decimal_fixo(Estendido(caso.x), caso.decimais), caso.texto);
    }
    // 2^16000 has 4817 digits, and ends in 6.
    const std::string grande = exato::decimal_fixo(Estendido(0x1p16000L), 0);
    EXPECT_EQ(grande.size(), 4817u);
    EXPECT_EQ(grande.back(), '6');
#if !defined(__EMSCRIPTEN__)
    // Beside the C library's printf, which is exact here.
    std::mt19937_64 g(16);
    for (int i = 0; i < 20000; ++i) {
        const bool amplo = i % 10 == 0;
        const int e = static_cast<int>(g() % (amplo ? 33000 : 200)) - (amplo ? 16500 : 120);
        const long double x = std::ldexp(static_cast<long double>(g() | std::uint64_t{1} << 63), e);
        const int decimais = i % 10;
        const long double y = (g() & 1) ? -x : x;
        char texto[6000];
        std::snprintf(texto, sizeof texto, "%.*Lf", decimais, y);
        EXPECT_EQ(exato::decimal_fixo(Estendido(y), decimais), texto) << std::hexfloat << y;
    }
#endif
}

// Values worked out to 150 digits and rounded once to 64 bits: the functions
// give them exactly.
TEST(Estendido, FunctionsGiveTheWorkedValues) {
    const struct {
        Estendido (*funcao)(Estendido);
        double x;
        long double esperado;
    } casos[] = {
        {exato::exp, -0x1.57c0000000000p+13, 0xa3a8bc537a427c0fp-15933L},
        {exato::exp, -0x1.5e20000000000p+9, 0xd7aff4d242e472b8p-1074L},
        {exato::exp, -0x1.4000000000000p+4, 0x8da432af9b933730p-92L},
        {exato::exp, -0x1.0000000000000p+0, 0xbc5ab1b16779be35p-65L},
        {exato::exp, -0x1.b7cdfd9d7bdbbp-34, 0xffffffff920c8099p-64L},
        {exato::exp, 0x1.b7cdfd9d7bdbbp-34, 0x8000000036f9bfb4p-63L},
        {exato::exp, 0x1p-62, 1 + 0x1p-62L}, // 2^-125 above it: not yet 1
        {exato::exp, -0x1p-62, 1 - 0x1p-62L},
        {exato::exp, 0x1.0000000000000p-1, 0xd3094c70f034de4cp-63L},
        {exato::exp, 0x1.0000000000000p+0, 0xadf85458a2bb4a9bp-62L},
        {exato::exp, 0x1.4000000000000p+3, 0xac14ee7ca82afcf8p-49L},
        {exato::exp, 0x1.9000000000000p+6, 0x9a4a54d8b8dfa566p+81L},
        {exato::exp, 0x1.5e40000000000p+9, 0xc312e3ea7ab61399p+947L},
        {exato::exp, 0x1.57c0000000000p+13, 0xc838961a26b2addap+15806L},
        {exato::log, 0x1.56e1fc2f8f359p-997, -0xacb1a23fc3fda9aap-54L},
        {exato::log, 0x1.0000000000000p-1, -0xb17217f7d1cf79acp-64L},
        {exato::log, 0x1.fffffffffffffp-1, -0x8000000000000200p-116L},
        {exato::log, 0x1.0000000000001p+0, 0xfffffffffffff800p-116L},
        {exato::log, 0x1.0000000000000p+1, 0xb17217f7d1cf79acp-64L},
        {exato::log, 0x1.4000000000000p+3, 0x935d8dddaaa8ac17p-62L},
        {exato::log, 0x1.7e43c8800759cp+996, 0xacb1a23fc3fda9acp-54L},
        {exato::log, 0x0.0000000000001p-1022, -0xba1c2a236b8e1b1dp-54L},
        {exato::log1p, -0x1.ccccccccccccdp-1, -0x935d8dddaaa8b017p-62L},
        {exato::log1p, -0x1.0000000000000p-1, -0xb17217f7d1cf79acp-64L},
        {exato::log1p, -0x1.b7cdfd9d7bdbbp-34, -0xdbe6feceed271a19p-97L},
        {exato::log1p, 0x1.4484bfeebc2a0p-100, 0xa2425ff75e150000p-163L},
        {exato::log1p, 0x1.3333333333333p-2, 0x86549bdf0dceddafp-65L},
        {exato::log1p, 0x1.0000000000000p-1, 0xcf991f65fcc25f96p-65L},
        {exato::log1p, 0x1.8000000000000p-1, 0x8f42faf3820681efp-64L},
        {exato::log1p, 0x1.2a05f20000000p+33, 0xb834f15518c27318p-59L},
        {exato::expm1, -0x1.9000000000000p+5, -0x8000000000000000p-63L},
        {exato::expm1, -0x1.0000000000000p+0, -0xa1d2a7274c4320e5p-64L},
        {exato::expm1, -0x1.0000000000000p-1, -0xc974d039069f6018p-65L},
        {exato::expm1, -0x1.b7cdfd9d7bdbbp-34, -0xdbe6fece8eb495e7p-97L},
        {exato::expm1, 0x1.79ca10c924223p-67, 0xbce5086492111800p-130L},
        {exato::expm1, 0x1.0000000000000p-2, 0x916bc787d030ccedp-65L},
        {exato::expm1, 0x1.0000000000000p-1, 0xa61298e1e069bc97p-64L},
        {exato::expm1, 0x1.051eb851eb852p-1, 0xaa5086149bfdda83p-64L},
        {exato::expm1, 0x1.8000000000000p+1, 0x98af2dfb7d882f97p-59L},
        {exato::expm1, 0x1.6800000000000p+6, 0xe58847fdf60b1e4cp+66L},
    };
    for (const auto& caso : casos) {
        EXPECT_TRUE(mesmo(exato::longo(caso.funcao(Estendido(caso.x))), caso.esperado))
            << std::hexfloat << caso.x << ": " << exato::longo(caso.funcao(Estendido(caso.x)))
            << ", not " << caso.esperado;
    }
    const struct {
        int n;
        long double esperado;
    } fatoriais[] = {
        {2, 0xb17217f7d1cf79acp-64L},     {10, 0xf1abac84aa68a55ep-60L},
        {99, 0xb3912da43ca3102dp-55L},    {100, 0xb5dea3dbb34db2ddp-55L},
        {101, 0xb82d602096c4f8f5p-55L},   {170, 0xb0a4ad0d450ea770p-54L},
        {1000, 0xb8c106827175b2cep-51L},  {32767, 0x965a6d855557e773p-45L},
        {32768, 0x965bba3b424890d8p-45L},
    };
    for (const auto& caso : fatoriais) {
        EXPECT_TRUE(mesmo(exato::longo(exato::ln_fatorial(caso.n)), caso.esperado))
            << "ln " << caso.n << "!: " << std::hexfloat
            << exato::longo(exato::ln_fatorial(caso.n));
    }
    EXPECT_EQ(exato::longo(exato::ln_fatorial(0)), 0);
    EXPECT_EQ(exato::longo(exato::ln_fatorial(1)), 0);
    const struct {
        double x;
        int e;
        long double esperado;
    } potencias[] = {
        {0x1.000001ad7f29bp+0, 32767, 0x806b8c086f1dfc4ep-63L},
        {0x1.0000000000000p+1, 16383, 0x8000000000000000p+16320L},
        {0x1.4000000000000p+3, 4000, 0xd1ba8323fe558c61p+13224L},
        {0x1.7e43c8800759cp+996, 170, HUGE_VALL},
        {0x1.0000000000000p-1, 16445, 0x1p-16445L},
        {0x1.0000000000000p-1, 16446, 0.0L},
        {0x1.8000000000000p+1, 40, 0xa8b8b452291fe821p+0L},
        {0x1.56e1fc2f8f359p-997, 50, 0.0L},
        {0x1.ccccccccccccdp-1, 1000, 0xff73a09ed61a093dp-216L},
        {0x1.c000000000000p+2, 0, 0x8000000000000000p-63L},
        {0x0.0p+0, 5, 0.0L},
    };
    for (const auto& caso : potencias) {
        EXPECT_TRUE(mesmo(exato::longo(exato::potencia_estendida(caso.x, caso.e)), caso.esperado))
            << std::hexfloat << caso.x << "^" << std::dec << caso.e << ": " << std::hexfloat
            << exato::longo(exato::potencia_estendida(caso.x, caso.e));
    }
    // The edges of the domains.
    EXPECT_TRUE(std::isinf(exato::longo(exato::log(Estendido(0)))));
    EXPECT_TRUE(std::isnan(exato::longo(exato::log(Estendido(-1)))));
    EXPECT_TRUE(std::isinf(exato::longo(exato::log1p(Estendido(-1)))));
    EXPECT_TRUE(std::isnan(exato::longo(exato::log1p(Estendido(-2)))));
    EXPECT_EQ(exato::longo(exato::exp(Estendido(-20000))), 0);
    EXPECT_TRUE(std::isinf(exato::longo(exato::exp(Estendido(12000)))));
    EXPECT_EQ(exato::longo(exato::expm1(Estendido(-HUGE_VAL))), -1);
    EXPECT_EQ(exato::longo(exato::log1p(Estendido(0x1p-300))), 0x1p-300L);
    EXPECT_EQ(exato::longo(exato::expm1(Estendido(-0x1p-300))), -0x1p-300L);
}

#if defined(FILAS_REFERENCIA)
// Units of the last place of the 64-bit result.
double erro(long double valor, referencia certo) {
    if (certo == 0 || !std::isfinite(static_cast<long double>(certo))) {
        return mesmo(valor, static_cast<long double>(certo)) ? 0 : 1e9;
    }
    const int k = ref_expoente(certo);
    if (k < -16380 || k > 16380) {
        return 0; // beyond the normal range: the worked values above
    }
    const referencia ulp = std::ldexp(1.0L, k - 64);
    return static_cast<double>(ref_abs((static_cast<referencia>(valor) - certo) / ulp));
}

// Against a 113-bit reference, each function within a hair of half a unit of
// the last place, the bound of a result with relative error below 2^-88
// rounded once.
TEST(Estendido, FunctionsAgainstA113BitReference) {
    std::mt19937_64 g(1818);
    std::uniform_real_distribution<double> u(0, 1);
    double pior[6] = {};
    for (int i = 0; i < 20000; ++i) {
        const long double pequeno = (u(g) * 2 - 1) * std::exp2(u(g) * 40 - 20);
        const long double qualquer = std::ldexp(u(g) + 0.5, static_cast<int>(u(g) * 2000) - 1000);
        const long double amplo = (u(g) * 2 - 1) * 11000;
        const long double x_exp = i % 2 ? pequeno : amplo;
        pior[0] =
            std::max(pior[0], erro(exato::longo(exato::exp(Estendido(x_exp))), ref_exp(x_exp)));
        pior[1] = std::max(pior[1],
                           erro(exato::longo(exato::log(Estendido(qualquer))), ref_log(qualquer)));
        const long double x1 = pequeno <= -1 ? -0.999 : pequeno; // a double: exact in the format
        pior[2] = std::max(pior[2], erro(exato::longo(exato::log1p(Estendido(x1))), ref_log1p(x1)));
        const long double xm = i % 2 ? pequeno : (u(g) * 2 - 1) * 200;
        pior[3] = std::max(pior[3], erro(exato::longo(exato::expm1(Estendido(xm))), ref_expm1(xm)));
        const int n = 2 + static_cast<int>(g() % 32767);
        pior[4] = std::max(pior[4], erro(exato::longo(exato::ln_fatorial(n)),
                                         ref_lgamma(static_cast<referencia>(n) + 1)));
        const double base = i % 2 ? 1 + (u(g) - 0.5) * 1e-3 : u(g) * 4;
        const int e = static_cast<int>(g() % (i % 2 ? 32768 : 3000));
        pior[5] = std::max(
            pior[5], erro(exato::longo(exato::potencia_estendida(base, e)), ref_pow(base, e)));
    }
    const char* nomes[] = {"exp", "log", "log1p", "expm1", "ln n!", "power"};
    for (int k = 0; k < 6; ++k) {
        EXPECT_LE(pior[k], 0.5001) << nomes[k];
    }
}
#endif

} // namespace
