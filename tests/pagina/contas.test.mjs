// What "As contas desta simulação" shows of a run (web/contas/monta.js), from
// finqueue's export (copies of what web/contas/contas_finqueue.cpp gives for
// 7/1/9, 2/2/3 and 11.27/1/9) and its formulas (web/contas/formulas_finqueue.js):
// every step of the export in its order, the branch of equal rates chosen by
// the export's flag alone, the printed value at the end of the substituted
// formula, the stored value with its type, the exact value and why, the
// formula's value where the program kept the exact one; without formulas,
// the values alone.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import * as finqueue from '../../web/contas/formulas_finqueue.js';
import { falado, mathml, valoresDe } from '../../web/contas/mathml.js';
import { monta } from '../../web/contas/monta.js';

const seteUmNove = {"programa": "finqueue", "valores": {"lambda": {"tipo": "float", "guardado": "7", "impresso": "7.000000", "exato": null, "nota": null}, "mi": {"tipo": "float", "guardado": "1", "impresso": "1.000000", "exato": null, "nota": null}, "k": {"tipo": "short", "guardado": "9", "impresso": "9", "exato": null, "nota": null}, "k1": {"tipo": "int", "guardado": "10", "impresso": null, "exato": null, "nota": null}, "iguais": {"tipo": "int", "guardado": "0", "impresso": null, "exato": null, "nota": null}, "u": {"tipo": "float", "guardado": "7", "impresso": "7.000000", "exato": null, "nota": null}, "uk": {"tipo": "double", "guardado": "40353607", "impresso": null, "exato": null, "nota": null}, "uk1": {"tipo": "double", "guardado": "282475249", "impresso": null, "exato": null, "nota": null}, "l_n": {"tipo": "float", "guardado": "14971188224", "impresso": null, "exato": null, "nota": null}, "l_d": {"tipo": "float", "guardado": "1694851456", "impresso": null, "exato": null, "nota": null}, "p0": {"tipo": "float", "guardado": "2.12408e-08", "impresso": "0.000000", "exato": null, "nota": null}, "pk": {"tipo": "float", "guardado": "0.85714287", "impresso": null, "exato": null, "nota": null}, "rho": {"tipo": "float", "guardado": "0.99999994", "impresso": "1.000000", "exato": null, "nota": null}, "lambda_a": {"tipo": "float", "guardado": "0.99999994", "impresso": "1.000000", "exato": null, "nota": null}, "l": {"tipo": "float", "guardado": "8.833334", "impresso": "8.833334", "exato": "8.833333", "nota": "O programa calcula L pela fórmula do livro com os valores guardados em float, cerca de sete algarismos, e guarda o resultado em float: esse arredondamento muda o sexto decimal, dentro da tolerância do programa."}, "lq": {"tipo": "float", "guardado": "7.833334", "impresso": "7.833334", "exato": "7.833333", "nota": "O programa calcula Lq pela fórmula do livro com os valores guardados em float, cerca de sete algarismos, e guarda o resultado em float: esse arredondamento muda o sexto decimal, dentro da tolerância do programa."}, "w": {"tipo": "double", "guardado": "8.833334922790527", "impresso": "8.833335", "exato": "8.833334", "nota": "O programa calcula W pela fórmula do livro com os valores guardados em float, cerca de sete algarismos, e guarda o resultado em float: esse arredondamento muda o sexto decimal, dentro da tolerância do programa."}, "wq": {"tipo": "double", "guardado": "7.833334445953369", "impresso": "7.833334", "exato": null, "nota": null}}, "passos": ["u", "p0", "pk", "rho", "lambda_a", "l", "lq", "w", "wq"], "listas": {}};
const iguais = {"programa": "finqueue", "valores": {"lambda": {"tipo": "float", "guardado": "2", "impresso": "2.000000", "exato": null, "nota": null}, "mi": {"tipo": "float", "guardado": "2", "impresso": "2.000000", "exato": null, "nota": null}, "k": {"tipo": "short", "guardado": "3", "impresso": "3", "exato": null, "nota": null}, "k1": {"tipo": "int", "guardado": "4", "impresso": null, "exato": null, "nota": null}, "iguais": {"tipo": "int", "guardado": "1", "impresso": null, "exato": null, "nota": null}, "u": {"tipo": "float", "guardado": "1", "impresso": "1.000000", "exato": null, "nota": null}, "uk": {"tipo": "double", "guardado": "0", "impresso": null, "exato": null, "nota": null}, "uk1": {"tipo": "double", "guardado": "0", "impresso": null, "exato": null, "nota": null}, "l_n": {"tipo": "float", "guardado": "0", "impresso": null, "exato": null, "nota": null}, "l_d": {"tipo": "float", "guardado": "0", "impresso": null, "exato": null, "nota": null}, "p0": {"tipo": "float", "guardado": "0.25", "impresso": "0.250000", "exato": null, "nota": null}, "pk": {"tipo": "float", "guardado": "0.25", "impresso": null, "exato": null, "nota": null}, "rho": {"tipo": "float", "guardado": "0.75", "impresso": "0.750000", "exato": null, "nota": null}, "lambda_a": {"tipo": "float", "guardado": "1.5", "impresso": "1.500000", "exato": null, "nota": null}, "l": {"tipo": "float", "guardado": "1.5", "impresso": "1.500000", "exato": null, "nota": null}, "lq": {"tipo": "float", "guardado": "0.75", "impresso": "0.750000", "exato": null, "nota": null}, "w": {"tipo": "double", "guardado": "1", "impresso": "1.000000", "exato": null, "nota": null}, "wq": {"tipo": "double", "guardado": "0.5", "impresso": "0.500000", "exato": null, "nota": null}}, "passos": ["u", "p0", "pk", "rho", "lambda_a", "l", "lq", "w", "wq"], "listas": {}};
const onze = {"programa": "finqueue", "valores": {"lambda": {"tipo": "float", "guardado": "11.27", "impresso": "11.270000", "exato": null, "nota": null}, "mi": {"tipo": "float", "guardado": "1", "impresso": "1.000000", "exato": null, "nota": null}, "k": {"tipo": "short", "guardado": "9", "impresso": "9", "exato": null, "nota": null}, "k1": {"tipo": "int", "guardado": "10", "impresso": null, "exato": null, "nota": null}, "iguais": {"tipo": "int", "guardado": "0", "impresso": null, "exato": null, "nota": null}, "u": {"tipo": "float", "guardado": "11.27", "impresso": "11.270000", "exato": null, "nota": null}, "uk": {"tipo": "double", "guardado": "2933022558.0375366", "impresso": null, "exato": null, "nota": null}, "uk1": {"tipo": "double", "guardado": "33055165571.71421", "impresso": null, "exato": null, "nota": null}, "l_n": {"tipo": "float", "guardado": "3022233796608", "impresso": null, "exato": null, "nota": null}, "l_d": {"tipo": "float", "guardado": "339476578304", "impresso": null, "exato": null, "nota": null}, "p0": {"tipo": "float", "guardado": "3.1069275e-10", "impresso": "0.000000", "exato": null, "nota": null}, "pk": {"tipo": "float", "guardado": "0.91126883", "impresso": null, "exato": null, "nota": null}, "rho": {"tipo": "float", "guardado": "1", "impresso": "1.000000", "exato": null, "nota": null, "formula": "1.0000004"}, "lambda_a": {"tipo": "float", "guardado": "1", "impresso": "1.000000", "exato": null, "nota": null, "formula": "1.0000004"}, "l": {"tipo": "float", "guardado": "8.902628", "impresso": "8.902628", "exato": "8.902629", "nota": "O programa calcula L pela fórmula do livro com os valores guardados em float, cerca de sete algarismos, e guarda o resultado em float: esse arredondamento muda o sexto decimal, dentro da tolerância do programa."}, "lq": {"tipo": "float", "guardado": "7.902628", "impresso": "7.902628", "exato": "7.902629", "nota": "O programa calcula Lq pela fórmula do livro com os valores guardados em float, cerca de sete algarismos, e guarda o resultado em float: esse arredondamento muda o sexto decimal, dentro da tolerância do programa."}, "w": {"tipo": "double", "guardado": "8.90262508392334", "impresso": "8.902625", "exato": "8.902629", "nota": "O programa calcula W pela fórmula do livro com os valores guardados em float, cerca de sete algarismos, e guarda o resultado em float: esse arredondamento muda o sexto decimal, dentro da tolerância do programa."}, "wq": {"tipo": "double", "guardado": "7.90262508392334", "impresso": "7.902625", "exato": "7.902629", "nota": "O programa calcula Wq pela fórmula do livro com os valores guardados em float, cerca de sete algarismos, e guarda o resultado em float: esse arredondamento muda o sexto decimal, dentro da tolerância do programa."}}, "passos": ["u", "p0", "pk", "rho", "lambda_a", "l", "lq", "w", "wq"], "listas": {}};

