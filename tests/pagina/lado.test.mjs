// The table of runs side by side (web/lado/tabela.js) and its kept copies
// (web/lado/guardadas.js) over a storage in memory: a row per printed line
// across the runs, a run without a line left empty, the CSV's fields as
// printed, and the kept tables beside the reports, which the reports' list
// never takes for its own.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { TabelasGuardadas } from '../../web/lado/guardadas.js';
import { TabelaDeCorridas } from '../../web/lado/tabela.js';
import { Relatorios } from '../../web/relatorios/relatorios.js';
import { MemoriaDeRelatorios } from './memoria.mjs';

const assenta = () => new Promise((pronto) => setImmediate(pronto));

const linha = (rotulo, valor) => ({ rotulo, valor });
// multiqueue's lines: a stable run, then one without a steady state.
const estavel = {
  entradas: [linha('Taxa de Chegada Media: ', '3.000000'), linha('Numero de Servidores: ', '2')],
  resultados: [linha('(1) Taxa de Servico: ', '0.750000'), linha('(4) Numero Esperado de Clientes na Fila: ', '1.928571')],
};
const instavel = {
  entradas: [linha('Taxa de Chegada Media: ', '3.000000'), linha('Numero de Servidores: ', '1')],
  resultados: [linha('(1) Taxa de Servico: ', '1.500000'), linha('(4) Numero Esperado de Clientes na Fila: ', 'infinito'),
    linha('Sistema instavel (rho >= 1): ', 'a fila cresce sem limite')],
};

test('a row per printed line, a column per run, the values as printed', () => {
  const t = new TabelaDeCorridas();
  t.junta(1, estavel);
  t.junta(2, instavel);
  t.junta(3, estavel);
  assert.deepEqual(t.linhas(), [
    { parte: 'entradas', rotulo: 'Taxa de Chegada Media:', valores: ['3.000000', '3.000000', '3.000000'] },
    { parte: 'entradas', rotulo: 'Numero de Servidores:', valores: ['2', '1', '2'] },
    { parte: 'resultados', rotulo: '(1) Taxa de Servico:', valores: ['0.750000', '1.500000', '0.750000'] },
    { parte: 'resultados', rotulo: '(4) Numero Esperado de Clientes na Fila:',
      valores: ['1.928571', 'infinito', '1.928571'] },
    { parte: 'resultados', rotulo: 'Sistema instavel (rho >= 1):', valores: [null, 'a fila cresce sem limite', null] },
  ]);
});

test('the CSV: a header of the runs, each field as printed, quoted only where it must be', () => {
  const t = new TabelaDeCorridas();
  t.junta(1, estavel);
  t.junta(2, instavel);
  assert.equal(t.csv(), [
    'Parte,Linha,Corrida 1,Corrida 2',
    'Entrada,Taxa de Chegada Media:,3.000000,3.000000',
    'Entrada,Numero de Servidores:,2,1',
    'Resultado,(1) Taxa de Servico:,0.750000,1.500000',
    'Resultado,(4) Numero Esperado de Clientes na Fila:,1.928571,infinito',
    'Resultado,Sistema instavel (rho >= 1):,,a fila cresce sem limite',
    '',
  ].join('\n'));
  // tracequeue's labels hold a line break; a quote or a comma would be quoted too.
  const u = new TabelaDeCorridas();
  u.junta(1, { entradas: [linha('Parametro da Distribuicao Exponencial\nRelativa a Duracao do Servico: ', '1.000000')],
    resultados: [linha('a "b", c: ', '1,5')] });
  assert.equal(u.csv(), 'Parte,Linha,Corrida 1\n' +
    'Entrada,"Parametro da Distribuicao Exponencial\nRelativa a Duracao do Servico:",1.000000\n' +
    'Resultado,"a ""b"", c:","1,5"\n');
  assert.equal(new TabelaDeCorridas().csv(), 'Parte,Linha\n');
});

