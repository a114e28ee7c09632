// Every width: finqueue's page at a phone's size in portrait and landscape,
// at the narrowest width a page is asked to fit (320 CSS px), at a laptop's
// 1366 x 768 zoomed to 200 % and at a desktop's width. The terminal takes
// the columns the page has room for (80 where there is room), with letters
// of at least 12 px; nothing is wider than the page, so nothing needs a
// sideways scroll; a typed run's report is the Linux program's, byte for
// byte; and a rotation (the viewport resized) gives the columns of the new
// width. The index and the manual pages are no wider than 320 px either;
// from 320 to 412 px the study panel's tables show every column, their
// captions and the pictures' axis titles whole. In an engine, Chromium by default.
//
//   node larguras.mjs --site build-web/site --nativo build [--motor chromium|firefox|webkit]
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';

import { OPCAO_MOTOR, abre, baixa, espera, navegador, servidor } from './comum.mjs';

const { values: opcoes } = parseArgs({
  options: { site: { type: 'string' }, nativo: { type: 'string' }, ...OPCAO_MOTOR },
});
const temporario = fs.mkdtempSync(path.join(os.tmpdir(), 'filas-larguras-'));
const entradas = '1\n2\n3\nn\n';
const nativo = path.join(temporario, 'nativo');
fs.mkdirSync(nativo);
spawnSync(path.resolve(opcoes.nativo, 'finqueue/finqueue'), [], { cwd: nativo, input: entradas });
const esperado = fs.readFileSync(path.join(nativo, 'fila1.out'));

const casos = [
  { nome: 'phone, portrait', largura: 390, altura: 844, toque: true, colunasMax: 79 },
  { nome: 'phone, landscape', largura: 844, altura: 390, toque: true, colunasMin: 80 },
  { nome: 'the narrowest', largura: 320, altura: 568, toque: true, colunasMax: 79 },
  { nome: '1366 x 768 at 200 %', largura: 683, altura: 384, escala: 2, colunasMax: 79 },
  { nome: 'desktop', largura: 1280, altura: 800, colunasMin: 80 },
];

