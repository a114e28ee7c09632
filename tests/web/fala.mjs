// What a screen reader is given, in an engine (Chromium by default): at each
// wait the live region holds only what is new, decimals with a comma, a
// refused entry said, and at the end the page's line; a function key (what
// Orca hands over of its Insert+F1) answers no question; the screen's
// lines, its wrapped rows joined, in a list after the terminal in the
// document's order, for browse mode. At 320 px, where multiqueue's results
// wrap. The same against Orca itself: leitor.mjs.
//
//   node fala.mjs --site build-web/site [--motor chromium|firefox|webkit]
import assert from 'node:assert/strict';
import path from 'node:path';
import { parseArgs } from 'node:util';

import { OPCAO_MOTOR, abre, espera, navegador, servidor } from './comum.mjs';

const { values: opcoes } = parseArgs({ options: { site: { type: 'string' }, ...OPCAO_MOTOR } });

const serv = await servidor(path.resolve(opcoes.site));
const browser = await navegador(opcoes.motor);
try {
  const contexto = await browser.newContext({ viewport: { width: 320, height: 568 } });
  // A page of its own for each program: leaving one with a report not
  // downloaded asks first.
  let { pagina, erros } = await abre(contexto, serv.base);
  const regiao = () => pagina.evaluate(() => document.querySelector('#anuncio').textContent);
  const lista = () => pagina.evaluate(() => [...document.querySelectorAll('#leitura-linhas li')].map((l) => l.textContent));
  // Types a line and waits for the next wait whose region holds the text.
  async function entra(texto, estados, dito) {
    await pagina.keyboard.type(texto);
    await pagina.keyboard.press('Enter');
    await pagina.waitForFunction((d) => document.querySelector('#anuncio').textContent.includes(d), dito);
    await espera(pagina, estados);
  }

  await pagina.goto(`${serv.base}multiqueue.html`);
  await espera(pagina, 'linha', 'Taxa de Chegada Media:');
  assert.equal(await regiao(), 'Simulacao 1\nTaxa de Chegada Media:', 'the first prompt');
  await entra('2', 'linha', 'Taxa de Servico:');
  assert.equal(await regiao(), 'Taxa de Servico:', 'the second prompt, alone');
  await entra('3', 'linha', 'Numero de Servidores:');
  await entra('1', 'tecla', 'Deseja Continuar?');
  const colunas = await pagina.evaluate(() => window.filas.colunas());
  const resultado = '(1) Taxa de Servico: 0,666667';
  assert.ok(colunas < '\t'.length * 8 + resultado.length, `${colunas} columns: the result does not wrap`);
  const dito = await regiao();
  assert.ok(dito.split('\n').includes(resultado), `the results said:\n${dito}`);
  assert.equal(dito.match(/\d\.\d/), null, `a decimal point said:\n${dito}`);
  assert.ok((await lista()).includes(resultado), `the screen's lines: ${await lista()}`);
  assert.ok(await pagina.evaluate(() =>
    document.querySelector('#terminal').compareDocumentPosition(document.querySelector('#leitura-linhas')) &
      Node.DOCUMENT_POSITION_FOLLOWING), 'the screen\'s lines before the terminal');
  // F1, then s: s starts the next run only if F1 answered nothing.
  await pagina.keyboard.press('F1');
  await pagina.keyboard.press('s');
  await espera(pagina, 'linha', 'Simulacao 2');
  assert.equal(await regiao(), 'Simulacao 2\nTaxa de Chegada Media:', 'the next run\'s first prompt');
  await pagina.keyboard.press('Control+C');
  await espera(pagina, 'fim');
  await pagina.waitForFunction(() => document.querySelector('#anuncio').textContent.includes('interrompido'));
  assert.equal(await regiao(), 'multiqueue interrompido. Tecle Enter para começar de novo.', 'Ctrl-C');

  // finqueue: a refused entry, and the end after n.
  assert.deepEqual(erros, [], 'errors in the page');
  ({ pagina, erros } = await abre(contexto, serv.base));
  await pagina.goto(`${serv.base}finqueue.html`);
  await espera(pagina, 'linha', 'Taxa de Chegada Media no Sistema de Fila:');
  await entra('0', 'linha', 'Entrada recusada.');
  assert.equal(await regiao(), 'Entrada recusada.\nTaxa de Chegada Media no Sistema de Fila:', 'a refused entry');
  await entra('1', 'linha', 'Taxa Media de Servico por Servidor:');
  await entra('2', 'linha', 'Capacidade Maxima do Sistema:');
  await entra('3', 'tecla', 'Deseja Continuar?');
  await pagina.keyboard.press('n');
  await espera(pagina, 'fim');
  await pagina.waitForFunction(() => document.querySelector('#anuncio').textContent.includes('terminou'));
  assert.equal(await regiao(), 'finqueue terminou. Tecle Enter para começar de novo.', 'the end');
  assert.ok((await lista()).includes('Tempo Medio que o Cliente Espera na Fila: 0,285714'),
    `the results after the end: ${await lista()}`);
  assert.deepEqual(erros, [], 'errors in the page');
  console.log(`fala (${opcoes.motor}): only what is new, with commas, a refusal, F1, Ctrl-C and the end; ` +
    `the screen's lines after the terminal at ${colunas} columns`);
} finally {
  await browser.close();
  await serv.fecha();
}
