// The teacher's link's parameters (web/estudo/endereco.js): the steps an
// address asks the page to type, and the address of a run.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { corridasAte, endereco, par, plano, PROGRAMAS } from '../../web/estudo/endereco.js';

const linha = (texto) => ({ tipo: 'linha', texto: `${texto}\r` });
const tecla = (texto) => ({ tipo: 'tecla', texto });

test('the steps an address asks for', () => {
  const casos = [
    { programa: 'finqueue', busca: '?lambda=7&mi=1&k=9', passos: [linha('7'), linha('1'), linha('9')] },
    // In the program's order, whatever the address's.
    { programa: 'multiqueue', busca: '?c=3&mi=1&lambda=2', passos: [linha('2'), linha('1'), linha('3')] },
    // Up to the first entry the address lacks.
    { programa: 'finqueue', busca: '?lambda=7&k=9', passos: [linha('7')] },
    { programa: 'lossqueue', busca: '?mi=1', passos: [] },
    { programa: 'finqueue', busca: '', passos: [] },
    // Two runs, with the keys between them: finqueue's question, then
    // tracequeue's key after the trace and its continue question.
    { programa: 'finqueue', busca: '?lambda=7&mi=1&k=9&lambda=3&mi=2&k=4',
      passos: [linha('7'), linha('1'), linha('9'), tecla('s'), linha('3'), linha('2'), linha('4')] },
    { programa: 'tracequeue', busca: '?chegadas=5&lambda=1&mi=2&chegadas=6&lambda=3',
      passos: [linha('5'), linha('1'), linha('2'), tecla('\r'), tecla('s'), linha('6'), linha('3')] },
    // Control characters, which the line editor would take as keys, are
    // left out; anything else is typed as it is.
    { programa: 'finqueue', busca: '?lambda=7%0D%03%04&mi=%3Cb%3E&k=1e3',
      passos: [linha('7'), linha('<b>'), linha('1e3')] },
    // A decimal comma is a point, as the entry bar makes it: 7,5 is 7.5, not 7.
    { programa: 'finqueue', busca: '?lambda=7,5&mi=0%2C25&k=9', passos: [linha('7.5'), linha('0.25'), linha('9')] },
    { programa: 'tracequeue', busca: '?chegadas=6&lambda=1,5,0&mi=2', passos: [linha('6'), linha('1.5.0'), linha('2')] },
  ];
  for (const caso of casos) {
    assert.deepEqual(plano(PROGRAMAS[caso.programa], new URLSearchParams(caso.busca)), caso.passos,
      `${caso.programa}${caso.busca}`);
  }
});

test('the runs a run\'s address carries, and the address', () => {
  const fin = PROGRAMAS.finqueue;
  assert.deepEqual(corridasAte(fin, [[1, 2, 3]], [7, 1, 9, 0.5]), [[7, 1, 9]], 'finqueue: the run alone');
  const trace = PROGRAMAS.tracequeue;
  assert.deepEqual(corridasAte(trace, [[5, 1, 2]], [6, 3, 4]), [[5, 1, 2], [6, 3, 4]],
    'tracequeue: every run of the start up to it');
  const pares = ['7', '1.5', '9'].map((texto, i) => par(fin, i, texto));
  assert.deepEqual(pares, ['lambda=7', 'mi=1.5', 'k=9']);
  assert.equal(endereco('https://exemplo.br/filas/finqueue.html?lambda=2#painel', pares),
    'https://exemplo.br/filas/finqueue.html?lambda=7&mi=1.5&k=9');
  assert.equal(endereco('https://exemplo.br/finqueue.html#relatorios-titulo', pares),
    'https://exemplo.br/finqueue.html?lambda=7&mi=1.5&k=9');
  assert.equal(endereco('file:///c:/filas/finqueue.html', [par(fin, 0, '1 & 2')]),
    'file:///c:/filas/finqueue.html?lambda=1%20%26%202');
});
