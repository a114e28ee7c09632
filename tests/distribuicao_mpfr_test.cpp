// The distributions of the study panel against MPFR, where the powers of the
// ratio of the rates run over tens of thousands of steps: every p_n within
// the bound its header states of the exact value, the far end too, where a
// power taken by products alone would carry the rounding of the ratio
// tens of thousands of times.
#include <cmath>
#include <cstddef>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "finqueue/distribuicao.h"
#include "multiqueue/distribuicao.h"
#include "referencia_mpfr.h"

namespace {

constexpr mpfr_prec_t bits = 256;

struct Entrada {
    float lambda, mi;
    short k; // K for finqueue, c for multiqueue
};

std::string nome(const Entrada& e) {
    std::ostringstream texto;
    texto.precision(9);
    texto << "lambda=" << e.lambda << " mi=" << e.mi << " k=" << e.k;
    return texto.str();
}

// Every normal value of p within a bound (of p_n) of the exact one,
// relative to it; a failure names the value farthest beyond its bound.
template <class Limite>
::testing::AssertionResult dentro(const std::vector<double>& p, const std::deque<Numero>& exatos,
                                  Limite limite) {
    if (p.size() != exatos.size()) {
        return ::testing::AssertionFailure() << p.size() << " values for " << exatos.size();
    }
    double pior = 1;
    std::size_t onde = 0;
    for (std::size_t n = 0; n < p.size(); ++n) {
        const double x = mpfr_get_d(exatos[n].v, MPFR_RNDN);
        if (std::fabs(x) >= 0x1p-1022) {
            const double razao = distancia_relativa(p[n], exatos[n]) / limite(x);
            if (razao > pior) {
                pior = razao;
                onde = n;
            }
        }
    }
    if (pior > 1) {
        return ::testing::AssertionFailure()
               << "p_" << onde << " = " << p[onde] << " lies " << pior << " times its bound, "
               << limite(mpfr_get_d(exatos[onde].v, MPFR_RNDN)) << ", from the exact value";
    }
    return ::testing::AssertionSuccess();
}

// M/M/1/K: p_n = r^n (1 - r) / (1 - r^(K + 1)) with r = lambda / mi, which
// lies above 1 for lambda > mi.
std::deque<Numero> finqueue_exatas(const Entrada& e) {
    Numero r(bits), um_r(bits), q0(bits), topo(bits);
    mpfr_set_flt(r.v, e.lambda, MPFR_RNDN);
    mpfr_div_d(r.v, r.v, e.mi, MPFR_RNDN);
    mpfr_ui_sub(um_r.v, 1, r.v, MPFR_RNDN);
    mpfr_pow_ui(topo.v, r.v, static_cast<unsigned long>(e.k) + 1, MPFR_RNDN);
    mpfr_ui_sub(topo.v, 1, topo.v, MPFR_RNDN);
    mpfr_div(q0.v, um_r.v, topo.v, MPFR_RNDN);
    std::deque<Numero> p;
    for (int n = 0; n <= e.k; ++n) {
        Numero& x = p.emplace_back(bits);
        mpfr_pow_ui(x.v, r.v, static_cast<unsigned long>(n), MPFR_RNDN);
        mpfr_mul(x.v, x.v, q0.v, MPFR_RNDN);
    }
    return p;
}

TEST(DistributionAgainstMpfr, FinqueueWithinItsBoundUpToK) {
    // Traffic next to 1 either side at K = 32767: r = 1 / 1.0003f lies
    // 0.43 units of the format's last place from its value in the format,
    // which 32767 products alone would carry to 7.6e-16 at n = K; 1 / 1.0001f
    // and 1 / 1.0000001f lie nearer to theirs. The known exercise's 7 at a
    // large K.
    const Entrada entradas[] = {
        {1, 1.0003f, 32767},    {1.0003f, 1, 32767}, {1, 1.0001f, 32767},
        {1, 1.0000001f, 32767}, {0.9999f, 1, 20000}, {7, 1, 300},
    };
    for (const auto& e : entradas) {
        const std::vector<double> p = finqueue::probabilidades(e.lambda, e.mi, e.k);
        const std::deque<Numero> exatas = finqueue_exatas(e);
        // The header's bound: 1.2e-16 + 3e-19 (|ln p_n| + 12).
        EXPECT_TRUE(dentro(p, exatas, [](double x) {
            return 1.2e-16 + 3e-19 * (std::fabs(std::log(x)) + 12);
        })) << nome(e);
    }
}

// The p_n below the double's normal range, where a double holds fewer bits
// than the powers' error leaves right: each within half of 2^-1074 and the
// header's relative bound of its exact value. At 1 / 1.1f, K = 8000, p_7413
// lies 0.44 units of 2^-1074 above a double and 0.56 below the next, which
// it is: the powers' error there, 2.1e-16, passes the 1.9e-16 that a
// subnormal of 2.6e15 units has to its halfway point.
TEST(DistributionAgainstMpfr, FinqueueSubnormalValuesWithinTheirBound) {
    const Entrada entradas[] = {
        {1, 1.1f, 8000}, {1.1f, 1, 8000},    {1, 1.05f, 16000}, {0.9f, 1, 7200},
        {1, 1.9f, 1200}, {0.5f, 0.7f, 2300}, {1, 2, 1100},      {7, 1, 400},
    };
    for (const auto& e : entradas) {
        const std::vector<double> p = finqueue::probabilidades(e.lambda, e.mi, e.k);
        const std::deque<Numero> exatas = finqueue_exatas(e);
        int subnormais = 0;
        for (std::size_t n = 0; n < p.size(); ++n) {
            const double x = mpfr_get_d(exatas[n].v, MPFR_RNDN);
            if (x >= 0x1p-1022) {
                continue;
            }
            ++subnormais;
            Numero d(bits), limite(bits);
            mpfr_set_d(d.v, p[n], MPFR_RNDN);
            mpfr_sub(d.v, d.v, exatas[n].v, MPFR_RNDN);
            mpfr_abs(d.v, d.v, MPFR_RNDN);
            mpfr_log(limite.v, exatas[n].v, MPFR_RNDN);
            const double relativo = 3e-19 * (std::fabs(mpfr_get_d(limite.v, MPFR_RNDN)) + 12);
            mpfr_mul_d(limite.v, exatas[n].v, relativo, MPFR_RNDN);
            Numero meia(bits);
            mpfr_set_ui_2exp(meia.v, 1, -1075, MPFR_RNDN);
            mpfr_add(limite.v, limite.v, meia.v, MPFR_RNDN);
            EXPECT_LE(mpfr_cmp(d.v, limite.v), 0)
                << "p_" << n << " = " << p[n] << " for the nearest " << x << ", " << nome(e);
        }
        EXPECT_GT(subnormais, 0) << nome(e);
    }
}

// M/M/c: p_n = p_0 a^n / n! up to c, p_c rho^(n - c) beyond, with
// a = lambda / mi, rho = a / c and 1 / p_0 the sum of a^n / n! below c and
// a^c / c! / (1 - rho); as many values as given.
std::deque<Numero> multiqueue_exatas(const Entrada& e, std::size_t quantas) {
    Numero a(bits), rho(bits), peso(bits), soma(bits), p0(bits);
    mpfr_set_flt(a.v, e.lambda, MPFR_RNDN);
    mpfr_div_d(a.v, a.v, e.mi, MPFR_RNDN);
    mpfr_div_ui(rho.v, a.v, static_cast<unsigned long>(e.k), MPFR_RNDN);
    std::deque<Numero> pesos; // a^n / n!, n = 0..c
    mpfr_set_ui(peso.v, 1, MPFR_RNDN);
    mpfr_set_ui(soma.v, 0, MPFR_RNDN);
    for (int n = 0; n <= e.k; ++n) {
        if (n > 0) {
            mpfr_mul(peso.v, peso.v, a.v, MPFR_RNDN);
            mpfr_div_ui(peso.v, peso.v, static_cast<unsigned long>(n), MPFR_RNDN);
        }
        mpfr_set(pesos.emplace_back(bits).v, peso.v, MPFR_RNDN);
        if (n < e.k) {
            mpfr_add(soma.v, soma.v, peso.v, MPFR_RNDN);
        }
    }
    Numero cauda(bits);
    mpfr_ui_sub(cauda.v, 1, rho.v, MPFR_RNDN);
    mpfr_div(cauda.v, peso.v, cauda.v, MPFR_RNDN);
    mpfr_add(soma.v, soma.v, cauda.v, MPFR_RNDN);
    mpfr_ui_div(p0.v, 1, soma.v, MPFR_RNDN);
    std::deque<Numero> p;
    for (std::size_t n = 0; n < quantas; ++n) {
        Numero& x = p.emplace_back(bits);
        if (n <= static_cast<std::size_t>(e.k)) {
            mpfr_mul(x.v, pesos[n].v, p0.v, MPFR_RNDN);
        } else {
            mpfr_mul(x.v, p[n - 1].v, rho.v, MPFR_RNDN);
        }
    }
    return p;
}

TEST(DistributionAgainstMpfr, MultiqueueWithinItsBoundUpToTheTail) {
    // rho next to 1: some 23000 values for one server at 1 / 1.0003f (0.43
    // units of the format's last place from its value in the format), some
    // 20000 for three, a few hundred for many servers.
    const Entrada entradas[] = {
        {1, 1.0003f, 1}, {2.999f, 1, 3}, {1, 1.0001f, 1}, {199, 1, 200}, {29.99f, 1, 30},
    };
    for (const auto& e : entradas) {
        const std::vector<double> p = multiqueue::probabilidades(
            e.lambda, e.mi, e.k, multiqueue::cauda_do_painel, std::size_t{1} << 20);
        ASSERT_GT(p.size(), static_cast<std::size_t>(e.k)) << nome(e);
        const std::deque<Numero> exatas = multiqueue_exatas(e, p.size());
        // The header's bound: a double's rounding and 2 c + 130 units of the
        // format's last place.
        const double limite = 0x1p-53 + (2.0 * e.k + 130) * 0x1p-63;
        EXPECT_TRUE(dentro(p, exatas, [&](double) { return limite; })) << nome(e);
    }
}

// The times of P(Wq > t): t_j = j ln(1000) / ((c mi - lambda) (pontos - 1)),
// each the double nearest to it, at rates of every scale, c mi next to
// lambda (a long time) and far above it, for the numbers of points a chart
// takes.
TEST(DistributionAgainstMpfr, MultiqueueWaitTimesAreTheNearestDoubles) {
    const Entrada entradas[] = {
        {2, 1, 3},       {7, 1, 8},           {2.999f, 1, 3},
        {0.5f, 1, 1},    {1, 1.0003f, 1},     {199, 1, 200},
        {29.99f, 1, 30}, {1e-30f, 3e-30f, 2}, {3e38f, 1e34f, 32767},
        {1e-40f, 1, 5},  {13.25f, 0.37f, 40}, {30, 0.001f, 32767},
    };
    int falhas = 0;
    for (const auto& e : entradas) {
        for (const std::size_t pontos : {2, 3, 41, 100, 101, 200, 257}) {
            std::vector<double> t(pontos), p(pontos);
            ASSERT_EQ(multiqueue::espera_excedida(e.lambda, e.mi, e.k, pontos, t.data(), p.data(),
                                                  pontos),
                      pontos)
                << nome(e);
            Numero folga(bits), tempo(bits);
            mpfr_set_flt(folga.v, e.mi, MPFR_RNDN);
            mpfr_mul_ui(folga.v, folga.v, static_cast<unsigned long>(e.k), MPFR_RNDN);
            mpfr_sub_d(folga.v, folga.v, e.lambda, MPFR_RNDN);
            for (std::size_t j = 0; j < pontos && falhas < 5; ++j) {
                mpfr_set_ui(tempo.v, 1000, MPFR_RNDN);
                mpfr_log(tempo.v, tempo.v, MPFR_RNDN);
                mpfr_mul_ui(tempo.v, tempo.v, static_cast<unsigned long>(j), MPFR_RNDN);
                mpfr_div(tempo.v, tempo.v, folga.v, MPFR_RNDN);
                mpfr_div_ui(tempo.v, tempo.v, static_cast<unsigned long>(pontos - 1), MPFR_RNDN);
                const double perto = mpfr_get_d(tempo.v, MPFR_RNDN);
                if (t[j] != perto) {
                    ++falhas;
                    ADD_FAILURE() << "t_" << j << " of " << pontos << " = " << t[j]
                                  << " where the nearest double is " << perto << " ("
                                  << distancia_relativa(t[j], tempo) << " from it), " << nome(e);
                }
            }
        }
    }
}

} // namespace
