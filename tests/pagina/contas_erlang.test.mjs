// What "As contas desta simulação" shows of multiqueue's and lossqueue's
// runs (web/contas/monta.js with formulas_multiqueue.js and
// formulas_lossqueue.js), from copies of their exports
// (exportacoes_erlang.mjs): every step of the export in its order with one
// formula chosen by the export's flags alone, each value the export's, the
// printed (or stored) value at the end of the substituted formula and of
// its words, decimals with a comma; Erlang C's running sums and Erlang B's
// recursion as the step's table, a long one cut to its ends with the count
// left out; the path of each run (the float formulas, Erlang B, the exact
// measures, no steady state) in the formulas shown.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import * as lossqueue from '../../web/contas/formulas_lossqueue.js';
import * as multiqueue from '../../web/contas/formulas_multiqueue.js';
import { falado, mathml, num, valoresDe } from '../../web/contas/mathml.js';
import { escolhe, monta } from '../../web/contas/monta.js';
import * as x from './exportacoes_erlang.mjs';

const FORMULAS = { multiqueue, lossqueue };

function mostra(exportacao) {
  const formulas = FORMULAS[exportacao.programa];
  const valores = valoresDe(exportacao);
  const passos = monta(exportacao, formulas);
  assert.deepEqual(passos.map((p) => p.nome), exportacao.passos);
  for (const p of passos) {
    // One formula of that name holds for the run's flags.
    const candidatos = formulas.passos.filter((f) => f.nome === p.nome && (!f.quando || f.quando(valores)));
    assert.equal(candidatos.length, 1, `${exportacao.programa} ${p.nome}: one formula holds`);
    assert.ok(p.formula && p.substituida, p.nome);
    const v = exportacao.valores[p.nome];
    const mostrado = v.impresso ?? v.guardado;
    assert.equal(p.valor, mostrado);
    for (const f of [p.formula, p.substituida]) {
      const m = mathml(f, valores);
      assert.ok(!m.includes('sem valor'), `${p.nome}: every value is the export's, ${m}`);
      assert.ok(!/\d\.\d/.test(falado(f, valores)), `${p.nome}: decimals spoken with a comma`);
    }
    assert.ok(falado(p.substituida, valores).endsWith('igual a ' + falado(num(mostrado))),
      `${p.nome}: ${falado(p.substituida, valores)}`);
    assert.equal(p.guardado, `guardado como ${v.tipo}: ${v.guardado}`);
  }
  return { passos, valores };
}

test('multiqueue 3/2/2: Erlang C\'s sum term by term, Lq a digit off the chain\'s and why', () => {
  const { passos, valores } = mostra(x.mq_3_2_2);
  const soma = passos.find((p) => p.nome === 'soma');
  // 1/1 + 1.5/1 + 2.25/(2 (1 − 0.75)) = 7, each term from the stored powers and factorials.
  assert.equal(falado(soma.substituida, valores), 'S igual a 1 sobre 1 mais 1,5 sobre 1 mais fração, 2,25, ' +
    'sobre, 2 vezes abre parênteses, 1 menos 0,75, fecha parênteses, fim da fração igual a 7');
  assert.deepEqual(soma.lista.linhas.map((l) => [l.indice, l.texto]), [['0', '1'], ['1', '2.5'], ['2', '7']]);
  assert.equal(soma.lista.omitidos, 0);
  const lq = passos.find((p) => p.nome === 'lq');
  assert.equal(lq.valor, '1.928572');
  assert.equal(lq.exato, 'Valor exato: 1.928571. ' + x.mq_3_2_2.valores.lq.nota);
  assert.match(mathml(passos.find((p) => p.nome === 'bigc').substituida, valores), /<mn>0\.14285715<\/mn>/);
});

