// The runs of a start side by side (web/lado), in a headless browser
// (Chromium by default, or Firefox ESR, or WebKitGTK):
//
//   node lado.mjs --site DIR --nativo DIR [--motor chromium|firefox|webkit]
//
// For each program two or three runs typed at its page: the table grows by
// a column at each run; each column's lines (label and value) are whole
// lines of the downloaded report, in its order, run after run, and that
// report is this machine's program's for the same entries; the CSV holds
// the table's cells; "Guardar tabela" keeps it after the reports, where a
// new start leaves it, and a reload finds it, to open and download with
// the same cells, until it is forgotten. At 320 px the page does not scroll
// sideways (a wider table scrolls in its focusable, labelled region), and
// axe-core finds nothing at WCAG 2.2 AA with the table and a kept one open.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';

import {
  OPCAO_MOTOR, RELATORIOS, abre, baixa, espera, navegador, relatorioNativo, servidor, violacoes,
} from './comum.mjs';
import { passo } from './vigia.mjs';

const { values: opcoes } = parseArgs({
  options: { site: { type: 'string' }, nativo: { type: 'string' }, ...OPCAO_MOTOR },
});
const site = path.resolve(opcoes.site);
const temporario = fs.mkdtempSync(path.join(os.tmpdir(), 'filas-web-lado-'));

// Each program's runs: the lines typed at its prompts, and, for
// tracequeue, the key that its results wait for first.
const sessoes = {
  finqueue: { corridas: [['7', '1', '9'], ['2', '3', '4']] },
  multiqueue: { corridas: [['3', '2', '2'], ['3', '1', '2'], ['1', '2', '1']] },
  lossqueue: { corridas: [['7', '1', '5'], ['2', '1', '1']] },
  tracequeue: { corridas: [['6', '0.5', '1'], ['6', '0.5', '1']], chave: true },
};

// The table as the page shows it: the runs' headers and, per row, its
// label and its cells as shown (null where the run printed no such line).
function leTabela(seletor) {
  const regiao = document.querySelector(seletor);
  if (!regiao) {
    return null;
  }
  const visto = (e) => (e.querySelector(':scope > [aria-hidden="true"]') || e).textContent;
  const tabela = regiao.querySelector('table');
  return {
    corridas: [...tabela.querySelectorAll('thead th')].slice(1).map(visto),
    linhas: [...tabela.querySelectorAll('tbody tr:not(.lado-parte)')].map((tr) => ({
      parte: tr.closest('tbody').querySelector('.lado-parte th').textContent,
      rotulo: visto(tr.cells[0]),
      valores: [...tr.cells].slice(1).map((td) => ('ausente' in td.dataset ? null : visto(td))),
    })),
  };
}

// Every value of a column, with its row's label as printed before it, is a
// whole line of the report after the one before (run after run): the label
// as the table shows it is the printed one without its last space.
function confereComORelatorio(programa, tabela, relatorio) {
  let desde = 0;
  tabela.corridas.forEach((_, j) => {
    for (const linha of tabela.linhas) {
      const valor = linha.valores[j];
      if (valor === null) {
        continue;
      }
      let em = desde;
      for (;;) {
        em = relatorio.indexOf(`${linha.rotulo} ${valor}`, em);
        assert.notEqual(em, -1, `${programa}, run ${j + 1}: "${linha.rotulo} ${valor}" is a line of the report ` +
          `after ${desde}:\n${relatorio}`);
        const fim = em + linha.rotulo.length + 1 + valor.length;
        if (/[\n\t]/.test(relatorio[em - 1] || '') && (fim === relatorio.length || /[\n\t]/.test(relatorio[fim]))) {
          desde = fim;
          break;
        }
        em++;
      }
    }
  });
}

// A CSV's rows and fields, quoted ones with their quotes and line breaks.
function leCsv(texto) {
  const linhas = [];
  let linha = [];
  let campo = '';
  let aspas = false;
  for (let i = 0; i < texto.length; i++) {
    const c = texto[i];
    if (aspas) {
      if (c === '"' && texto[i + 1] === '"') {
        campo += '"';
        i++;
      } else if (c === '"') {
        aspas = false;
      } else {
        campo += c;
      }
    } else if (c === '"') {
      aspas = true;
    } else if (c === ',') {
      linha.push(campo);
      campo = '';
    } else if (c === '\n') {
      linha.push(campo);
      linhas.push(linha);
      linha = [];
      campo = '';
    } else {
      campo += c;
    }
  }
  assert.equal(campo + linha.length, '0', 'the CSV ends with a line break');
  return linhas;
}

