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
    tamanho: s.texto.length, execucoes: 2, baixado: false, parcial: false,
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

// --- Two tabs of one page over one storage ------------------------------

// A start of a tab with something typed, kept; and the same tab reloaded:
// its list as a fresh page over the storage finds it.
async function guardadoERecarregado(armazem, texto = `${BASE}7\n1\n9\n${RESULTADO}\n`) {
  const s = inicio(pagina(armazem).relatorios);
  s.r.atualiza();
  s.texto = texto;
  s.r.atualiza();
  await assenta();
  const aba = armazem.aba();
  const recarregada = pagina(aba);
  inicio(recarregada.relatorios);
  await assenta();
  return { s, recarregada, aba };
}

const inicios = (relatorios) => relatorios.estado().filter((e) => !e.atual).map((e) => e.inicio);

test('two tabs: what one forgets or keeps the other shows; a download of what is gone says so', async () => {
  for (const canal of [true, false]) {
    const oQue = canal ? 'with a channel' : 'without one';
    const armazem = new MemoriaDeRelatorios();
    const { s, recarregada: a, aba: abaDeA } = await guardadoERecarregado(armazem);
    abaDeA.canal = canal;
    const b = pagina(armazem.aba());
    inicio(b.relatorios);
    await assenta();
    assert.deepEqual(inicios(b.relatorios), [s.r.inicio], `${oQue}: the other tab lists it`);
    await b.relatorios.esqueceTodos();
    await assenta();
    assert.deepEqual(inicios(b.relatorios), [], `${oQue}: forgotten in the other tab`);
    assert.equal(armazem.tabela.size, 0);
    if (canal) {
      assert.deepEqual(inicios(a.relatorios), [], `${oQue}: the tab that had it does not list it any more`);
    } else {
      // Unheard: the tab still lists it, and its download finds it gone.
      const [r] = a.relatorios.todos.filter((r) => r !== a.relatorios.atual);
      r.baixa();
      await assenta();
      assert.deepEqual(a.baixados, [], `${oQue}: nothing downloaded`);
      assert.deepEqual(a.relatorios.aviso, { tipo: 'esquecido', inicio: s.r.inicio }, `${oQue}: the list says so`);
      assert.deepEqual(inicios(a.relatorios), [], `${oQue}: out of the list`);
    }
    assert.equal(armazem.tabela.size, 0, `${oQue}: the storage keeps no record of it again`);
    const fresca = pagina(armazem.aba());
    inicio(fresca.relatorios);
    await assenta();
    assert.deepEqual(inicios(fresca.relatorios), [], `${oQue}: a fresh tab does not list it`);

    // Kept by the other tab: the first shows it, at once or when shown
    // again, and downloads it from the storage.
    const t = inicio(b.relatorios);
    t.r.atualiza();
    t.texto = `${BASE}8\n`;
    t.r.atualiza();
    await assenta();
    if (!canal) {
      assert.deepEqual(inicios(a.relatorios), [], `${oQue}: unheard until shown`);
      abaDeA.mostra();
      await assenta();
    }
    assert.deepEqual(inicios(a.relatorios), [t.r.inicio], `${oQue}: the other tab's report listed`);
    assert.deepEqual(a.relatorios.estado().map((e) => e.tamanho).slice(1), [t.texto.length], oQue);
    // It writes more: its size follows.
    t.texto += '1\n';
    t.r.atualiza();
    await assenta();
    abaDeA.mostra();
    await assenta();
    assert.deepEqual(a.relatorios.estado().map((e) => e.tamanho).slice(1), [t.texto.length], oQue);
    a.relatorios.todos[1].baixa();
    await assenta();
    assert.deepEqual(a.baixados, [{ nome: 'fila1.out', texto: t.texto }], `${oQue}: the other tab's report downloaded`);
  }
});

test('a running start forgotten in another tab is its base again here', async () => {
  const armazem = new MemoriaDeRelatorios();
  const a = pagina(armazem);
  const s = inicio(a.relatorios);
  s.r.atualiza();
  s.texto = `${BASE}7\n`;
  s.r.atualiza();
  await assenta();
  const b = pagina(armazem.aba());
  inicio(b.relatorios);
  await assenta();
  await b.relatorios.esqueceTodos();
  await assenta();
  assert.equal(armazem.tabela.size, 0);
  assert.deepEqual(a.relatorios.estado().map((e) => [e.atual, e.guarda, e.pendente]), [[true, 'nada', false]]);
  // What it writes next is kept again, and the other tab lists it.
  s.texto += '1\n';
  s.r.atualiza();
  await assenta();
  assert.equal(armazem.tabela.size, 1);
  assert.deepEqual(inicios(b.relatorios), [s.r.inicio]);
  // Forgotten there while this tab holds more than the copy kept (the
  // storage refused the rest): what was forgotten is that copy; the rest
  // is kept again, once there is room.
  const avisos = [];
  const aviso = console.warn;
  console.warn = (texto) => avisos.push(texto);
  try {
    const copia = s.texto;
    armazem.cota = copia.length;
    s.texto += 'x'.repeat(100);
    s.r.atualiza();
    await assenta();
    assert.deepEqual([s.r.guarda, s.r.parcial], ['recusado', true]);
    await b.relatorios.esqueceTodos();
    await assenta();
    await assenta();
    assert.equal(decodifica.decode(s.r.base), copia, 'its base: the copy forgotten');
    assert.deepEqual([s.r.guarda, a.relatorios.pendentes()], ['recusado', 1], 'the rest, refused, still asked about');
    armazem.cota = Infinity;
    s.texto += '1\n';
    s.r.atualiza();
    await assenta();
    assert.equal(decodifica.decode(armazem.textos.get(s.r.id).bytes), s.texto, 'kept again');
    assert.deepEqual(inicios(b.relatorios), [s.r.inicio], 'and listed by the other tab');
  } finally {
    console.warn = aviso;
  }
  assert.equal(avisos.length, 2);
});


