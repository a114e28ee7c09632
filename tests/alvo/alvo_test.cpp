// The programs of another build (64-bit ARM under qemu, WebAssembly under
// node), each beside the build of this machine, through pipes: the same
// reports, screens, messages and exit statuses, over the inputs of the
// end-to-end tests and over seeded random entry sets, 10,000 runs per
// program in batches of 1,000, each batch one start of the program
// (FILAS_ALVO_LOTES=n in the environment: n batches per program).
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "processo.h"
#include "sorteio.h"

namespace {

struct Programa {
    const char* nome;
    const char* local;
    const char* alvo;
    const char* relatorio;
};

const Programa finqueue{"finqueue", FINQUEUE, FINQUEUE_ALVO, "fila1.out"};
const Programa tracequeue{"tracequeue", TRACEQUEUE, TRACEQUEUE_ALVO, "fila_saida.out"};
const Programa multiqueue{"multiqueue", MULTIQUEUE, MULTIQUEUE_ALVO, "fila.out"};
const Programa lossqueue{"lossqueue", LOSSQUEUE, LOSSQUEUE_ALVO, "fila2.out"};

// Runs one input on both builds and compares everything they write.
void compara(const Programa& p, const std::string& entrada, const std::string& rotulo) {
    teste::DiretorioTemporario a, b;
    const teste::Execucao local = teste::roda_com_pipes(p.local, entrada, a.caminho());
    const teste::Execucao alvo = teste::roda_com_pipes(p.alvo, entrada, b.caminho());
    SCOPED_TRACE(std::string(p.nome) + ", " + rotulo);
    EXPECT_EQ(alvo.status, local.status);
    EXPECT_EQ(alvo.erro, local.erro);
    const std::string relatorio = a.le(p.relatorio);
    EXPECT_FALSE(relatorio.empty());
    // The first differing line, rather than two reports of megabytes.
    if (b.le(p.relatorio) != relatorio || alvo.tela != local.tela) {
        const std::string outro = b.le(p.relatorio);
        size_t i = 0;
        while (i < outro.size() && i < relatorio.size() && outro[i] == relatorio[i]) {
            ++i;
        }
        const size_t inicio =
            relatorio.rfind("\n\n", i) == std::string::npos ? 0 : relatorio.rfind("\n\n", i);
        ADD_FAILURE() << "reports differ at byte " << i << "; this build:\n"
                      << relatorio.substr(inicio, i - inicio + 200) << "\nthe other:\n"
                      << outro.substr(inicio, i - inicio + 200);
        EXPECT_EQ(alvo.tela.size(), local.tela.size());
    }
}

// The inputs of the end-to-end tests: worked values, edge entries, refused
// entries, end of input.
TEST(Alvo, EndToEndInputsGiveTheSameReports) {
    const struct {
        const Programa& p;
        std::vector<std::string> entradas;
    } casos[] = {
        {finqueue,
         {"1\n2\n3\ns\n3\n2\n5\ns\n2\n2\n4\ns\n2\n2\n3\ns\n1\n3\n1\ns\n1\n2\n1000\ns\n2\n1\n100\ns"
          "\n7\n1\n9\ns\n1\n1.00000012\n4\ns\n1\n5\n1\ns\n0.99999976\n1\n3\nn\n",
          "0\n-2\n3\nxyz\n\n  \n2 9\n0\n2.5\nn\n", "1,5\n2\n3\nS\nabc\nabc\nk\nn\n",
          "1e30\n1e-30\n1\n5\nn\n", "2\n1\n200\ns\n1e8\n1\n5\nn\n",
          "33554432\n1\n1\ns\n1e-38\n1e-38\n100\ns\n1e-39\n2e-39\n10\ns\n2\n1\n32767\nn\n",
          "1e5\n1\n2\ns\n3.3e7\n1\n3\ns\n4.99189711\n1\n10\ns\n0.99999994\n1\n117\ns\n1e-4\n1\n2"
          "\ns\n1e-6\n1\n1\ns\n1.0000001\n1\n24990\ns\n1e-38\n1e-38\n100\nn\n",
          // The utilisation 1 - 3.0e-20 and 1 - 3.5e-20, the textbook value
          // 0.999999 exactly at the edge of the tolerance: the exact value's
          // last bit decides.
          "0.0903943032\n0.00365817943\n14\ns\n11.5197849\n0.196353108\n11\nn\n", "1\n",
          "1\n2\n3"}},
        {tracequeue,
         {"6\n0.5\n1\n\nS\n6\nx\nx\n\nn\n", "1\n2\n1\n\nn\n", "32767\n0.9\n1\n\nn\n",
          "1000\n1e-300\n1e-300\n\nn\n", "6\n0.5\n",
          // Totals past their types' range, and means past the double's
          // range printed with every digit.
          "5\n1e-38\n1e-38\n\nn\n", "2000\n1\n1e-36\n\nn\n", "6\n5e-324\n1\n\nn\n",
          "3\n1\n5e-324\n\nn\n", "4\n1e-320\n1e-320\n\nn\n", "500\n1e-305\n2e-305\n\nn\n",
          "32767\n1\n1e-300\n\nn\n"}},
        {multiqueue,
         {"3\n2\n2\ns\n1\n3\n2\ns\n10\n3\n4\ns\n0.5\n1\n1\ns\nabc\n2 servidores\nxyz\nn\n",
          "0\n-1\nletras\n3\n-2\n2\n0\n-5\n2\nn\n", "2\n1\n2\ns\n3\n1\n2\nn\n",
          "3e38\n1e-38\n1\ns\n1.5e-45\n3.4e38\n7\nn\n", "45\n1\n50\ns\n30000\n1\n32767\nn\n",
          "29.99996\n1\n30\ns\n2.9999998\n1\n3\ns\n9.99\n1\n10\ns\n1\n0.33333334\n3\ns\n1.0000005e-"
          "7"
          "\n1e-6\n1\ns\n1.4e-45\n2.8e-45\n1\nn\n",
          "3\n2\n"}},
        {lossqueue,
         {"2\n1\n3\ns\n1\n1\n1\ns\n10\n1\n10\ns\n7\n1\n5\ns\n14\n3\n1\ns\n0.001\n1\n5\ns\n0."
          "5\n1\n30"
          "\ns\n100\n1\n170\nn\n",
          "0\n-1\n2\nletras\n1\n0\n3.5\nn\n", "2\n1\n3\nS\nabc\nxyz\n?\nn\n",
          "1000\n1\n20\ns\n950\n1\n32767\ns\n1e300\n1e-10\n1\ns\n1e300\n1e-300\n5\nn\n",
          "16000000.5\n1\n1\ns\n15000000.3\n1\n5\ns\n1e-320\n3\n1\ns\n1e8\n1\n5\ns\n1e300\n1e-10"
          "\n1\nn\n",
          "abc\n"}},
    };
    for (const auto& caso : casos) {
        for (const auto& entrada : caso.entradas) {
            compara(caso.p, entrada, entrada);
        }
    }
}

// Random entry sets: ordinary values, each program's hard regions (rates
// next to each other, traffic next to the capacity, high traffic) and the
// whole range of the entries' width, printed so that they read back exactly.
class Sorteio {
  public:
    explicit Sorteio(std::uint64_t semente) : gerador_(semente) {}

