#!/usr/bin/env python3
"""Writes exato/tabela_ln.h: for i = -150 .. 212, the double nearest 1 / (1 + i/512)
and minus its natural logarithm as a double-double (the exact logarithm of that
double, to 120 digits, split into the nearest double and the nearest double to
the rest).  Run from the source root: python3 exato/gera_tabela.py"""
from decimal import Decimal, getcontext

getcontext().prec = 120
PASSOS = 512
PRIMEIRO, ULTIMO = -150, 212  # round((m - 1) * 512) for m in [sqrt(1/2), sqrt(2))


def perto(d):
    # Decimal to the nearest double: Python's float() of a decimal string rounds right.
    return float(format(d, 'e'))


linhas = []
for i in range(PRIMEIRO, ULTIMO + 1):
    inv = perto(Decimal(1) / (Decimal(1) + Decimal(i) / PASSOS))
    t = -Decimal(inv).ln()
    alto = perto(t)
    baixo = perto(t - Decimal(alto))
    linhas.append('    {%s, %s, %s}, // %d' % (inv.hex(), alto.hex(), baixo.hex(), i))

with open('exato/tabela_ln.h', 'w') as saida:
    saida.write('''// Written by exato/gera_tabela.py; do not edit.
// For i from %d to %d: the double nearest 1 / (1 + i/%d) and minus the natural
// logarithm of that double, as a double-double correct to about 2^-107.
#pragma once

namespace exato {

struct Entrada_ln {
    double inverso, alto, baixo;
};

constexpr int tabela_ln_passos = %d;
constexpr int tabela_ln_primeiro = %d;

constexpr Entrada_ln tabela_ln[] = {
%s
};

} // namespace exato
''' % (PRIMEIRO, ULTIMO, PASSOS, PASSOS, PRIMEIRO, '\n'.join(linhas)))