test('multiqueue 1/3/2: the 10% wait below 0 is set to 0', () => {
  const { passos, valores } = mostra(x.mq_1_3_2);
  const piq = passos.find((p) => p.nome === 'piq');
  assert.match(piq.condicao, /troca por 0/);
  assert.ok(falado(piq.substituida, valores).includes('máx abre parênteses, 0, '), falado(piq.substituida, valores));
  assert.equal(piq.valor, '0.000000');
});

test('multiqueue with 32767 servers: Erlang B by its recursion, cut to its ends', () => {
  const { passos, valores } = mostra(x.mq_30000_1_32767);
  const b = passos.find((p) => p.nome === 'erlang_b');
  assert.deepEqual(b.lista.linhas.map((l) => l.indice), ['0', '1', '2', '3', '4', '32763', '32764', '32765',
    '32766', '32767']);
  assert.equal(b.lista.omitidos, 32758);
  assert.equal(b.lista.depoisDe, 5);
  // C from B, not from the float sum.
  assert.ok(falado(passos.find((p) => p.nome === 'bigc').substituida, valores)
    .includes(falado(num(x.mq_30000_1_32767.valores.erlang_b.guardado))));
  assert.equal(escolhe(multiqueue.passos, 'soma', valores), null);
});

test('multiqueue with a float rho of 1 below a steady state: the exact measures', () => {
  const { passos } = mostra(x.mq_rho_float_1);
  const lq = passos.find((p) => p.nome === 'lq');
  assert.match(lq.exato, /O ρ guardado em float é 1/);
});

test('multiqueue without a steady state: rho alone, and said why', () => {
  const { passos } = mostra(x.mq_2_1_2);
  assert.deepEqual(passos.map((p) => p.nome), ['rho']);
  assert.match(passos[0].condicao, /λ ≥ cμ/);
});

test('lossqueue 7/1/5: n in float shows in B, λa and L, beside Erlang B\'s recursion', () => {
  const { passos, valores } = mostra(x.lq_7_1_5);
  const b = passos.find((p) => p.nome === 'bigb');
  assert.equal(falado(b.substituida, valores), 'B abre parênteses, c, u, fecha parênteses igual a 140,05833 ' +
    'sobre 329,76666666666665 igual a 0,424720');
  assert.equal(b.exato, 'Valor exato: 0.424719. ' + x.lq_7_1_5.valores.bigb.nota);
  const r = passos.find((p) => p.nome === 'erlang_b');
  assert.deepEqual(r.lista.linhas.map((l) => l.texto), ['1', '0.875', '0.75384615384615384615',
    '0.63754646840148698886', '0.5273446079508016692', '0.4247194986353987668']);
  assert.equal(r.valor, '0.4247194986353987668');
  const s = passos.find((p) => p.nome === 's');
  assert.equal(s.lista.linhas.length, 6);
});

test('lossqueue with one server: the sum of two terms, the recursion of one step', () => {
  const { passos, valores } = mostra(x.lq_1_1_1);
  assert.equal(falado(passos.find((p) => p.nome === 's').substituida, valores),
    's igual a 1 sobre 1 mais 1 sobre 1 igual a 2');
});

test('lossqueue above 170 servers: no formula runs, the exact measures from Erlang B', () => {
  const { passos, valores } = mostra(x.lq_100_1_171);
  assert.deepEqual(passos.map((p) => p.nome), ['u', 'erlang_b', 'p0', 'bigb', 'lambda_a', 'l', 'w', 'rho']);
  assert.ok(falado(passos.find((p) => p.nome === 'lambda_a').substituida, valores)
    .includes(falado(num(x.lq_100_1_171.valores.livre.guardado))));
});

test('lossqueue where the formulas give no B below 1: the exact measures, and the formula\'s NaN', () => {
  const { passos } = mostra(x.lq_maior);
  assert.equal(x.lq_maior.valores.bigb_f.guardado, 'nan');
  assert.match(passos.find((p) => p.nome === 'w').titulo, /Tempo médio/);
  assert.ok(passos.find((p) => p.nome === 'lambda_a').condicao.includes('1 − B'));
});