function confereCsv(programa, bytes, tabela) {
  const linhas = leCsv(bytes.toString('utf8'));
  assert.deepEqual(linhas[0], ['Parte', 'Linha', ...tabela.corridas], `${programa}: the CSV's header`);
  assert.deepEqual(linhas.slice(1), tabela.linhas.map((l) =>
    [l.parte === 'Entradas' ? 'Entrada' : 'Resultado', l.rotulo, ...l.valores.map((v) => v ?? '')]),
  `${programa}: the CSV's rows are the table's`);
}

// A click on the element, in the middle of the window, once the study
// panel above has drawn its pictures, which move the page down as they come
// (a click aimed before then lands elsewhere).
async function clica(pagina, seletor) {
  await pagina.waitForFunction(() => !window.filas.painel().desenhando, null, { timeout: 60000 });
  await pagina.evaluate((seletor) => document.querySelector(seletor).scrollIntoView({ block: 'center' }), seletor);
  await pagina.click(seletor);
}

// The same as a button for a download (comum.mjs's baixa).
const botao = (pagina, seletor) => ({ click: () => clica(pagina, seletor) });

const estadoDoLado = (pagina) => pagina.evaluate(() => window.filas.lado());

// The session's runs typed, each answered "s" at its question but the last
// ("n"), the table checked to have a column more after each; returns the
// piped input of the same session.
async function digita(pagina, programa, sessao) {
  let entrada = '';
  for (let r = 0; r < sessao.corridas.length; r++) {
    for (const linha of sessao.corridas[r]) {
      await espera(pagina, 'linha');
      await pagina.keyboard.type(linha);
      await pagina.keyboard.press('Enter');
      entrada += linha + '\n';
    }
    if (sessao.chave) {
      await espera(pagina, 'tecla');
      await pagina.keyboard.press('Enter');
      entrada += '\n';
    }
    await espera(pagina, 'tecla');
    await corridasNaTabela(pagina, r + 1);
    const tabela = await pagina.evaluate(leTabela, '#lado .lado-rolagem');
    assert.deepEqual(tabela.corridas, Array.from({ length: r + 1 }, (_, i) => `Corrida ${i + 1}`),
      `${programa}: a column per run after run ${r + 1}`);
    const ultima = r + 1 === sessao.corridas.length;
    await pagina.keyboard.press(ultima ? 'n' : 's');
    entrada += ultima ? 'n\n' : 's\n';
  }
  await espera(pagina, 'fim');
  return entrada;
}

// Kept: listed after the reports, with its runs.
async function guarda(pagina, n) {
  await clica(pagina, '#lado [data-lado="guarda"]');
  await pagina.waitForFunction((n) => window.filas.lado().guardadas.length === 1 &&
    window.filas.lado().guardadas[0].corridas === n && document.querySelectorAll('#tabelas li').length === 1,
  n, { timeout: 30000 });
}

// The table once its n runs are in it.
async function corridasNaTabela(pagina, n) {
  await pagina.waitForFunction((n) => {
    const e = window.filas.lado();
    return e.erro || (e.corridas === n && !e.pendente);
  }, n, { timeout: 60000, polling: 'raf' });
  const estado = await estadoDoLado(pagina);
  assert.equal(estado.erro, null, 'the runs joined the table without an error');
}

