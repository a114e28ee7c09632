// The study panel at the edges of each program's entries, in a headless
// browser (Chromium by default, or Firefox ESR, or WebKitGTK):
//
//   node bordas.mjs --site DIR --programa finqueue|multiqueue|lossqueue|tracequeue [--motor ...]
//
// Each case of the program's table (a capacity or a number of servers of 1,
// 2 and 32767; the two rates equal; a ratio a few units of a float's last
// place from 1; the smallest and the largest rates; tracequeue with 1 and
// 32767 arrivals and rates far apart) is opened by the teacher's link, in a
// fresh page. The panel must draw every figure (its chart's own drawing hook
// has run) or, where the browser cannot, keep its words, its table and its
// data and say so in the picture's place; no error in the page; and the
// longest stretch of the panel's work on the main thread (a timer of the
// page's own that measures how late it fires, and Chromium's long tasks
// too), timed from when the panel starts, after the program's run: printed
// beside the goal of 200 ms, and failing the case where the page freezes.
// In Chromium each task of the main thread from then on is also timed by
// the thread's own clock (its CPU time, from the browser's trace), which a
// busy machine does not stretch: no task may take over 100 ms of it, so
// that the goal of 200 ms at full speed holds on a busy machine too. The first case once more with the chart library's
// script late.
import assert from 'node:assert/strict';
import { parseArgs } from 'node:util';

import { OPCAO_MOTOR, abre, espera, navegador, servidor } from './comum.mjs';

const { values: opcoes } = parseArgs({
  options: {
    site: { type: 'string' },
    programa: { type: 'string' },
    ...OPCAO_MOTOR,
  },
});

// The longest stretch of the panel's work is measured and printed against
// the goal of 200 ms at full speed, which a busy machine (the tests run in
// parallel) cannot keep by the wall's clock: there what fails is a page that
// freezes, the main thread held for seconds. The goal itself is checked on
// the thread's own clock, in Chromium, at half of it: a task of the panel
// keeps 200 ms by the wall's clock where the machine is busy enough to give
// the page's thread half of its time (which the suite's own parallel runs
// do), as the issue's slow machine.
const OBJETIVO = 200;
const TAREFA = OBJETIVO / 2;
const CONGELA = 2000;
// How long a case may take to draw, in ms: a page that hangs fails here.
const LIMITE = 45000;

// Per program, its link's queries; the notes some of them must carry.
const casos = {
  finqueue: [
    // W is 1/mu at every lambda when K = 1: a flat series.
    'lambda=0.5&mi=1&k=1',
    'lambda=1&mi=1&k=1',
    'lambda=0.5&mi=1&k=2',
    'lambda=1&mi=1&k=2',
    'lambda=1&mi=1&k=32767',
    'lambda=0.5&mi=1&k=32767',
    // 1 - 2^-24 and 1 + 2^-23: a ratio one unit of a float from 1.
    'lambda=0.99999994&mi=1&k=9',
    'lambda=1.0000001&mi=1&k=9',
    'lambda=0.99999994&mi=1&k=32767',
    'lambda=1.2e-38&mi=1.2e-38&k=9',
    'lambda=1e-30&mi=1&k=9',
    'lambda=3.4e38&mi=3.4e38&k=9',
    'lambda=1&mi=1e30&k=32767',
    'lambda=2&mi=1&k=32767',
  ],
  multiqueue: [
    'lambda=0.5&mi=1&c=1',
    'lambda=1&mi=1&c=1',
    'lambda=1&mi=1&c=2',
    'lambda=1.5&mi=1&c=2',
    'lambda=0.99999994&mi=1&c=1',
    'lambda=1.9999999&mi=1&c=2',
    'lambda=1&mi=1&c=32767',
    'lambda=1.2e-38&mi=1.2e-38&c=2',
    'lambda=1e-30&mi=1&c=2',
    'lambda=3.4e38&mi=3.4e38&c=2',
  ],
  lossqueue: [
    'lambda=1&mi=1&c=1',
    'lambda=0.5&mi=1&c=1',
    'lambda=1&mi=1&c=2',
    'lambda=1&mi=1&c=32767',
    'lambda=30000&mi=1&c=30000',
    'lambda=1e-300&mi=1&c=5',
    'lambda=1e300&mi=1e300&c=5',
    'lambda=1e-300&mi=1e-300&c=32767',
  ],
  tracequeue: [
    'chegadas=1&lambda=0.5&mi=1',
    'chegadas=2&lambda=1&mi=1',
    'chegadas=32767&lambda=0.5&mi=1',
    'chegadas=32767&lambda=1&mi=1',
    'chegadas=6&lambda=1&mi=1e-30',
    'chegadas=50&lambda=1&mi=1e-17',
    'chegadas=6&lambda=1e38&mi=1e-38',
    'chegadas=6&lambda=1e-300&mi=1e300',
  ],
};
const lista = casos[opcoes.programa];
assert.ok(lista, `--programa: one of ${Object.keys(casos).join(', ')}`);

