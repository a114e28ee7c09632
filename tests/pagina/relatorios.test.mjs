// The reports of the page's starts (web/relatorios/relatorios.js) over a
// storage in memory (memoria.mjs): which are kept, what their records hold,
// one write at a time, a refused write, no storage at all, what an earlier
// visit kept, forgetting, and the question before the page is left.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { Relatorios } from '../../web/relatorios/relatorios.js';
import { MemoriaDeRelatorios } from './memoria.mjs';

const codifica = (texto) => new TextEncoder().encode(texto);
const decodifica = new TextDecoder();
// Every promise of the storage settled.
const assenta = () => new Promise((pronto) => setImmediate(pronto));

const BASE = 'Simulacao de Filas M/M/1/K\n';
const RESULTADO = 'Resultados da Simulacao';

// A page of finqueue over the storage, with a start whose report is what
// texto holds; what it downloads is recorded.
function pagina(armazem) {
  const baixados = [];
  const depois = [];
  const relatorios = new Relatorios({
    programa: 'finqueue',
    nome: 'fila1.out',
    resultado: RESULTADO,
    armazem,
    salva: (bytes, nome) => baixados.push({ nome, texto: decodifica.decode(bytes) }),
    depois: (faz) => depois.push(faz),
  });
  return { relatorios, baixados, depois };
}

function inicio(relatorios) {
  const start = { texto: BASE };
  start.r = relatorios.comeca(() => codifica(start.texto));
  return start;
}

test('a report is kept once something typed is in it, and its record follows it', async () => {
  const armazem = new MemoriaDeRelatorios();
  const { relatorios, baixados } = pagina(armazem);
  const s = inicio(relatorios);
  s.r.atualiza(); // the first wait: the base, what any start writes
  await assenta();
  assert.equal(s.r.guarda, 'nada');
  assert.deepEqual(armazem.escritas, []);
  assert.equal(relatorios.pendentes(), 0);

  s.texto = `${BASE}7\n1\n9\n${RESULTADO}\n...\n${RESULTADO}\n`;
  s.r.atualiza();
  assert.equal(s.r.guarda, 'guardando');
  assert.equal(relatorios.assentado(), false);
  await assenta();
  assert.equal(s.r.guarda, 'guardado');
  assert.equal(relatorios.assentado(), true);
  assert.equal(relatorios.pendentes(), 1);
  assert.equal(armazem.escritas.length, 1);
  const { registro, bytes } = armazem.escritas[0];
  assert.deepEqual({ ...registro, inicio: 0 }, {
    id: s.r.id, programa: 'finqueue', nome: 'fila1.out', inicio: 0,
    tamanho: s.texto.length, execucoes: 2, baixado: false,
  });
  assert.equal(decodifica.decode(bytes), s.texto);

  // A read that finds the same text writes nothing.
  s.r.atualiza();
  await assenta();
  assert.equal(armazem.escritas.length, 1);

  // A download: the record says so, the text is not written again.
  s.r.baixa();
  await assenta();
  assert.deepEqual(baixados, [{ nome: 'fila1.out', texto: s.texto }]);
  assert.equal(relatorios.pendentes(), 0);
  assert.equal(armazem.escritas.length, 2);
  assert.equal(armazem.escritas[1].registro.baixado, true);
  assert.equal(armazem.escritas[1].bytes, null);
  // Written again after the download: not downloaded any more.
  s.texto += '3\n';
  assert.equal(relatorios.antesDeSair(), 1, 'read again before the page goes');
});

test('one write at a time: a change during a write is written after it', async () => {
  const armazem = new MemoriaDeRelatorios();
  const { relatorios } = pagina(armazem);
  const s = inicio(relatorios);
  s.r.atualiza();
  armazem.segura = true;
  s.texto = `${BASE}1\n`;
  s.r.atualiza();
  s.texto = `${BASE}1\n2\n`;
  s.r.atualiza();
  s.texto = `${BASE}1\n2\n3\n`;
  s.r.atualiza();
  await assenta();
  assert.equal(armazem.seguras.length, 1, 'one write under way');
  armazem.segura = false;
  armazem.solta();
  await assenta();
  assert.deepEqual(armazem.escritas.map((e) => decodifica.decode(e.bytes)), [`${BASE}1\n`, `${BASE}1\n2\n3\n`]);
  assert.equal(s.r.guarda, 'guardado');
  assert.equal(relatorios.assentado(), true);
});