// At 320 px (the page's width): nothing wider than the page, a table wider than its place in a
// region that takes the focus and has a name; axe-core at WCAG 2.2 AA.
async function estreita(pagina, programa) {
  // Once the terminal has taken the columns it has room for.
  await pagina.waitForFunction(() =>
    document.querySelector('#terminal .xterm').getBoundingClientRect().right <= window.innerWidth &&
    document.documentElement.scrollWidth <= window.innerWidth, null, { timeout: 10000 }).catch(() => {});
  const medidas = await pagina.evaluate(() => ({
    pagina: document.documentElement.scrollWidth,
    janela: window.innerWidth,
    // What passes the page's right edge, unless a scrolling region holds it.
    largos: [...document.querySelectorAll('body *')].filter((e) => {
      if (e.getBoundingClientRect().right <= window.innerWidth + 0.5) {
        return false;
      }
      for (let a = e.parentElement; a; a = a.parentElement) {
        if (getComputedStyle(a).overflowX !== 'visible') {
          return false;
        }
      }
      return true;
    }).slice(0, 5).map((e) => `${e.tagName.toLowerCase()}#${e.id}.${e.className}`),
    regioes: [...document.querySelectorAll('#lado .lado-rolagem, #tabelas .lado-rolagem')].map((r) => ({
      largo: r.scrollWidth > r.clientWidth + 0.5,
      direita: r.getBoundingClientRect().right,
      foco: r.tabIndex === 0,
      papel: r.getAttribute('role'),
      nome: (document.getElementById(r.getAttribute('aria-labelledby')) || {}).textContent || '',
    })),
  }));
  assert.ok(medidas.pagina <= medidas.janela, `${programa} at 320 px: the page is ${medidas.pagina} px wide: ${medidas.largos.join(', ')}`);
  assert.ok(medidas.regioes.length >= 2, `${programa}: the table and the kept one open`);
  for (const r of medidas.regioes) {
    assert.ok(r.direita <= medidas.janela + 0.5, `${programa}: a table's region ends at ${r.direita} px`);
    assert.ok(r.foco && r.papel === 'region' && r.nome.trim(), `${programa}: the table's region ${JSON.stringify(r)}`);
  }
  assert.ok(medidas.regioes.some((r) => r.largo), `${programa}: at 320 px the table scrolls in its region`);
  assert.deepEqual(await violacoes(pagina), [], `${programa}: axe-core at WCAG 2.2 AA with the tables`);
}