test('a forgotten report leaves the list once its record is removed', async () => {
  const armazem = new MemoriaDeRelatorios();
  const { s, recarregada: a, aba } = await guardadoERecarregado(armazem);
  aba.segura = true;
  const esquecido = a.relatorios.esqueceTodos();
  await assenta();
  assert.equal(aba.seguras.length, 1, 'its removal under way');
  assert.deepEqual(inicios(a.relatorios), [s.r.inicio], 'still listed while its removal is under way');
  assert.deepEqual(a.relatorios.estado().map((e) => e.esquecendo), [false, true]);
  assert.equal(a.relatorios.assentado(), false);
  assert.equal(a.relatorios.pendentes(), 0, 'not asked about');
  aba.segura = false;
  aba.solta();
  await esquecido;
  await assenta();
  assert.deepEqual(inicios(a.relatorios), []);
  assert.equal(a.relatorios.assentado(), true);
  assert.equal(armazem.tabela.size, 0);

  // A removal the storage refuses leaves it listed, and kept.
  const { recarregada: c } = await guardadoERecarregado(armazem);
  armazem.disco.abas.forEach((aba) => {
    aba.recusa = true;
  });
  const avisos = [];
  const aviso = console.warn;
  console.warn = (texto) => avisos.push(texto);
  try {
    await c.relatorios.esqueceTodos();
    await assenta();
  } finally {
    console.warn = aviso;
  }
  assert.deepEqual(c.relatorios.estado().map((e) => [e.esquecendo, e.guarda]).slice(1), [[false, 'guardado']]);
  assert.deepEqual(avisos, ['relatorio nao esquecido']);
});

test('a copy kept before the storage refused the rest says it is partial, and so does its download', async (t) => {
  t.mock.method(console, 'warn', () => {});
  const armazem = new MemoriaDeRelatorios();
  const curto = `${BASE}7\n`;
  const a = pagina(armazem);
  const s = inicio(a.relatorios);
  s.r.atualiza();
  s.texto = curto;
  s.r.atualiza();
  await assenta();
  // The share used up by the rest of the report.
  armazem.cota = 100;
  s.texto = `${curto}${'x'.repeat(200)}\n`;
  s.r.atualiza();
  await assenta();
  assert.equal(s.r.guarda, 'recusado');
  assert.deepEqual(a.relatorios.estado().map((e) => e.parcial), [true]);
  assert.deepEqual(armazem.tabela.get(s.r.id), {
    id: s.r.id, programa: 'finqueue', nome: 'fila1.out', inicio: s.r.inicio, tamanho: curto.length,
    execucoes: 0, baixado: false, parcial: true,
  }, 'the record of the copy kept, marked');
  // In this page the whole report is downloaded, under its name.
  s.r.baixa();
  await assenta();
  assert.deepEqual(a.baixados, [{ nome: 'fila1.out', texto: s.texto }]);

  // Reloaded: the copy, partial, downloaded under a name that says so.
  const b = pagina(armazem.aba());
  inicio(b.relatorios);
  await assenta();
  const [, r] = b.relatorios.todos;
  assert.deepEqual(b.relatorios.estado().map((e) => [e.tamanho, e.parcial, e.guarda]).slice(1),
    [[curto.length, true, 'guardado']]);
  r.baixa();
  await assenta();
  assert.deepEqual(b.baixados, [{ nome: 'fila1-parcial.out', texto: curto }]);
  assert.equal(armazem.tabela.get(s.r.id).parcial, true, 'its download leaves it partial');

  // Room again: the whole report is kept, no longer partial.
  armazem.cota = Infinity;
  s.texto += '1\n';
  s.r.atualiza();
  await assenta();
  assert.equal(armazem.tabela.get(s.r.id).parcial, false);
  const c = pagina(armazem.aba());
  inicio(c.relatorios);
  await assenta();
  c.relatorios.todos[1].baixa();
  await assenta();
  assert.deepEqual(c.baixados, [{ nome: 'fila1.out', texto: s.texto }]);
});