// The words that some cases must carry, given the figures as the page has
// them (id, notes, text alternative).
const figura = (fs_, id) => fs_.find((f) => f.id === `figura-${id}`);
// The note of a long distribution names, as the rest, the values of n that
// the picture leaves out, and only those.
function restoDaJanela(fs_, ultimo) {
  const nota = figura(fs_, 'probabilidades').notas.find((n) => n.startsWith('O gráfico mostra'));
  assert.ok(nota, 'the note of the part drawn');
  const [, a, b] = nota.match(/^O gráfico mostra n de (\d+) a (\d+),/).map(Number);
  const resto = [];
  if (a > 0) {
    resto.push(a === 1 ? 'n = 0' : `n de 0 a ${a - 1}`);
  }
  if (b < ultimo) {
    resto.push(b + 1 === ultimo ? `n = ${ultimo}` : `n de ${b + 1} a ${ultimo}`);
  }
  assert.ok(nota.includes(`os demais valores (${resto.join(' e ')}) somam`), nota);
}
// A long series is drawn from the points that the picture's pixels show,
// and its picture says so; its table keeps its 1000 rows.
function pontosDesenhados(fs_, id, todos) {
  const f = figura(fs_, id);
  const nota = f.notas.find((n) => n.startsWith('A imagem desenha '));
  assert.ok(nota, `${id}: the note of the points drawn (${f.notas.join(' | ')})`);
  const [, desenhados, serie] = nota.match(/^A imagem desenha (\d+) dos (\d+) pontos da série/).map(Number);
  assert.ok(serie === todos && desenhados > 0 && desenhados < todos, nota);
  assert.equal(f.linhas, 1000, `${id}: the table's rows`);
}
const confere = {
  'chegadas=32767&lambda=0.5&mi=1': (fs_) => {
    pontosDesenhados(fs_, 'sistema', 65534);
    pontosDesenhados(fs_, 'espera', 32767);
  },
  'lambda=2&mi=1&k=32767': (fs_) => restoDaJanela(fs_, 32767),
  'lambda=0.5&mi=1&k=32767': (fs_) => restoDaJanela(fs_, 32767),
  // B for 1 to 32767 servers, the most the program takes, not to 2c.
  'lambda=30000&mi=1&c=30000': (fs_) => {
    const bloqueio = figura(fs_, 'bloqueio');
    assert.ok(bloqueio.alternativa.includes('para c de 1 a 32767 servidores'), bloqueio.alternativa);
    assert.ok(bloqueio.notas.some((n) => n.includes('de 1 a 32767 servidores') && n.includes('2c = 60000')),
      bloqueio.notas.join('\n'));
  },
};

// The page's own clock of how late a timer fires: each stretch between two
// of its firings, with its start and end; and Chromium's long tasks.
function vigia() {
  window.__atrasos = [];
  let antes = performance.now();
  const pulso = () => {
    const agora = performance.now();
    if (agora - antes > 50) {
      window.__atrasos.push([antes, agora]);
    }
    antes = agora;
    setTimeout(pulso, 0);
  };
  setTimeout(pulso, 0);
  try {
    new PerformanceObserver((lista) => {
      for (const t of lista.getEntries()) {
        window.__atrasos.push([t.startTime, t.startTime + t.duration]);
      }
    }).observe({ type: 'longtask', buffered: true });
  } catch {
    // An engine without long tasks has the timer alone.
  }
}

