#include "impresso/impresso.h"

#include <algorithm>
#include <cmath>

#include "exato/estendido.h"

namespace impresso {

bool confere(long double valor, long double exato) {
    if (!std::isfinite(valor)) {
        return false;
    }
    // In the extended format of every processor, so that a value next to the
    // edge of the tolerance is taken on all of them alike. Beyond 10^12 the six
    // decimals lie below the tolerance.
    using real = exato::Estendido;
    const real v(valor), x(exato);
    const real milhao = 1000000;
    const real mostrado =
        exato::absoluto(v) < real(1e12) ? exato::inteiro_proximo(v * milhao) / milhao : v;
    // tolerancia is the nearest value of the format to 1e-6 wherever long
    // double holds it (the x87 literal; binary128's, rounded once more).
    return exato::absoluto(mostrado - x) <=
           real(tolerancia) * std::max(real(1), exato::absoluto(x));
}

long double escolhe(long double formula, long double exato, long double minimo,
                    long double maximo) {
    return formula >= minimo && formula <= maximo && confere(formula, exato) ? formula : exato;
}

} // namespace impresso