    int inteiro(int n) {
        return static_cast<int>(gerador_() % static_cast<std::uint64_t>(n));
    }
    double fracao() {
        return uniforme(gerador_);
    }
    double entre(double de, double ate) {
        return log_uniforme(gerador_, de, ate);
    }
    short contagem(int ate = 32767) {
        return static_cast<short>(std::lround(std::fmin(ate, entre(1, ate + 0.999))));
    }
    // Near 1, on either side: 1 +- 10^-(1..8).
    double perto_de_1() {
        const double delta = entre(1e-8, 0.1);
        return inteiro(2) ? 1 + delta : 1 - delta;
    }

  private:
    std::mt19937_64 gerador_;
};

std::string real(double x, bool simples) {
    char texto[64];
    std::snprintf(texto, sizeof texto, simples ? "%.9g" : "%.17g", x);
    return texto;
}

// One run's entries, followed by the continue key.
std::string entrada_finqueue(Sorteio& s) {
    float lambda, mi;
    short k = s.contagem();
    switch (s.inteiro(5)) {
    case 0:
        mi = static_cast<float>(s.entre(1e-3, 1e3));
        lambda = static_cast<float>(s.entre(1e-3, 1e3));
        break;
    case 1:
        mi = static_cast<float>(s.entre(1e-3, 1e3));
        lambda = static_cast<float>(mi * s.perto_de_1());
        break;
    case 2:
        do {
            mi = static_cast<float>(s.entre(1e-45, 3e38));
            lambda = static_cast<float>(s.entre(1e-45, 3e38));
        } while (!std::isfinite(lambda / mi) || lambda / mi == 0);
        break;
    case 3:
        mi = static_cast<float>(1 + s.inteiro(20));
        lambda = static_cast<float>(1 + s.inteiro(20));
        k = static_cast<short>(1 + s.inteiro(200));
        break;
    default:
        mi = static_cast<float>(s.entre(1e-3, 1e3));
        lambda = static_cast<float>(mi * s.entre(1e2, 1e8));
        k = s.contagem(20);
        break;
    }
    return real(lambda, true) + "\n" + real(mi, true) + "\n" + std::to_string(k) + "\n";
}

std::string entrada_multiqueue(Sorteio& s) {
    const short c = s.inteiro(2) ? s.contagem() : s.contagem(34);
    float mi = static_cast<float>(s.entre(1e-3, 1e3));
    double rho = s.fracao();
    switch (s.inteiro(5)) {
    case 0:
        break;
    case 1:
        rho = 1 - s.entre(1e-8, 0.1);
        break;
    case 2:
        rho = s.entre(1e-10, 1);
        break;
    case 3:
        rho = s.entre(1, 10);
        break;
    default:
        mi = static_cast<float>(s.entre(1e-40, 1e30));
        rho = s.entre(1e-6, 1);
        break;
    }
    const float lambda = static_cast<float>(rho * c * mi);
    return real(lambda > 0 ? lambda : 1, true) + "\n" + real(mi, true) + "\n" + std::to_string(c) +
           "\n";
}

std::string entrada_lossqueue(Sorteio& s) {
    const short c = s.inteiro(2) ? s.contagem() : s.contagem(170);
    double mi = s.entre(1e-3, 1e3);
    double u;
    switch (s.inteiro(5)) {
    case 0:
        u = s.entre(1e-3, 1e3);
        break;
    case 1:
        u = c * s.entre(0.5, 2);
        break;
    case 2:
        u = s.entre(1e-10, 1e10);
        break;
    case 3:
        u = c * s.entre(1e5, 1e9);
        break;
    default:
        mi = s.entre(1e-300, 1e300);
        u = s.entre(1e-300, 1e300);
        break;
    }
    const double lambda = u * mi;
    return real(std::isfinite(lambda) && lambda > 0 ? lambda : 1, false) + "\n" + real(mi, false) +
           "\n" + std::to_string(c) + "\n";
}

std::string entrada_tracequeue(Sorteio& s) {
    const short n = s.contagem(100);
    const bool extremo = s.inteiro(5) == 0;
    const double chegada = extremo ? s.entre(1e-300, 1e300) : s.entre(1e-3, 1e3);
    const double servico = extremo ? s.entre(1e-300, 1e300) : s.entre(1e-3, 1e3);
    // The key wait before the results takes one line.
    return std::to_string(n) + "\n" + real(chegada, false) + "\n" + real(servico, false) + "\n\n";
}

constexpr int lotes_sem_pedido = 10;
constexpr int por_lote = 1000;

struct Lote {
    const Programa* p;
    std::string (*entrada)(Sorteio&);
    int numero;
};

// Named in the test's output by program and number.
void PrintTo(const Lote& lote, std::ostream* saida) {
    *saida << lote.p->nome << " batch " << lote.numero;
}

class AlvoSorteio : public testing::TestWithParam<Lote> {};

TEST_P(AlvoSorteio, RandomEntriesGiveTheSameReports) {
    const Lote& lote = GetParam();
    Sorteio s(0x5eed0000u + 97u * static_cast<unsigned>(lote.numero) +
              static_cast<unsigned>(lote.p->nome[0]));
    std::string entrada;
    for (int i = 0; i < por_lote; ++i) {
        entrada += lote.entrada(s);
        entrada += i + 1 < por_lote ? "s\n" : "n\n";
    }
    compara(*lote.p, entrada, "batch " + std::to_string(lote.numero));
}

std::vector<Lote> todos_os_lotes() {
    const char* pedido = std::getenv("FILAS_ALVO_LOTES");
    const int lotes =
        pedido != nullptr && std::atoi(pedido) > 0 ? std::atoi(pedido) : lotes_sem_pedido;
    std::vector<Lote> lista;
    for (int i = 0; i < lotes; ++i) {
        lista.push_back({&finqueue, entrada_finqueue, i});
        lista.push_back({&multiqueue, entrada_multiqueue, i});
        lista.push_back({&lossqueue, entrada_lossqueue, i});
        lista.push_back({&tracequeue, entrada_tracequeue, i});
    }
    return lista;
}

INSTANTIATE_TEST_SUITE_P(Lotes, AlvoSorteio, testing::ValuesIn(todos_os_lotes()),
                         [](const testing::TestParamInfo<Lote>& info) {
                             return std::string(info.param.p->nome) + "_" +
                                    std::to_string(info.param.numero);
                         });

} // namespace