const serv = await servidor(path.resolve(opcoes.site));
const browser = await navegador(opcoes.motor);
try {
  for (const caso of casos) {
    const contexto = await browser.newContext({
      viewport: { width: caso.largura, height: caso.altura },
      deviceScaleFactor: caso.escala || 1,
      hasTouch: Boolean(caso.toque),
      isMobile: Boolean(caso.toque),
      acceptDownloads: true,
    });
    const { pagina, fora, erros } = await abre(contexto, serv.base);
    await pagina.goto(`${serv.base}finqueue.html`);
    await espera(pagina, 'linha', 'Taxa de Chegada');
    const medida = await pagina.evaluate(() => ({
      colunas: window.filas.colunas(),
      letra: window.filas.letra(),
      pagina: document.documentElement.scrollWidth,
      janela: window.innerWidth,
      terminal: document.querySelector('#terminal .xterm').getBoundingClientRect().right,
    }));
    const onde = `${caso.nome}: ${JSON.stringify(medida)}`;
    assert.ok(medida.colunas <= 80 && medida.colunas >= 20, onde);
    if (caso.colunasMax) {
      assert.ok(medida.colunas <= caso.colunasMax, `${onde}: no fewer columns than 80`);
    }
    if (caso.colunasMin) {
      assert.equal(medida.colunas, 80, onde);
    }
    assert.ok(medida.letra >= 12, `${onde}: letters below 12 px`);
    assert.ok(medida.pagina <= medida.janela, `${onde}: the page is wider than the window`);
    assert.ok(medida.terminal <= medida.janela, `${onde}: the terminal is wider than the window`);

    for (const tecla of ['1', 'Enter']) {
      await pagina.keyboard.press(tecla);
    }
    await espera(pagina, 'linha', 'Taxa Media');
    await pagina.keyboard.type('2');
    await pagina.keyboard.press('Enter');
    await espera(pagina, 'linha', 'Capacidade');
    await pagina.keyboard.type('3');
    await pagina.keyboard.press('Enter');
    await espera(pagina, 'tecla', '(N)ao');
    const baixado = await baixa(pagina, path.join(temporario, `${caso.largura}.out`));
    assert.ok(baixado.bytes.equals(esperado), `${caso.nome}: the report is not the Linux program's`);

    // Turned: the other side's width, and its columns.
    await pagina.setViewportSize({ width: caso.altura, height: caso.largura });
    await pagina.waitForFunction((largura) => window.innerWidth === largura, caso.altura);
    await pagina.waitForFunction(() => {
      const direita = document.querySelector('#terminal .xterm').getBoundingClientRect().right;
      return direita <= window.innerWidth && document.documentElement.scrollWidth <= window.innerWidth;
    });
    assert.deepEqual(fora, [], `${caso.nome}: requests that leave the site`);
    assert.deepEqual(erros, [], `${caso.nome}: errors in the page`);
    await contexto.close();
  }
  // The index and the manual pages at the narrowest width: their formula
  // blocks scroll within themselves, the page itself is no wider.
  {
    const contexto = await browser.newContext({
      viewport: { width: 320, height: 568 }, hasTouch: true, isMobile: true,
    });
    const { pagina, erros } = await abre(contexto, serv.base);
    const paginas = ['index.html'];
    for (const lingua of ['en', 'pt_BR']) {
      for (const programa of ['finqueue', 'tracequeue', 'multiqueue', 'lossqueue']) {
        paginas.push(`manual/${lingua}/${programa}.html`);
      }
    }
    for (const nome of paginas) {
      await pagina.goto(`${serv.base}${nome}`);
      if (nome === 'index.html') {
        // The worker the index installs takes the pages first: a page left
        // while the worker, still installing, fetched its icon would see
        // that fetch fail (Firefox says so in the next page's console).
        await pagina.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
      }
      const medida = await pagina.evaluate(() => ({
        pagina: document.documentElement.scrollWidth, janela: window.innerWidth,
      }));
      assert.ok(medida.pagina <= 320 && medida.janela <= 320, `${nome} at 320 px: ${JSON.stringify(medida)}`);
    }
    assert.deepEqual(erros, [], 'errors in the manual pages');
    await contexto.close();
  }
  // The study panel on a phone, 320 to 412 px wide, each program's panel
  // drawn by the teacher's link of an exercise at 320 px, then the page
  // widened to each phone's width: every table shows all its
  // columns in its box, with no sideways scroll, its caption whole; every
  // axis's title, drawn in the picture as uPlot centres it on the plot (the
  // y axes' turned along it), lies whole within the picture. The titles
  // are the names of the table's columns (the x axis's first), measured
  // in the pictures' letters (web/estudo/graficos.js).
  {
    const exercicios = {
      finqueue: 'lambda=7&mi=1&k=9',
      tracequeue: 'chegadas=6&lambda=0.5&mi=1',
      multiqueue: 'lambda=3&mi=2&c=2',
      lossqueue: 'lambda=7&mi=1&c=5',
    };
    const achados = [];
    const contexto = await browser.newContext({ viewport: { width: 320, height: 800 } });
    for (const [programa, endereco] of Object.entries(exercicios)) {
      const { pagina, erros } = await abre(contexto, serv.base);
      await pagina.goto(`${serv.base}${programa}.html?${endereco}`);
      await espera(pagina, 'tecla');
      await pagina.waitForFunction(() => window.filas.painel && window.filas.painel().desenhadas >= 1 &&
        !window.filas.painel().desenhando, undefined, { timeout: 60000, polling: 'raf' });
      // Drawn at 320 px, then each wider phone: the pictures follow their
      // place's width.
      for (const largura of [320, 360, 390, 412]) {
        await pagina.setViewportSize({ width: largura, height: 800 });
        await pagina.waitForFunction((l) => window.innerWidth === l &&
          [...document.querySelectorAll('#painel .grafico')].every((g) => {
            const canvas = g.querySelector('canvas');
            return !canvas || Math.round(canvas.getBoundingClientRect().width) === Math.max(200, Math.floor(g.clientWidth));
          }), largura, { timeout: 30000, polling: 'raf' });
          const falhas = await pagina.evaluate(() => {
            const medida = document.createElement('canvas').getContext('2d');
            medida.font = '12px system-ui, sans-serif';
            const falhas = [];
            for (const figura of document.querySelectorAll('#painel .figura')) {
              const caixa = figura.querySelector('.tabela');
              const tabela = caixa.querySelector('table');
              const legenda = tabela.querySelector('caption');
              const direita = caixa.getBoundingClientRect().left + caixa.clientLeft + caixa.clientWidth;
              if (caixa.scrollWidth > caixa.clientWidth + 0.5 || tabela.getBoundingClientRect().right > direita + 0.5) {
                falhas.push(`${figura.id}: a table of ${tabela.getBoundingClientRect().width.toFixed(0)} px ` +
                  `in ${caixa.clientWidth} px`);
              }
              if (legenda.scrollWidth > legenda.clientWidth + 0.5 || legenda.getBoundingClientRect().right > direita + 0.5) {
                falhas.push(`${figura.id}: its caption cut (${legenda.scrollWidth} px in ${legenda.clientWidth}, ` +
                  `its end at ${legenda.getBoundingClientRect().right.toFixed(0)} px, the box's at ${direita.toFixed(0)})`);
              }
              const canvas = figura.querySelector('.grafico canvas');
              const area = figura.querySelector('.grafico .u-over');
              if (!canvas || !area) {
                falhas.push(`${figura.id}: no picture`);
                continue;
              }
              const c = canvas.getBoundingClientRect();
              const a = area.getBoundingClientRect();
              const meioX = a.left + a.width / 2 - c.left;
              const meioY = a.top + a.height / 2 - c.top;
              const cabeTitulo = (texto, meio, lado) => medida.measureText(texto).width / 2 <= Math.min(meio, lado - meio) + 0.5;
              // The axes' titles as the picture writes them: a header's name,
              // its subscript as p_n (what the page shows of it is beside its
              // spoken copy, hidden).
              const escrito = (th) => {
                const visto = th.querySelector(':scope > [aria-hidden="true"]');
                return visto ? [...visto.childNodes].map((n) => (n.nodeName === 'SUB' ? '_' : '') + n.textContent).join('')
                  : th.textContent;
              };
              const nomes = [...tabela.querySelectorAll('thead th')].map(escrito);
              if (!cabeTitulo(nomes[0], meioX, c.width)) {
                falhas.push(`${figura.id}: the x axis's title "${nomes[0]}" cut`);
              }
              for (const nome of nomes.slice(1)) {
                if (!cabeTitulo(nome, meioY, c.height)) {
                  falhas.push(`${figura.id}: the y axis's title "${nome}" cut ` +
                    `(${medida.measureText(nome).width.toFixed(0)} px along ${c.height} px)`);
                }
              }
            }
            return falhas;
          });
        achados.push(...falhas.map((f) => `${programa} at ${largura} px: ${f}`));
      }
      assert.deepEqual(erros, [], `${programa}: errors in the page`);
      await pagina.close();
    }
    await contexto.close();
    assert.equal(achados.length, 0, `the panel on a phone:\n${achados.join('\n')}`);
  }
  console.log(`larguras (${opcoes.motor}): every width takes the columns it has room for, nothing wider than the ` +
    'page, and the panel\'s tables, captions and axis titles whole from 320 px');
} finally {
  await browser.close();
  await serv.fecha();
  fs.rmSync(temporario, { recursive: true, force: true });
}