test('a table read back from its JSON is the same table', () => {
  const t = new TabelaDeCorridas();
  t.junta(1, instavel);
  t.junta(2, estavel);
  const lida = TabelaDeCorridas.de(t.json());
  assert.deepEqual(lida.corridas, t.corridas);
  assert.equal(lida.csv(), t.csv());
});

function tabela(...corridas) {
  const t = new TabelaDeCorridas();
  corridas.forEach((c, i) => t.junta(i + 1, c));
  return t;
}

test('a kept table is listed, the newest first, read back and forgotten; the reports list ignores it', async () => {
  const armazem = new MemoriaDeRelatorios({
    registros: [{ id: 'r1', programa: 'finqueue', nome: 'fila1.out', inicio: 5, tamanho: 3, execucoes: 1 }],
    textos: [{ id: 'r1', bytes: new TextEncoder().encode('abc') }],
  });
  const g = new TabelasGuardadas({ programa: 'multiqueue', armazem });
  await g.pronto;
  assert.deepEqual(g.todas(), []);
  assert.equal(await g.guarda('a', 10, tabela(estavel)), true);
  assert.equal(await g.guarda('b', 20, tabela(estavel, instavel)), true);
  assert.deepEqual(g.todas(), [{ id: 'b', inicio: 20, corridas: 2 }, { id: 'a', inicio: 10, corridas: 1 }]);
  assert.equal(armazem.tabela.get('b').programa, 'multiqueue:corridas');
  assert.equal((await g.tabela('b')).csv(), tabela(estavel, instavel).csv());
  // The same start kept again, with a run more: one record, the new table.
  assert.equal(await g.guarda('a', 10, tabela(estavel, estavel)), true);
  assert.equal(g.todas().length, 2);
  assert.equal((await g.tabela('a')).corridas.length, 2);
  // The programs' reports lists see none of them, neither this one's nor another's.
  for (const programa of ['multiqueue', 'finqueue']) {
    const relatorios = new Relatorios({ programa, nome: 'fila.out', armazem, salva: () => {}, depois: (f) => f() });
    await assenta();
    assert.deepEqual(relatorios.estado().map((r) => r.inicio), programa === 'finqueue' ? [5] : []);
  }
  // Another program's kept tables are not this one's.
  const outra = new TabelasGuardadas({ programa: 'lossqueue', armazem });
  await outra.pronto;
  assert.deepEqual(outra.todas(), []);
  assert.equal(await g.esquece('b'), true);
  assert.deepEqual(g.todas().map((t) => t.id), ['a']);
  assert.equal(await g.tabela('b'), null);
  assert.equal(armazem.tabela.has('r1'), true);
});

test('another tab sees what one keeps and forgets', async () => {
  const armazem = new MemoriaDeRelatorios();
  const outraAba = armazem.aba();
  let mudou = 0;
  const g = new TabelasGuardadas({ programa: 'finqueue', armazem });
  const h = new TabelasGuardadas({ programa: 'finqueue', armazem: outraAba, aoMudar: () => mudou++ });
  await g.pronto;
  await h.pronto;
  await g.guarda('a', 1, tabela(estavel));
  await assenta();
  assert.deepEqual(h.todas().map((t) => t.id), ['a']);
  assert.ok(mudou >= 2);
  await h.esquece('a');
  await assenta();
  assert.deepEqual(g.todas(), []);
});

test('where the browser keeps nothing, or refuses, keeping says false', async () => {
  const nada = new TabelasGuardadas({ programa: 'finqueue', armazem: new MemoriaDeRelatorios({ aberto: false }) });
  await nada.pronto;
  assert.equal(nada.disponivel(), false);
  assert.equal(await nada.guarda('a', 1, tabela(estavel)), false);
  assert.deepEqual(nada.todas(), []);
  const cheio = new MemoriaDeRelatorios();
  cheio.recusa = true;
  const g = new TabelasGuardadas({ programa: 'finqueue', armazem: cheio });
  await g.pronto;
  assert.equal(g.disponivel(), true);
  assert.equal(await g.guarda('a', 1, tabela(estavel)), false);
  assert.deepEqual(g.todas(), []);
});