// Chromium's trace of the page from now on: {maior(inicio)}, a promise of
// the longest task of the page's main thread that ends after inicio (the
// page's performance.now()): {cpu, parede} in ms, by the thread's clock and
// by the wall's. The page's main thread and its clock's origin are those of
// a mark that the page sets at the end.
async function rastreia(contexto, pagina) {
  const cdp = await contexto.newCDPSession(pagina);
  const eventos = [];
  cdp.on('Tracing.dataCollected', (d) => eventos.push(...d.value));
  await cdp.send('Tracing.start', {
    categories: 'disabled-by-default-devtools.timeline,blink.user_timing',
    transferMode: 'ReportEvents',
  });
  return {
    maior: async (inicio) => {
      const marca = await pagina.evaluate(() => performance.mark('bordas-fim').startTime);
      const fim = new Promise((pronto) => cdp.once('Tracing.tracingComplete', pronto));
      await cdp.send('Tracing.end');
      await fim;
      await cdp.detach().catch(() => {});
      const e = eventos.find((x) => x.name === 'bordas-fim');
      assert.ok(e, 'the page\'s mark in the trace');
      const origem = e.ts - marca * 1000;
      let cpu = 0;
      let parede = 0;
      for (const t of eventos) {
        if (t.name === 'RunTask' && t.ph === 'X' && t.tid === e.tid && (t.ts + t.dur - origem) / 1000 > inicio) {
          cpu = Math.max(cpu, (t.tdur || 0) / 1000);
          parede = Math.max(parede, t.dur / 1000);
        }
      }
      return { cpu, parede };
    },
  };
}

// The first case again, the chart library's script held by the server
// until the panel has placed its first figure and the page has had two
// turns more (a frame and a timer each, as the panel's steps): the run of
// the teacher's link reaches its pictures while the page is still being
// read. Once the script comes, every picture is drawn, with no error. The
// WebDriver of WebKitGTK answers nothing while a page loads, so it cannot
// see the panel before the script comes: there the case is left out.
async function bibliotecaAtrasada() {
  const caso = `${lista[0]} (the chart library's script late)`;
  if (browser.motor === 'webkit') {
    console.log(`${caso}: left out in WebKitGTK, whose driver waits for the page's load`);
    return;
  }
  const contexto = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const { pagina, erros } = await abre(contexto, serv.base);
  let solta = serv.retem('/uplot/uPlot.iife.min.js');
  try {
    const aberta = pagina.goto(serv.base + `${opcoes.programa}.html?${lista[0]}`);
    aberta.catch(() => {});
    await pagina.waitForFunction(() => document.querySelector('#painel .figura') !== null,
      undefined, { timeout: LIMITE, polling: 100 });
    await pagina.evaluate(async () => {
      const turno = () => new Promise((pronto) => requestAnimationFrame(() => setTimeout(pronto, 0)));
      await turno();
      await turno();
    });
    solta();
    solta = null;
    await aberta;
    await pagina.waitForFunction(
      () => window.filas.painel().desenhadas >= 1 && !window.filas.painel().desenhando,
      undefined, { timeout: LIMITE, polling: 100 });
    const visto = await pagina.evaluate(() => ({
      erro: window.filas.painel().erro,
      graficos: Array.from(document.querySelectorAll('#painel .grafico'))
        .map((g) => g.dataset.desenhada === 'sim'),
    }));
    assert.equal(visto.erro, null, `${caso}: the panel drew without an error`);
    assert.ok(visto.graficos.length >= 1 && visto.graficos.every(Boolean),
      `${caso}: every picture drawn (${JSON.stringify(visto.graficos)})`);
    assert.deepEqual(erros, [], `${caso}: no error in the console`);
  } catch (erro) {
    falhas.push(erro.message.split('\n')[0]);
  } finally {
    if (solta) {
      solta();
    }
    await contexto.close().catch(() => {});
  }
}

