// The study panel's texts as shown and as spoken (web/estudo/fala.js): an
// index written p_n is shown as a subscript and spoken "p de n", a decimal
// point spoken as a comma, as the terminal's spoken copy says it; what has
// neither is left as it is (a file's name with an underscore, a point that
// ends a sentence).
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { diferem, falado, partes } from '../../web/estudo/fala.js';

const casos = [
  ['p_n (probabilidade)', [{ texto: 'p' }, { indice: 'n' }, { texto: ' (probabilidade)' }], 'p de n (probabilidade)'],
  ['p_K = p_9 = 0.857143 é a probabilidade de bloqueio.',
    [{ texto: 'p' }, { indice: 'K' }, { texto: ' = p' }, { indice: '9' }, { texto: ' = 0.857143 é a probabilidade de bloqueio.' }],
    'p de K = p de 9 = 0,857143 é a probabilidade de bloqueio.'],
  ['(p_32767)', [{ texto: '(p' }, { indice: '32767' }, { texto: ')' }], '(p de 32767)'],
  ['B = p_c', [{ texto: 'B = p' }, { indice: 'c' }], 'B = p de c'],
  ['L = 1.000000, Lq = 0.500000', [{ texto: 'L = 1.000000, Lq = 0.500000' }], 'L = 1,000000, Lq = 0,500000'],
  ['P(Wq > t) para t de 0 a 12.5.', [{ texto: 'P(Wq > t) para t de 0 a 12.5.' }], 'P(Wq > t) para t de 0 a 12,5.'],
  ['1.5e-7', [{ texto: '1.5e-7' }], '1,5e-7'],
  ['fila_saida.out', [{ texto: 'fila_saida.out' }], 'fila_saida.out'],
  ['Valores: K = 9.', [{ texto: 'Valores: K = 9.' }], 'Valores: K = 9.'],
  ['', [{ texto: '' }], ''],
];

test('indices shown as subscripts and spoken as words, decimals spoken with a comma', () => {
  for (const [texto, vistas, dito] of casos) {
    assert.deepEqual(partes(texto), vistas, texto);
    assert.equal(falado(texto), dito, texto);
    assert.equal(diferem(texto), dito !== texto, texto);
  }
});

test('the same text twice in a row gives the same parts (no state left between calls)', () => {
  assert.deepEqual(partes('p_n e p_K'), partes('p_n e p_K'));
  assert.deepEqual(partes('x_1'), [{ texto: 'x' }, { indice: '1' }]);
});
