// tracequeue's formulas (web/contas/formulas_tracequeue.js) as the section
// builds them (web/contas/monta.js): each of the export's steps has its
// formula, and each sum over the trace has every term of the export's list
// in its order, of a list of any length up to 50 and of a long one, whose
// left-out middle is "…"; every value is found in the export.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import * as formulas from '../../web/contas/formulas_tracequeue.js';
import { falado, mathml, valoresDe } from '../../web/contas/mathml.js';
import { monta } from '../../web/contas/monta.js';

function v(guardado, impresso = null) {
  return { tipo: 'double', guardado, impresso, exato: null, nota: null };
}

// k items with distinct texts: 1.5, 2.5, ...
function lista(k, desde = 1) {
  const itens = [];
  for (let i = 0; i < k; i++) {
    itens.push(v(`${desde + i}.5`));
  }
  return itens;
}

// A list as the export gives it: whole up to 50 items, else its first and
// last five and the count of the others.
function exportada(k, desde = 1) {
  const itens = lista(k, desde);
  return k <= 50 ? itens : { itens: itens.slice(0, 5).concat(itens.slice(-5)), omitidos: k - 10 };
}

const PASSOS = ['tempo_atendimento', 'tamanho', 'twt', 'tidt', 'tempo_resposta', 'teste', 'espera', 'fila',
  'ocioso', 'atendimento', 'resposta', 'rho'];

function exportacao(k, estavel = true) {
  const valores = {};
  for (const nome of ['n', 'lambda', 'mi', 'tempo_atendimento', 'tamanho', 'twt', 'tidt', 'tempo_resposta',
    'teste', 'rho', 'l', 'lq', 'w', 'wq']) {
    valores[nome] = v('7');
  }
  for (const nome of ['espera', 'fila', 'ocioso', 'atendimento', 'resposta']) {
    valores[nome] = v('0.25', '0.25000');
  }
  if (!estavel) {
    for (const nome of ['l', 'lq', 'w', 'wq']) {
      delete valores[nome];
    }
  }
  return {
    programa: 'tracequeue',
    valores,
    passos: PASSOS.concat(estavel ? ['l', 'lq', 'w', 'wq'] : ['instavel']),
    listas: {
      servicos: exportada(k, 100), esperas: exportada(k, 200), wt: exportada(k, 300),
      clientes_espera: exportada(k, 400), ociosos: exportada(k, 500), clientes_ocioso: exportada(k, 600),
      twt_cliente: exportada(k, 700),
    },
  };
}

// The texts of the numbers (mn) in a formula's markup, in order.
function numeros(arvore, valores) {
  return [...mathml(arvore, valores).matchAll(/<mn>([^<]*)<\/mn>/g)].map((m) => m[1]);
}

// The terms that a sum over a list of k items must show: all of them, or
// the first and last five.
function esperados(k, desde) {
  const todos = lista(k, desde).map((x) => x.guardado);
  return k <= 50 ? todos : todos.slice(0, 5).concat(todos.slice(-5));
}

test('every step of the export has its formulas and finds every value', () => {
  for (const [k, estavel] of [[0, true], [1, true], [6, true], [50, false], [32767, true]]) {
    const e = exportacao(k, estavel);
    const valores = valoresDe(e);
    const passos = monta(e, formulas);
    assert.deepEqual(passos.map((p) => p.nome), e.passos);
    for (const p of passos) {
      assert.ok(p.formula && p.substituida, `${k}: ${p.nome} has its formulas`);
      for (const f of [p.formula, p.substituida]) {
        assert.doesNotMatch(mathml(f, valores), /sem valor/, `${k}: ${p.nome}`);
        assert.match(falado(f, valores), /igual a/, `${k}: ${p.nome}`);
      }
    }
  }
});

test('each sum shows the terms of its list in order, "…" where the list leaves some out', () => {
  for (const k of [1, 2, 6, 49, 50, 51, 32767]) {
    const e = exportacao(k);
    const valores = valoresDe(e);
    const passos = Object.fromEntries(monta(e, formulas).map((p) => [p.nome, p]));
    const longa = k > 50;
    // Each sum's terms, then (monta's) the value: A = s1 + ... = 7.
    const servicos = numeros(passos.tempo_atendimento.substituida, valores);
    assert.deepEqual(servicos, esperados(k, 100).concat(['7']), `${k} services`);
    // The waits' whole parts: the waits found, then the parts carried.
    assert.deepEqual(numeros(passos.twt.substituida, valores),
      esperados(k, 200).concat(esperados(k, 300), ['7']), `${k} waits`);
    assert.deepEqual(numeros(passos.tidt.substituida, valores), esperados(k, 500).concat(['7']), `${k} idle`);
    assert.deepEqual(numeros(passos.tamanho.substituida, valores), esperados(k, 400).concat(['7']),
      `${k} customers who wait`);
    // The response total: the service total plus the waits' totals.
    assert.deepEqual(numeros(passos.tempo_resposta.substituida, valores),
      ['7'].concat(esperados(k, 700), ['7']), `${k} response`);
    for (const nome of ['tempo_atendimento', 'twt', 'tidt', 'tamanho', 'tempo_resposta']) {
      const marcacao = mathml(passos[nome].substituida, valores);
      assert.equal(marcacao.includes('…'), longa, `${k}: ${nome} says the items left out`);
    }
  }
});

test('a run without waits or idle times sums nothing', () => {
  const e = exportacao(0);
  const valores = valoresDe(e);
  const passos = Object.fromEntries(monta(e, formulas).map((p) => [p.nome, p]));
  assert.equal(falado(passos.twt.substituida, valores), 'E igual a 0 igual a 7');
  assert.match(falado(passos.tamanho.substituida, valores), /nenhum cliente/);
});

test('without a steady state the model says so', () => {
  const e = exportacao(6, false);
  const valores = valoresDe(e);
  const instavel = monta(e, formulas).find((p) => p.nome === 'instavel');
  assert.match(falado(instavel.substituida, valores), /maior ou igual a 1$/);
  assert.match(instavel.titulo, /sem regime estacionário/);
});

test('a total past its type divides the run\'s sum in the extended format, as the program does', () => {
  const e = exportacao(6);
  e.valores.tempo_atendimento = v('inf');
  e.valores.tempo_atendimento_formato = { tipo: 'long double', guardado: '5.661755e+38', impresso: null,
    exato: null, nota: null };
  const valores = valoresDe(e);
  const passos = Object.fromEntries(monta(e, formulas).map((p) => [p.nome, p]));
  assert.deepEqual(numeros(passos.atendimento.substituida, valores).slice(0, 2), ['5.661755', '10']);
  assert.match(passos.atendimento.condicao, /formato estendido/);
  // The others divide their totals as stored.
  assert.deepEqual(numeros(passos.resposta.substituida, valores).slice(0, 2), ['7', '7']);
  assert.equal(passos.resposta.condicao, null);
});