const serv = await servidor(opcoes.site);
const browser = await navegador(opcoes.motor);
const medidas = [];
const falhas = [];
try {
  for (const caso of lista) {
    const contexto = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const { pagina, erros } = await abre(contexto, serv.base);
    const soErros = [];
    pagina.on('pageerror', (erro) => soErros.push(String(erro)));
    try {
      await pagina.addInitScript(vigia);
      const rastro = browser.motor === 'chromium' ? await rastreia(contexto, pagina) : null;
      await pagina.goto(serv.base + `${opcoes.programa}.html?${caso}`);
      await espera(pagina, ['tecla', 'fim'], '', LIMITE);
      await pagina.waitForFunction(
        () => window.filas.painel && window.filas.painel().desenhadas >= 1 && !window.filas.painel().desenhando,
        undefined, { timeout: LIMITE, polling: 100 });
      // A chart's drawing after the panel's own work (the chart library's
      // deferred one) has its frame to run in.
      await pagina.evaluate(() => new Promise((pronto) => requestAnimationFrame(() => setTimeout(pronto, 50))));
      const visto = await pagina.evaluate(() => {
        const estado = window.filas.painel();
        const inicio = estado.inicio;
        let maior = 0;
        for (const [a, b] of window.__atrasos) {
          if (b > inicio) {
            maior = Math.max(maior, b - Math.max(a, inicio));
          }
        }
        return {
          erro: estado.erro,
          inicio,
          maior,
          figuras: Array.from(document.querySelectorAll('#painel .figura')).map((f) => ({
            id: f.id,
            notas: Array.from(f.querySelectorAll('.nota')).map((n) => n.textContent),
            alternativa: f.querySelector('.grafico').getAttribute('aria-label') || '',
            desenhada: f.querySelector('.grafico').dataset.desenhada === 'sim',
            semImagem: Array.from(f.querySelectorAll('.nota'))
              .some((n) => n.textContent.startsWith('Este navegador não desenhou a imagem: ')),
            linhas: f.querySelectorAll('tbody tr').length,
            csv: Boolean(f.querySelector('button[data-baixa="csv"]')),
            png: Boolean(f.querySelector('button[data-baixa="png"]')),
          })),
        };
      });
      const tarefa = rastro ? await rastro.maior(visto.inicio) : null;
      medidas.push(`${caso}: ${visto.maior.toFixed(0)} ms${visto.maior > OBJETIVO ? ` (over ${OBJETIVO} ms)` : ''}` +
        (tarefa ? `; its longest task ${tarefa.cpu.toFixed(0)} ms of the thread's time (${tarefa.parede.toFixed(0)} ms by the wall)` : ''));
      assert.ok(visto.figuras.length >= 1, `${caso}: its figures`);
      for (const f of visto.figuras) {
        assert.ok(f.linhas > 0 && f.csv, `${caso}: ${f.id} keeps its table and its data`);
        assert.ok(f.desenhada || (f.semImagem && !f.png),
          `${caso}: ${f.id} is neither drawn nor said not to be (${JSON.stringify(f)}, ${visto.erro})`);
      }
      assert.deepEqual(soErros, [], `${caso}: no error in the page`);
      assert.ok(visto.figuras.every((f) => f.desenhada) || visto.erro !== null, `${caso}: the panel records why`);
      assert.deepEqual(erros.filter((e) => !visto.erro || !e.includes(visto.erro.replace(/^\w+: /, ''))), [],
        `${caso}: no error in the console`);
      if (confere[caso]) {
        confere[caso](visto.figuras);
      }
      assert.ok(visto.maior <= CONGELA, `${caso}: the panel held the main thread ${visto.maior.toFixed(0)} ms`);
      if (tarefa) {
        assert.ok(tarefa.cpu <= TAREFA, `${caso}: a task of the panel took ${tarefa.cpu.toFixed(0)} ms of the ` +
          `main thread's time (at most ${TAREFA} ms, for ${OBJETIVO} ms by the wall on a busy machine)`);
      }
    } catch (erro) {
      falhas.push(erro.message.split('\n')[0]);
    } finally {
      await contexto.close().catch(() => {});
    }
  }
  await bibliotecaAtrasada();
} finally {
  await browser.close().catch(() => {});
  await serv.fecha();
}
console.log(`${opcoes.programa} in ${opcoes.motor}, the longest task of the panel:\n  ${medidas.join('\n  ')}`);
if (falhas.length) {
  console.error(`${falhas.length} of ${lista.length} cases failed:\n  ${falhas.join('\n  ')}`);
  process.exit(1);
}
console.log(`the study panel at the edges of ${opcoes.programa}'s entries: ok`);