test('a storage that refuses, and a browser that keeps nothing', async (t) => {
  const avisos = [];
  t.mock.method(console, 'warn', (texto) => avisos.push(texto));
  for (const caso of [
    { nome: 'refused', armazem: () => Object.assign(new MemoriaDeRelatorios(), { recusa: true }), guarda: 'recusado' },
    { nome: 'no storage', armazem: () => new MemoriaDeRelatorios({ aberto: false }), guarda: 'indisponivel' },
    // A report written before the storage has said that it keeps nothing.
    { nome: 'no storage, known late', armazem: () => new MemoriaDeRelatorios({ aberto: false }),
      guarda: 'indisponivel', cedo: true },
  ]) {
    const armazem = caso.armazem();
    const { relatorios } = pagina(armazem);
    if (!caso.cedo) {
      await assenta();
    }
    const s = inicio(relatorios);
    s.r.atualiza();
    s.texto = `${BASE}7\n`;
    s.r.atualiza();
    await assenta();
    assert.equal(s.r.guarda, caso.guarda, caso.nome);
    assert.equal(relatorios.pendentes(), 1, `${caso.nome}: asked about before the page goes`);
    assert.deepEqual(armazem.escritas, [], caso.nome);
    assert.deepEqual(relatorios.estado().map((e) => e.guarda), [caso.guarda], caso.nome);
  }
  assert.deepEqual(avisos, ['relatorio nao guardado: QuotaExceededError']);
});

test('what earlier visits kept: this program\'s, newest first, its text from the storage', async () => {
  const armazem = new MemoriaDeRelatorios({
    registros: [
      { id: 'a', programa: 'finqueue', nome: 'fila1.out', inicio: 100, tamanho: 5, execucoes: 1, baixado: true },
      { id: 'b', programa: 'lossqueue', nome: 'fila2.out', inicio: 300, tamanho: 5, execucoes: 1, baixado: false },
      { id: 'c', programa: 'finqueue', nome: 'fila1.out', inicio: 200, tamanho: 6, execucoes: 0, baixado: false },
    ],
    textos: [{ id: 'a', bytes: codifica('antes') }, { id: 'c', bytes: codifica('depois') }],
  });
  const { relatorios } = pagina(armazem);
  const s = inicio(relatorios);
  assert.equal(relatorios.assentado(), false);
  await assenta();
  assert.equal(relatorios.assentado(), true);
  assert.deepEqual(relatorios.estado().map((e) => [e.atual, e.inicio, e.tamanho, e.pendente, e.guarda]),
    [[true, s.r.inicio, 0, false, 'nada'], [false, 200, 6, true, 'guardado'], [false, 100, 5, false, 'guardado']]);
  assert.equal(relatorios.pendentes(), 1);
  const textos = await Promise.all(relatorios.todos.slice(1).map((r) => r.texto()));
  assert.deepEqual(textos.map((b) => decodifica.decode(b)), ['depois', 'antes']);
});

test('forgetting: out of the storage, and out of the list unless its start runs', async () => {
  const armazem = new MemoriaDeRelatorios();
  const { relatorios } = pagina(armazem);
  const primeiro = inicio(relatorios);
  primeiro.r.atualiza();
  primeiro.texto = `${BASE}7\n`;
  primeiro.r.atualiza();
  await assenta();
  // A new start: the one before ends, and stays, as it holds something.
  const segundo = inicio(relatorios);
  segundo.r.atualiza();
  segundo.texto = `${BASE}8\n`;
  segundo.r.atualiza();
  await assenta();
  assert.equal(relatorios.todos.length, 2);
  assert.equal(armazem.tabela.size, 2);

  relatorios.esqueceTodos();
  await assenta();
  assert.equal(armazem.tabela.size, 0);
  assert.deepEqual(relatorios.todos, [segundo.r], 'the running start stays');
  assert.equal(relatorios.pendentes(), 0, 'what it holds is its base now');
  // What it writes next is kept again.
  segundo.texto += '9\n';
  segundo.r.atualiza();
  await assenta();
  assert.equal(segundo.r.guarda, 'guardado');
  assert.equal(armazem.tabela.size, 1);

  // A start with nothing typed goes from the list when the next begins.
  const { relatorios: outros } = pagina(new MemoriaDeRelatorios());
  const vazio = inicio(outros);
  vazio.r.atualiza();
  inicio(outros);
  assert.equal(outros.todos.length, 1);
  assert.equal(outros.todos.includes(vazio.r), false);
});

test('a read after the screen is drawn, the first at once', async () => {
  const armazem = new MemoriaDeRelatorios();
  const { relatorios, depois } = pagina(armazem);
  const s = inicio(relatorios);
  s.r.atualizaDepois();
  assert.equal(depois.length, 0, 'the base is read at once');
  s.texto = `${BASE}7\n`;
  s.r.atualizaDepois();
  s.r.atualizaDepois();
  assert.equal(depois.length, 1, 'one read scheduled');
  assert.equal(relatorios.assentado(), false);
  assert.equal(s.r.tamanho, BASE.length);
  depois.shift()();
  assert.equal(s.r.tamanho, s.texto.length);
  await assenta();
  assert.equal(relatorios.assentado(), true);
});