const serv = await servidor(site);
const browser = await navegador(opcoes.motor);
try {
  for (const [programa, sessao] of Object.entries(sessoes)) {
    passo(`${programa}: ${sessao.corridas.length} corridas`);
    const contexto = await browser.newContext({ acceptDownloads: true, viewport: { width: 1280, height: 900 } });
    const { pagina, fora, erros } = await abre(contexto, serv.base);
    if (pagina.on) {
      pagina.on('dialog', (dialogo) => dialogo.accept());
    }
    await pagina.goto(serv.base + `${programa}.html`);
    await espera(pagina, 'linha');
    assert.equal(await pagina.evaluate(() => document.querySelector('#lado .lado-botoes').hidden), true,
      `${programa}: no table before the first run`);
    const entrada = await digita(pagina, programa, sessao);

    // The CSV: the table's cells (downloaded first: WebKitGTK's window grows a
    // toolbar at a page's first download, which a click at once may miss).
    const csv = await baixa(pagina, path.join(temporario, `${programa}.csv`), botao(pagina, '#lado [data-lado="csv"]'));
    assert.equal(csv.nome, `${programa}-corridas.csv`);
    const tabela = await pagina.evaluate(leTabela, '#lado .lado-rolagem');
    confereCsv(programa, csv.bytes, tabela);

    // The report, this machine's program's, holds every column's lines.
    const relatorio = await baixa(pagina, path.join(temporario, `${programa}.out`));
    const nativo = relatorioNativo(opcoes.nativo, programa, entrada, path.join(temporario, `${programa}-nativo`));
    assert.ok(relatorio.bytes.equals(nativo), `${programa}: the page's report is the native program's`);
    confereComORelatorio(programa, tabela, nativo.toString('utf8'));
    assert.equal(tabela.linhas.filter((l) => l.parte === 'Entradas').length, 3, `${programa}: three entries`);
    if (programa === 'multiqueue') {
      assert.deepEqual(tabela.linhas.at(-1), { parte: 'Resultados', rotulo: 'Sistema instavel (rho >= 1):',
        valores: [null, 'a fila cresce sem limite', null] }, 'multiqueue: the unstable run alone says so');
    }

    // Kept after the reports; a new start begins a new table and leaves it there.
    await guarda(pagina, sessao.corridas.length);
    assert.equal(await pagina.evaluate(() => document.getElementById('tabelas-vazia').hidden), true);
    // Enter in the terminal, which the button took the focus from.
    await pagina.evaluate(() => window.filas.terminal().focus());
    await pagina.keyboard.press('Enter');
    await pagina.waitForFunction(() => window.filas.inicios === 2);
    await espera(pagina, 'linha');
    const novo = await estadoDoLado(pagina);
    assert.equal(novo.corridas, 0, `${programa}: a new start, a new table`);
    // In the section, not in its live region, which a screen reader would
    // hear over the new start's screen.
    assert.deepEqual(await pagina.evaluate(() => [document.querySelector('#lado .lado-estado').textContent,
      document.querySelector('#lado .lado-aviso').textContent]),
    [`Ao fim de cada corrida deste início, as entradas e os resultados dela, como o programa os gravou no ` +
      `relatório, entram aqui numa coluna. A tabela do início anterior (${sessao.corridas.length} corridas) está ` +
      'nas tabelas guardadas, depois dos relatórios.', ''], `${programa}: the section says where the old table is`);

    // After a reload: the kept table, opened and downloaded, is the same.
    await pagina.waitForFunction(() => window.filas.relatoriosAssentados());
    await pagina.reload();
    await espera(pagina, 'linha');
    await pagina.waitForFunction(() => document.querySelectorAll('#tabelas li').length === 1, null,
      { timeout: 30000 });
    const resumo = await pagina.evaluate(() => document.querySelector('#tabelas li summary').textContent);
    assert.match(resumo, new RegExp(`^Tabela do início de .*: ${sessao.corridas.length} corridas$`), resumo);
    await clica(pagina, '#tabelas li summary');
    await pagina.waitForFunction(() => document.querySelector('#tabelas li .lado-rolagem'), null, { timeout: 30000 });
    assert.deepEqual(await pagina.evaluate(leTabela, '#tabelas li .lado-rolagem'), tabela,
      `${programa}: the kept table after a reload`);
    const guardado = await baixa(pagina, path.join(temporario, `${programa}-guardada.csv`),
      botao(pagina, '#tabelas li .botoes button:first-child'));
    assert.equal(guardado.nome, `${programa}-corridas.csv`);
    assert.ok(guardado.bytes.equals(csv.bytes), `${programa}: the kept table's CSV`);

    // Forgotten: out of the list, here and after a reload.
    await clica(pagina, '#tabelas li .botoes button:last-child');
    await pagina.waitForFunction(() => document.querySelectorAll('#tabelas li').length === 0 &&
      !document.getElementById('tabelas-vazia').hidden, null, { timeout: 30000 });
    assert.deepEqual((await estadoDoLado(pagina)).guardadas, []);
    await pagina.waitForFunction(() => window.filas.relatoriosAssentados());
    await pagina.reload();
    await espera(pagina, 'linha');
    await pagina.waitForFunction(() => window.filas.lado().guardadas.length === 0 &&
      !document.getElementById('tabelas-vazia').hidden, null, { timeout: 30000 });

    // tracequeue's results wait for a key after the trace: no column until
    // they are printed, and none for a run ended there (Ctrl-C).
    if (sessao.chave) {
      await pagina.evaluate(() => window.filas.terminal().focus());
      for (const linha of sessao.corridas[0]) {
        await espera(pagina, 'linha');
        await pagina.keyboard.type(linha);
        await pagina.keyboard.press('Enter');
      }
      await espera(pagina, 'tecla');
      await pagina.waitForFunction(() => !window.filas.painel().desenhando, null, { timeout: 60000 });
      assert.equal((await estadoDoLado(pagina)).corridas, 0, 'tracequeue: no column before the results');
      await pagina.keyboard.press('Control+C');
      await espera(pagina, 'fim');
      await pagina.waitForFunction(() => !window.filas.painel().desenhando, null, { timeout: 60000 });
      assert.equal((await estadoDoLado(pagina)).corridas, 0, 'tracequeue: no column for a run without results');
      assert.equal(await pagina.evaluate(() => document.querySelector('#lado .lado-botoes').hidden), true);
    }

    assert.deepEqual(fora, [], `${programa}: nothing asked outside the site`);
    assert.deepEqual(erros, [], `${programa}: no error in the page`);
    await contexto.close();

    // At 320 px from the start, as on a phone: the runs, the table kept and
    // opened beside it.
    const estreito = await browser.newContext({ viewport: { width: 320, height: 700 } });
    const aberta = await abre(estreito, serv.base);
    await aberta.pagina.goto(serv.base + `${programa}.html`);
    await digita(aberta.pagina, programa, sessao);
    await guarda(aberta.pagina, sessao.corridas.length);
    await clica(aberta.pagina, '#tabelas li summary');
    await aberta.pagina.waitForFunction(() => document.querySelector('#tabelas li .lado-rolagem'), null,
      { timeout: 30000 });
    await estreita(aberta.pagina, programa);
    assert.deepEqual(aberta.fora, [], `${programa} at 320 px: nothing asked outside the site`);
    assert.deepEqual(aberta.erros, [], `${programa} at 320 px: no error in the page`);
    await estreito.close();
  }
} finally {
  await browser.close();
  await serv.fecha();
  fs.rmSync(temporario, { recursive: true, force: true });
}
