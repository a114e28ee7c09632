// Measures as the programs print them, for tables of worked values.
#pragma once

#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

// "%f": six decimals.
inline std::string seis(double x) {
    char texto[64];
    std::snprintf(texto, sizeof texto, "%f", x);
    return texto;
}

// Several values printed with "%f", separated by one blank.
inline std::string impressas(std::initializer_list<double> valores) {
    std::string texto;
    for (double x : valores) {
        texto += (texto.empty() ? "" : " ") + seis(x);
    }
    return texto;
}

// One row of a table of worked values: the two rates, the count (the
// capacity or the number of servers) and the measures as the program prints
// them.
template <typename Real>
struct Linha {
    Real lambda, mi;
    short n;
    const char* esperado;
};

// Every row of the table against the measures that impressas_de prints for
// its entries.
template <typename Real, std::size_t N, typename Impressas>
void confere_tabela(const Linha<Real> (&tabela)[N], Impressas impressas_de) {
    for (const auto& linha : tabela) {
        EXPECT_EQ(impressas_de(linha.lambda, linha.mi, linha.n), linha.esperado)
            << "lambda=" << linha.lambda << " mi=" << linha.mi << " n=" << linha.n;
    }
}
