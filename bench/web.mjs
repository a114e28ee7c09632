// The site's figures (make bench-web):
//
//   node bench/web.mjs --site build-web/site --nativo build [--vezes 10]
//
// - the bytes each program's page loads (its page, its program with the
//   WebAssembly inside, the page's script with xterm.js in it, its style
//   sheet, the chart library), as they are and compressed with gzip -9, as
//   a server that compresses sends them, and how many files;
// - the time from the start of the page's load to its first prompt on the
//   screen (parsed by the terminal, and drawn), served on 127.0.0.1, median
//   of --vezes fresh loads in headless Chromium;
// - tracequeue with 32767 arrivals (at 0.9 and 1) in the page: from the Enter
//   of the last entry to the program's wait after the trace (the program's
//   part), and on to the trace parsed and drawn by the terminal (the
//   terminal's part), median of --vezes runs, beside the same run of this
//   machine's program measured by bench/mede (its CPU time, the screen to
//   /dev/null); the page's report of that run is checked against the
//   native one;
// - the first prompt and that run again with the CPU slowed 6 times (as on a
//   slow phone: Chromium's Emulation.setCPUThrottlingRate), median of
//   fewer runs, and the longest tasks of the page's thread (Chromium's
//   'longtask' entries) from that Enter to the study panel drawn, apart
//   from the program's own run;
// - the study panel's drawing for tracequeue's longest run, for finqueue
//   with K = 32767 and multiqueue and lossqueue with c = 32767, beside the program's own part of the run, and the
//   longest tasks of the page's thread while it draws (at full speed).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import zlib from 'node:zlib';

import { abre, baixa, espera, navegador, servidor } from '../tests/web/comum.mjs';

const { values: opcoes } = parseArgs({
  options: {
    site: { type: 'string', default: 'build-web/site' },
    nativo: { type: 'string', default: 'build' },
    vezes: { type: 'string', default: '10' },
    mede: { type: 'string' },
  },
});
const vezes = Number(opcoes.vezes);
const site = path.resolve(opcoes.site);
const programas = ['finqueue', 'tracequeue', 'multiqueue', 'lossqueue'];
const primeiros = {
  finqueue: 'Taxa de Chegada Media no Sistema de Fila: ',
  tracequeue: 'Numero Total de Chegadas para a Simulacao: ',
  multiqueue: 'Taxa de Chegada Media:  ',
  lossqueue: 'Taxa de Chegada Media no Sistema de Fila: ',
};