test('every step of the export, in its order, with both formulas and the printed value last', () => {
  const passos = monta(seteUmNove, finqueue);
  assert.deepEqual(passos.map((p) => p.nome), seteUmNove.passos);
  const valores = valoresDe(seteUmNove);
  for (const p of passos) {
    assert.ok(p.formula && p.substituida, p.nome);
    const dito = falado(p.substituida, valores);
    const v = seteUmNove.valores[p.nome];
    const mostrado = v.impresso ?? v.guardado;
    assert.equal(p.valor, mostrado);
    assert.ok(dito.endsWith('igual a ' + mostrado.replace('.', ',')), `${p.nome}: ${dito}`);
    assert.ok(!mathml(p.substituida, valores).includes('sem valor'), `${p.nome}: every value is the export's`);
    assert.equal(p.guardado, `guardado como ${v.tipo}: ${v.guardado}`);
  }
  const w = passos.find((p) => p.nome === 'w');
  assert.equal(w.exato, 'Valor exato: 8.833334. ' + seteUmNove.valores.w.nota);
  assert.equal(w.desvio, null);
  assert.equal(passos.find((p) => p.nome === 'u').exato, null);
  // pk is not printed: its stored value ends the formula.
  assert.equal(passos.find((p) => p.nome === 'pk').valor, seteUmNove.valores.pk.guardado);
  // p0 with the powers of u as the program holds them.
  assert.equal(falado(passos.find((p) => p.nome === 'p0').substituida, valores),
    'p de 0 igual a fração, 1 menos 7, sobre, 1 menos 7 elevado a 10, fim da fração igual a fração, 1 menos 7, ' +
    'sobre, 1 menos 282475249, fim da fração igual a 0,000000');
});

