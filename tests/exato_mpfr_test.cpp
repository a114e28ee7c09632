// The power and the logarithm against MPFR, which rounds exactly: the error
// bounds of the double-double values stated in exato.h, and the nearest
// double wherever the exact value lies farther than that bound from halfway
// between two doubles. Seeded arguments over the whole range, those the
// programs pass, and hard cases: powers that are exactly halfway (ties to
// even) and arguments whose exact value lies within 2^-28 of an ulp of
// halfway, found by a search of some 2 * 10^9 random arguments.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include <gtest/gtest.h>
#include <mpfr.h>

#include "exato/exato.h"
#include "referencia_mpfr.h"

namespace {

// |a - b| / |b|, as a double (b not 0).
double erro_relativo(const Numero& a, const Numero& b) {
    Numero d;
    mpfr_sub(d.v, a.v, b.v, MPFR_RNDN);
    mpfr_div(d.v, d.v, b.v, MPFR_RNDN);
    return std::fabs(mpfr_get_d(d.v, MPFR_RNDN));
}

// The double-double p, times 2^expoente, exactly.
void de_duplo(Numero& n, exato::Duplo p, long expoente = 0) {
    Numero baixo;
    mpfr_set_d(n.v, p.alto, MPFR_RNDN);
    mpfr_set_d(baixo.v, p.baixo, MPFR_RNDN);
    mpfr_add(n.v, n.v, baixo.v, MPFR_RNDN);
    mpfr_mul_2si(n.v, n.v, expoente, MPFR_RNDN);
}

// Whether the exact value v lies within folga (relative) of halfway between
// the two doubles around it: then a value with that error may round either way.
bool perto_do_meio(const Numero& v, double folga) {
    const double d = mpfr_get_d(v.v, MPFR_RNDN);
    Numero meio, vizinho;
    mpfr_set_d(meio.v, d, MPFR_RNDN);
    const double outro =
        mpfr_cmp_d(v.v, d) > 0 ? std::nextafter(d, INFINITY) : std::nextafter(d, -INFINITY);
    mpfr_set_d(vizinho.v, outro, MPFR_RNDN);
    mpfr_add(meio.v, meio.v, vizinho.v, MPFR_RNDN);
    mpfr_div_2ui(meio.v, meio.v, 1, MPFR_RNDN);
    return erro_relativo(meio, v) <= 2 * folga;
}

// Checks one logarithm: both stages within their bounds, the result the
// nearest double. Returns whether the exact value lay within the quick
// stage's bound of halfway (where the rounding test must hand over).
bool confere_logaritmo(double u) {
    Numero x, exato_ln, quick, duplo;
    mpfr_set_d(x.v, u, MPFR_RNDN);
    mpfr_log(exato_ln.v, x.v, MPFR_RNDN);
    const double esperado = mpfr_get_d(exato_ln.v, MPFR_RNDN);
    if (u == 1) {
        EXPECT_EQ(exato::logaritmo(u), 0);
        return false;
    }
    de_duplo(quick, exato::logaritmo_rapido(u));
    de_duplo(duplo, exato::logaritmo_duplo(u));
    EXPECT_LT(erro_relativo(quick, exato_ln), 0x1p-67) << std::hexfloat << u;
    EXPECT_LT(erro_relativo(duplo, exato_ln), 0x1p-97) << std::hexfloat << u;
    if (!perto_do_meio(exato_ln, 0x1p-97)) {
        EXPECT_EQ(exato::logaritmo(u), esperado) << std::hexfloat << u;
    }
    return perto_do_meio(exato_ln, 0x1p-60);
}

// Checks one power in the normal range: within e 2^-102, the nearest double.
void confere_potencia(double x, int e) {
    Numero base, exata, duplo;
    mpfr_set_d(base.v, std::fabs(x), MPFR_RNDN);
    mpfr_pow_si(exata.v, base.v, e, MPFR_RNDN);
    long long expoente = 0;
    const exato::Duplo p = exato::potencia_duplo(std::fabs(x), e, expoente);
    de_duplo(duplo, p, static_cast<long>(expoente));
    const double cota = e * 0x1p-102;
    if (e > 1) {
        EXPECT_LT(erro_relativo(duplo, exata), cota) << std::hexfloat << x << "^" << std::dec << e;
    } else {
        EXPECT_EQ(erro_relativo(duplo, exata), 0);
    }
    const long ordem = mpfr_get_exp(exata.v); // 2^(ordem-1) <= x^e < 2^ordem
    if (ordem < -1020 || ordem > 1024 || perto_do_meio(exata, cota)) {
        return; // beyond the normal range the C library answers
    }
    const double esperado = mpfr_get_d(exata.v, MPFR_RNDN);
    EXPECT_EQ(exato::potencia(x, e), (x < 0 && e % 2) ? -esperado : esperado)
        << std::hexfloat << x << "^" << std::dec << e;
}

TEST(ExatoMpfr, LogarithmHardCases) {
    const double casos[] = {
        0x1.b9ad3f3ae0828p+107, 0x1.eebc5db3425c3p-721, 0x1.ae4280b95d959p-1,
        0x1.3393402de988fp+405, 0x1.9bb5b8d7c2da5p+83,  0x1.cf261d9854982p-463,
        0x1.dc533e03eca0fp-1,   0x1.90c9f4bcbe483p-545, 0x1.519d2718f12b1p+921,
        0x1.2b823ded60ac4p-1,   0x1.9ba15b4e5a386p+475, 0x1.9615ffaf1ca79p-1,
        0x1.434739b729605p-39,
    };
    for (const double u : casos) {
        EXPECT_TRUE(confere_logaritmo(u)) << std::hexfloat << u << " is not a hard case";
    }
    // The edges of the range and of the table, and around 1.
    const double bordas[] = {
        0x1p-1074,
        0x1.fffffffffffffp-1023,
        0x1p-1022,
        0x1.fffffffffffffp+1023,
        0x1.6a09e667f3bccp-1,
        0x1.6a09e667f3bcdp-1,
        0x1.6a09e667f3bcdp+0,
        0x1.6a09e667f3bccp+0,
        0x1.0000000000001p+0,
        0x1.fffffffffffffp-1,
        0x1.004p+0,
        0x1.003ffffffffffp+0,
        1,
    };
    for (const double u : bordas) {
        confere_logaritmo(u);
    }
}

TEST(ExatoMpfr, LogarithmSeededSweep) {
    std::mt19937_64 gerador(20261223);
    std::uniform_int_distribution<std::uint32_t> palavra;
    int entregues = 0;
    for (int i = 0; i < 300000; ++i) {
        double u = 0;
        switch (i % 3) {
        case 0: { // any positive finite double, subnormals included
            std::uint64_t bits = gerador() % 0x7FF0000000000000ull;
            std::memcpy(&u, &bits, sizeof u);
            break;
        }
        case 1: // tracequeue's draws
            u = (palavra(gerador) | 1u) * 2.32830643708e-10;
            break;
        default: // near 1, where the table's first entries serve
            u = 1 + std::ldexp(static_cast<double>(palavra(gerador)) - 0x1p31, -40);
        }
        if (u > 0) {
            entregues += confere_logaritmo(u) ? 1 : 0;
        }
    }
    // About one argument in a hundred goes to the double-double stage.
    EXPECT_GT(entregues, 300);
}

TEST(ExatoMpfr, PowerExactTiesGoToEven) {
    // x^e exactly halfway between two doubles: odd x of 27 bits squared,
    // of 18 bits cubed, 63^9, each also scaled to both ends of the range.
    const struct {
        double x;
        int e;
    } casos[] = {
        {0x7FFFFFF, 2}, {0x5A8279B, 2}, {0x7FFFFFD, 2}, {0x3FFFF, 3}, {0x3FFFD, 3}, {63, 9},
    };
    for (const auto& caso : casos) {
        for (const int escala : {0, -500, 470, -30}) {
            const double x = std::ldexp(caso.x, escala);
            Numero exata, base;
            mpfr_set_d(base.v, x, MPFR_RNDN);
            mpfr_pow_si(exata.v, base.v, caso.e, MPFR_RNDN);
            const long ordem = mpfr_get_exp(exata.v);
            if (ordem < -1020 || ordem > 1024) {
                continue;
            }
            ASSERT_TRUE(perto_do_meio(exata, 0)) << std::hexfloat << x << "^" << caso.e;
            confere_potencia(x, caso.e);
            confere_potencia(-x, caso.e);
        }
    }
}

TEST(ExatoMpfr, PowerHardCases) {
    const struct {
        double x;
        int e;
    } casos[] = {
        {0x1.00001462d4512p+0, 852436}, {0x1.3c999ea450896p-1, 1000},
        {0x1.3112d46d60c99p-1, 1000},   {0x1.05a69fa4572dp+0, 25},
        {0x1.0000366b8bb78p+0, 852436}, {0x1.e956ababe3138p-1, 25},
    };
    for (const auto& caso : casos) {
        confere_potencia(caso.x, caso.e);
    }
}

TEST(ExatoMpfr, PowerSeededSweepOverTheNormalRange) {
    std::mt19937_64 gerador(20261224);
    std::uniform_real_distribution<double> ordem(-1021, 1023);
    std::uniform_real_distribution<double> perto(-4, 4);
    std::uniform_int_distribution<int> expoente(1, 40000);
    std::uniform_int_distribution<int> pequeno(0, 60);
    for (int i = 0; i < 100000; ++i) {
        const int e = i % 2 ? expoente(gerador) : pequeno(gerador);
        // x^e spread over the whole normal range, or near 1 (finqueue's u).
        const double alvo = i % 4 < 2 ? ordem(gerador) : perto(gerador);
        const double x = std::exp2(alvo / std::max(e, 1));
        confere_potencia(i % 8 == 7 ? -x : x, e);
    }
}

} // namespace