function mediana(valores) {
  const v = [...valores].sort((a, b) => a - b);
  const m = v.length >> 1;
  return v.length % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

const kib = (n) => `${(n / 1024).toFixed(0)} KiB`;

// --- Sizes ------------------------------------------------------------------

console.log('bytes a program\'s page loads (as they are / gzip -9):');
// The files the pages name: their scripts and styles.
function nomeados(pagina) {
  const html = fs.readFileSync(path.join(site, pagina), 'utf8');
  return [...html.matchAll(/<(?:script[^>]* src|link[^>]* href)="([^"]+)"/g)]
    .map((m) => m[1])
    .filter((a) => !/^[a-z]+:/.test(a) && /\.(js|css)$/.test(a));
}
const comuns = nomeados('finqueue.html').filter((a) => !programas.some((p) => a === `${p}.js`));
const tamanho = (arquivo) => fs.statSync(path.join(site, arquivo)).size;
const comprimido = (arquivo) =>
  zlib.gzipSync(fs.readFileSync(path.join(site, arquivo)), { level: 9 }).length;
for (const programa of programas) {
  const proprios = [`${programa}.html`, `${programa}.js`];
  const todos = [...proprios, ...comuns];
  const soma = (f) => todos.reduce((s, a) => s + f(a), 0);
  console.log(`  ${programa.padEnd(10)} ${kib(soma(tamanho)).padStart(8)} / ${kib(soma(comprimido)).padStart(7)}` +
    `   (the program ${kib(tamanho(`${programa}.js`))} / ${kib(comprimido(`${programa}.js`))})`);
}
const soma = (f) => comuns.reduce((s, a) => s + f(a), 0);
console.log(`  shared by the four: ${kib(soma(tamanho))} / ${kib(soma(comprimido))} ` +
  `(the page's script, with xterm.js, ${kib(tamanho('filas.js'))} / ${kib(comprimido('filas.js'))})`);
console.log(`  files a program's page loads: ${comuns.length + 2} (${['<program>.html', '<program>.js', ...comuns].join(', ')})`);
const total = execFileSync('du', ['-sb', site]).toString().split('\t')[0];
console.log(`  the whole site (with the manual pages): ${kib(Number(total))}`);

// --- In the browser ----------------------------------------------------------

const serv = await servidor(site);
const browser = await navegador();
try {
  const contexto = await browser.newContext({ acceptDownloads: true });

  // One load first, not counted, so that the first program measured does not
  // pay for the browser's own start.
  {
    const { pagina } = await abre(contexto, serv.base);
    await pagina.goto(serv.base + 'index.html');
    await pagina.close();
  }
  // A fresh page of the program, its CPU slowed this many times (1: not).
  async function pagina(programa, lento) {
    const aberta = await abre(contexto, serv.base);
    if (lento > 1) {
      const cdp = await contexto.newCDPSession(aberta.pagina);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: lento });
    }
    // The page's long tasks, kept from its start (Chromium's entries: 50 ms
    // and more).
    await aberta.pagina.addInitScript(() => {
      window.tarefasLongas = [];
      if (PerformanceObserver.supportedEntryTypes.includes('longtask')) {
        new PerformanceObserver((lista) => {
          for (const t of lista.getEntries()) {
            window.tarefasLongas.push({ inicio: t.startTime, duracao: t.duration });
          }
        }).observe({ type: 'longtask', buffered: true });
      }
    });
    await aberta.pagina.goto(serv.base + `${programa}.html`);
    return aberta.pagina;
  }

  // From the start of the load to the first prompt, parsed and drawn.
  async function primeiraEntrada(programa, vezes, lento) {
    const parseado = [];
    const desenhado = [];
    for (let i = 0; i < vezes; i++) {
      const p = await pagina(programa, lento);
      await espera(p, 'linha', primeiros[programa]);
      await p.waitForFunction(() => window.filas.marcas.primeiraLinhaDesenhada !== undefined);
      const marcas = await p.evaluate(() => window.filas.marcas);
      parseado.push(marcas.primeiraLinha);
      desenhado.push(marcas.primeiraLinhaDesenhada);
      await p.close();
    }
    return { parseado: mediana(parseado), desenhado: mediana(desenhado) };
  }

  // tracequeue's longest run, from the Enter of its last entry: the
  // program's part, the terminal's; and the report of the first run.
  async function longa(vezes, lento) {
    const programa = [];
    const parseado = [];
    const desenhado = [];
    let relatorio = null;
    // The longest task of the page's thread after the program's own run, to
    // the panel drawn, in each run; and the longest five of all runs.
    const maiores = [];
    let tarefas = [];
    for (let i = 0; i < vezes; i++) {
      const p = await pagina('tracequeue', lento);
      for (const [prompt, valor] of [[primeiros.tracequeue, '32767'],
        ['Relativa ao Tempo entre Chegadas: ', '0.9'], ['Relativa a Duracao do Servico: ', '1']]) {
        await espera(p, 'linha', prompt);
        await p.keyboard.type(valor);
        if (valor === '1') {
          await p.evaluate(() => {
            window.filas.marcas.desenhado = undefined;
          });
        }
        await p.keyboard.press('Enter');
      }
      await espera(p, 'tecla', 'Cliente 32767 ocupara o servidor por', 300000);
      await p.waitForFunction(() => window.filas.marcas.desenhado !== undefined);
      await p.waitForFunction(() => window.filas.painel().desenhadas === 1, null, { timeout: 300000 });
      // The long tasks' entries come a little after their tasks.
      await p.evaluate(() => new Promise((pronto) => setTimeout(pronto, 500)));
      const m = await p.evaluate(() => window.filas.marcas);
      // Apart from the program's run: every task from the Enter on that does
      // not hold the program's resumption.
      const longas = (await p.evaluate(() => window.tarefasLongas))
        .filter((t) => t.inicio + t.duracao >= m.retomada)
        .filter((t) => !(t.inicio <= m.retomada + 1 && t.inicio + t.duracao >= m.espera - 1));
      maiores.push(longas.reduce((a, t) => Math.max(a, t.duracao), 0));
      // Each named by what ran then: the terminal's parse and drawing of the
      // trace (up to its drawing's mark), or the study panel.
      tarefas = tarefas.concat(longas.map((t) => ({
        duracao: t.duracao, de: t.inicio < m.desenhado ? 'terminal' : 'panel',
      })));
      programa.push(m.espera - m.retomada);
      parseado.push(m.escrito - m.espera);
      desenhado.push(m.desenhado - m.espera);
      if (i === 0 && lento === 1) {
        await p.keyboard.press('Enter');
        await espera(p, 'tecla', '(s) Sim');
        await p.keyboard.press('n');
        await espera(p, 'fim', 'tracequeue terminou');
        relatorio = await baixa(p, path.join(os.tmpdir(), `filas-bench-${process.pid}.out`));
        fs.rmSync(path.join(os.tmpdir(), `filas-bench-${process.pid}.out`));
      }
      await p.close();
    }
    return {
      programa: mediana(programa), parseado: mediana(parseado), desenhado: mediana(desenhado), relatorio,
      maior: Math.max(...maiores), tarefas: tarefas.sort((a, b) => b.duracao - a.duracao).slice(0, 5),
    };
  }

  console.log(`load to the first prompt (median of ${vezes}, served on 127.0.0.1):`);
  for (const programa of programas) {
    const t = await primeiraEntrada(programa, vezes, 1);
    console.log(`  ${programa.padEnd(10)} ${t.parseado.toFixed(0)} ms on the screen, ` +
      `${t.desenhado.toFixed(0)} ms drawn`);
  }

  // tracequeue's longest run, and the same run natively, measured by the
  // project's own runner (bench/mede: the program's CPU time, its screen to
  // /dev/null), the mean of --vezes runs.
  const entrada = '32767\n0.9\n1\n\nn\n';
  const pagina1 = await longa(vezes, 1);
  const pasta = fs.mkdtempSync(path.join(os.tmpdir(), 'filas-bench-'));
  const exe = path.resolve(opcoes.nativo, 'tracequeue', 'tracequeue');
  const mede = path.resolve(opcoes.mede ?? path.join(opcoes.nativo, 'bench', 'mede'));
  fs.writeFileSync(path.join(pasta, 'entrada'), entrada);
  const [nativo] = execFileSync(mede, [String(vezes), pasta, path.join(pasta, 'entrada'), '/dev/null', exe])
    .toString().trim().split(' ').map(Number);
  const esperado = fs.readFileSync(path.join(pasta, 'rep-0', 'fila_saida.out'));
  fs.rmSync(pasta, { recursive: true, force: true });
  assert.ok(pagina1.relatorio.bytes.equals(esperado), 'the page\'s report of the long run is the native one');

  const vezesNative = (ms) => `${(ms / nativo).toFixed(1)} x native`;
  console.log(`tracequeue, 32767 arrivals (median of ${vezes}; report ${pagina1.relatorio.bytes.length} bytes, ` +
    'the native one):');
  console.log(`  the program in the page:      ${pagina1.programa.toFixed(0)} ms (${vezesNative(pagina1.programa)})`);
  console.log(`  the terminal, parsed / drawn: ${pagina1.parseado.toFixed(0)} / ` +
    `${pagina1.desenhado.toFixed(0)} ms more`);
  console.log(`  in all, on the screen:        ${(pagina1.programa + pagina1.desenhado).toFixed(0)} ms ` +
    `(${vezesNative(pagina1.programa + pagina1.desenhado)})`);
  console.log(`  the native program:           ${nativo.toFixed(1)} ms (bench/mede: CPU time, screen to /dev/null)`);

  // As on a slow phone.
  const lentas = Math.max(1, Math.ceil(vezes / 2));
  console.log(`with the CPU slowed 6 times (median of ${lentas}):`);
  for (const programa of programas) {
    const t = await primeiraEntrada(programa, lentas, 6);
    console.log(`  ${programa.padEnd(10)} first prompt ${t.parseado.toFixed(0)} ms on the screen, ` +
      `${t.desenhado.toFixed(0)} ms drawn`);
  }
  const lenta = await longa(lentas, 6);
  console.log(`  tracequeue's longest run: the program ${lenta.programa.toFixed(0)} ms, the terminal ` +
    `${lenta.parseado.toFixed(0)} / ${lenta.desenhado.toFixed(0)} ms more, in all ` +
    `${(lenta.programa + lenta.desenhado).toFixed(0)} ms`);
  console.log(`    the page's thread, apart from the program's run, to the study panel drawn: longest task ` +
    `${lenta.maior.toFixed(0)} ms; the longest of all runs: ` +
    `${lenta.tarefas.map((t) => `${t.duracao.toFixed(0)} ms (${t.de})`).join(', ') || 'none over 50 ms'}`);

  // The study panel's largest pictures: from the program's wait after the
  // run's entries, the values from the program's model in the panel's own
  // instance, then the figures, their tables and pictures drawn; beside the
  // program's own part of the run (from the Enter of the last entry to that
  // wait).
  async function painel(programa, entradas) {
    const valores = [];
    const desenho = [];
    const total = [];
    const doPrograma = [];
    let maior = 0;
    for (let i = 0; i < vezes; i++) {
      const p = await pagina(programa, 1);
      for (const valor of entradas) {
        await espera(p, 'linha');
        await p.keyboard.type(valor);
        await p.keyboard.press('Enter');
      }
      await espera(p, 'tecla', '', 300000);
      await p.waitForFunction(() => window.filas.painel().desenhadas === 1, null, { timeout: 300000 });
      // The long tasks' entries come a little after their tasks.
      await p.evaluate(() => new Promise((pronto) => setTimeout(pronto, 500)));
      const { tempos, marcas, inicio, longas } = await p.evaluate(() => ({
        tempos: window.filas.painel().tempos, marcas: window.filas.marcas,
        inicio: window.filas.painel().inicio, longas: window.tarefasLongas,
      }));
      // From the panel's start on, after the program's run.
      for (const t of longas) {
        if (t.inicio + t.duracao > inicio) {
          maior = Math.max(maior, t.duracao);
        }
      }
      valores.push(tempos.valores);
      desenho.push(tempos.desenho);
      total.push(tempos.total);
      doPrograma.push(marcas.espera - marcas.retomada);
      await p.close();
    }
    return { valores: mediana(valores), desenho: mediana(desenho), total: mediana(total), programa: mediana(doPrograma),
      maior };
  }
  console.log(`the study panel (median of ${vezes}):`);
  for (const [nome, programa, entradas] of [
    ['tracequeue, 32767 arrivals at 0.9 and 1 (65534 events)', 'tracequeue', ['32767', '0.9', '1']],
    ['finqueue, K = 32767 at 7 and 1', 'finqueue', ['7', '1', '32767']],
    ['finqueue, K = 32767 at 1 and 1 (every p_n drawn)', 'finqueue', ['1', '1', '32767']],
    ['multiqueue, c = 32767 at 1 and 1', 'multiqueue', ['1', '1', '32767']],
    ['lossqueue, c = 32767 at 1 and 1', 'lossqueue', ['1', '1', '32767']],
  ]) {
    const t = await painel(programa, entradas);
    console.log(`  ${nome}:`);
    console.log(`    the values ${t.valores.toFixed(0)} ms, the figures drawn ${t.desenho.toFixed(0)} ms, ` +
      `in all ${t.total.toFixed(0)} ms (the program's own part: ${t.programa.toFixed(0)} ms); ` +
      `the longest task of the page's thread meanwhile, in all runs: ${t.maior ? `${t.maior.toFixed(0)} ms` : 'none over 50 ms'}`);
  }
} finally {
  await browser.close();
  await serv.fecha();
}