test('the branch of equal rates is the export\'s flag', () => {
  const passos = monta(iguais, finqueue);
  const l = passos.find((p) => p.nome === 'l');
  assert.equal(l.condicao, 'u = 1 (λ = μ)');
  assert.equal(falado(l.formula, valoresDe(iguais)), 'L igual a K sobre 2');
  assert.equal(falado(l.substituida, valoresDe(iguais)), 'L igual a 3 sobre 2 igual a 1,500000');
  assert.equal(passos.find((p) => p.nome === 'p0').condicao, 'u = 1 (λ = μ)');
  assert.equal(monta(seteUmNove, finqueue).find((p) => p.nome === 'l').condicao, 'u ≠ 1 (λ ≠ μ)');
  // The same values under the other flag take the other branch: the page decides nothing else.
  const trocado = structuredClone(seteUmNove);
  trocado.valores.iguais.guardado = '1';
  assert.equal(monta(trocado, finqueue).find((p) => p.nome === 'l').condicao, 'u = 1 (λ = μ)');
});

test('where the program keeps the exact value, the formula\'s is said beside it', () => {
  const rho = monta(onze, finqueue).find((p) => p.nome === 'rho');
  assert.match(rho.desvio, /^A fórmula, com os valores guardados, dá 1\.0000004: fora da tolerância/);
  const w = monta(onze, finqueue).find((p) => p.nome === 'w');
  assert.equal(w.exato, 'Valor exato: 8.902629. ' + onze.valores.w.nota);
});

test('without the program\'s formulas, its values alone, in order', () => {
  for (const formulas of [null, {}, { passos: [] }]) {
    const passos = monta(seteUmNove, formulas);
    assert.deepEqual(passos.map((p) => p.nome), seteUmNove.passos);
    for (const p of passos) {
      assert.equal(p.formula, null);
      assert.equal(p.titulo, p.nome);
      assert.ok(p.valor);
    }
  }
  // A step the export names without its value says nothing it does not have.
  const falta = structuredClone(seteUmNove);
  delete falta.valores.lq;
  const lq = monta(falta, finqueue).find((p) => p.nome === 'lq');
  assert.equal(lq.valor, null);
  assert.equal(lq.guardado, null);
  assert.ok(falado(lq.substituida, valoresDe(falta)).endsWith('fecha parênteses'), 'no value after the formula');
});

test('a list a step rests on: its rows by their index, a cut list with the count left out', () => {
  const item = (g) => ({ tipo: 'double', guardado: g, impresso: null, exato: null, nota: null });
  const exportacao = {
    programa: 'x',
    valores: { b: { tipo: 'double', guardado: '0.5', impresso: '0.500000', exato: null, nota: null } },
    passos: ['b', 'c'],
    listas: {
      termos: { itens: ['1', '2', '3', '4', '5', '56', '57', '58', '59', '60'].map(item), omitidos: 50 },
      curta: [item('1'), item('0.25')],
    },
  };
  const formulas = {
    passos: [
      { nome: 'b', titulo: 'B', simbolo: 'B', formula: 'x', substituida: 'y', lista: { nome: 'termos', titulo: 'Termos', indice: 'k' } },
      { nome: 'c', titulo: 'C', simbolo: 'C', formula: 'x', substituida: 'y', lista: { nome: 'curta', inicio: 1 } },
    ],
  };
  const [b, c] = monta(exportacao, formulas);
  assert.equal(b.lista.titulo, 'Termos');
  assert.equal(b.lista.indice, 'k');
  assert.deepEqual(b.lista.linhas.map((l) => l.indice), ['0', '1', '2', '3', '4', '55', '56', '57', '58', '59']);
  assert.equal(b.lista.omitidos, 50);
  assert.equal(b.lista.depoisDe, 5);
  assert.equal(b.lista.linhas[5].texto, '56');
  assert.deepEqual(c.lista.linhas.map((l) => [l.indice, l.texto]), [['1', '1'], ['2', '0.25']]);
  assert.equal(c.lista.depoisDe, null);
  // c has no value of its own: nothing printed for it.
  assert.equal(c.valor, null);
});
