// The study panel and the teacher's link of each program's page, in a
// headless browser (Chromium by default, or Firefox ESR, or WebKitGTK):
//
//   node painel.mjs --site DIR --nativo DIR --capturas DIR [--motor chromium|firefox|webkit]
//
// For each program's known exercise (finqueue 7/1/9, multiqueue 3/2/2,
// lossqueue 7/1/5, tracequeue 6/0.5/1) typed at its page: its pictures
// present, each with a text alternative; their tables (six decimals) and
// their CSV (every digit) against values computed here by the independent
// method (the birth-death chain's stationary distribution, summed; the
// Erlang formulas; for tracequeue the mean wait that its report prints and
// the M/M/1 means); a PNG of each picture. Then the page opened at the link
// that the page gives for the run: it types the entries, and the report is
// byte for byte that of this machine's program for the same entries; a
// tracequeue link of two runs reaches the second run's generator state; an
// address holding markup types it as text, which the program refuses and
// asks again, and no markup reaches the page. On a phone (390 x 844) and at
// 320 px nothing is wider than the page. One screenshot per program with
// its panel goes into --capturas (painel-<program>.png).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';

import {
  OPCAO_MOTOR, RELATORIOS, abre, baixa, espera, navegador, relatorioNativo as relatorioNativoDe, servidor, tela,
  violacoes,
} from './comum.mjs';

const { values: opcoes } = parseArgs({
  options: {
    site: { type: 'string' },
    nativo: { type: 'string' },
    capturas: { type: 'string' },
    ...OPCAO_MOTOR,
  },
});
const site = path.resolve(opcoes.site);
const temporario = fs.mkdtempSync(path.join(os.tmpdir(), 'filas-web-painel-'));

const relatorios = RELATORIOS;

// --- The independent values ------------------------------------------------

// The stationary distribution of a birth-death chain with birth rates
// nascimento(n) and death rates morte(n), n = 0..N, from its balance
// equations, normalised by its sum.
function cadeia(N, nascimento, morte) {
  const p = [1];
  for (let n = 1; n <= N; n++) {
    p.push((p[n - 1] * nascimento(n - 1)) / morte(n));
  }
  const soma = p.reduce((a, b) => a + b, 0);
  return p.map((v) => v / soma);
}

const float = (x) => Math.fround(x);

// M/M/1/K: p_n, and L = sum n p_n.
function mm1k(lambda, mi, k) {
  return cadeia(k, () => lambda, () => mi);
}
const media = (p) => p.reduce((a, v, n) => a + n * v, 0);

// M/M/c: p_n up to a long tail, Erlang C, Wq.
function mmc(lambda, mi, c, N) {
  return cadeia(N, () => lambda, (n) => Math.min(n, c) * mi);
}
function erlangC(lambda, mi, c) {
  const a = lambda / mi;
  let termo = 1;
  let soma = 0;
  for (let n = 0; n < c; n++) {
    soma += termo;
    termo = (termo * a) / (n + 1);
  }
  const ultimo = termo / (1 - a / c);
  return ultimo / (soma + ultimo);
}
// M/M/c/c: the truncated Poisson distribution; Erlang B is its last value.
function mmcc(lambda, mi, c) {
  return cadeia(c, () => lambda, (n) => n * mi);
}

// The table's text is the value to six decimals: within half a unit of the
// last decimal (and a rounding's worth).
function seisCasas(texto, valor, oQue) {
  const lido = Number(texto);
  assert.ok(/^-?\d+\.\d{6}$/.test(texto), `${oQue}: "${texto}" has six decimals`);
  assert.ok(Math.abs(lido - valor) <= 5e-7 + 1e-12 * Math.abs(valor),
    `${oQue}: the table has ${texto}, the independent value is ${valor}`);
}
// The CSV's number is the value itself, to the accuracy of a double's
// arithmetic over the chain.
function completo(texto, valor, oQue, relativo = 1e-12) {
  const lido = Number(texto);
  assert.ok(Math.abs(lido - valor) <= relativo * Math.abs(valor) + 1e-300,
    `${oQue}: the CSV has ${texto}, the independent value is ${valor}`);
}

// --- The page ----------------------------------------------------------------

async function digita(pagina, linhas) {
  for (const linha of linhas) {
    await espera(pagina, 'linha');
    await pagina.keyboard.type(linha);
    await pagina.keyboard.press('Enter');
  }
}

// Waits until the panel has drawn the run's figures (n runs drawn in all).
async function painelPronto(pagina, n = 1) {
  await pagina.waitForFunction(
    (n) => window.filas.painel && (window.filas.painel().erro || (window.filas.painel().desenhadas >= n && !window.filas.painel().desenhando)),
    n, { timeout: 60000, polling: 'raf' });
  const estado = await pagina.evaluate(() => window.filas.painel());
  assert.equal(estado.erro, null, 'the panel drew without an error');
  return estado;
}

// The figures on the page: id, title, text alternative, whether the picture
// is drawn, notes, and the table's header and rows, as shown; and what a
// screen reader is given of the texts (falado: title, caption, header,
// notes, legend, rows), where a text is spoken otherwise than it is shown
// (a hidden copy beside the shown text, which is hidden from it).
async function figuras(pagina) {
  return pagina.$$eval('#painel .figura', (fs) => fs.map((f) => {
    const visto = (e) => (e.querySelector(':scope > [aria-hidden="true"]') || e).textContent;
    const dito = (e) => (e.querySelector(':scope > .para-leitor') || e).textContent;
    const todos = (seletor, como) => Array.from(f.querySelectorAll(seletor)).map(como);
    return {
      id: f.id.replace(/^figura-/, ''),
      titulo: visto(f.querySelector('h3')),
      alternativa: f.querySelector('.grafico').getAttribute('aria-label'),
      desenhada: Boolean(f.querySelector('.grafico canvas')) && f.querySelector('.grafico canvas').width > 0,
      notas: todos('.nota', visto),
      cabecalho: todos('thead th', visto),
      cabecalhoHtml: todos('thead th', (t) => (t.querySelector(':scope > [aria-hidden="true"]') || t).innerHTML),
      linhas: todos('tbody tr', (tr) => Array.from(tr.cells).map(visto)),
      falado: {
        titulo: dito(f.querySelector('h3')),
        legenda: dito(f.querySelector('caption')),
        cabecalho: todos('thead th', dito),
        notas: todos('.nota', dito),
        itens: todos('.legenda li > span:not(.amostra)', dito),
        linhas: todos('tbody tr', (tr) => Array.from(tr.cells).map(dito)),
      },
    };
  }));
}

// What a screen reader is given of a figure's texts: no index written p_n
// ("p sublinha n"), no decimal point (read as a thousands separator), and
// each shown text in words: the shown one with its points as commas.
function faladoEmPalavras(programa, f) {
  const textos = [f.alternativa, f.falado.titulo, f.falado.legenda, ...f.falado.cabecalho, ...f.falado.notas,
    ...f.falado.itens, ...f.falado.linhas.flat()];
  for (const t of textos) {
    assert.doesNotMatch(t, /(^|[^0-9A-Za-z_])[A-Za-z]_[0-9A-Za-z]|\d\.\d/, `${programa}: ${f.id} says ${t}`);
  }
  f.linhas.forEach((linha, i) => linha.forEach((v, j) => {
    assert.equal(f.falado.linhas[i][j], v.replace(/(\d)\.(?=\d)/g, '$1,'), `${programa}: ${f.id}, row ${i}`);
  }));
}

async function csv(pagina, id, destino) {
  const { nome, bytes } = await baixa(pagina, destino, `#figura-${id} button[data-baixa="csv"]`);
  const linhas = bytes.toString('utf8').trimEnd().split('\n');
  return { nome, cabecalho: linhas[0], linhas: linhas.slice(1).map((l) => l.split(',')) };
}

function relatorioNativo(programa, entrada, nome) {
  return relatorioNativoDe(opcoes.nativo, programa, entrada, path.join(temporario, nome));
}

// Each program's exercise: its entries, the answers that end it after the
// run (the piped input of the same session), the link's query, and what its
// figures must hold.
const exercicios = {
  finqueue: {
    linhas: ['7', '1', '9'],
    fim: ['n'],
    endereco: 'lambda=7&mi=1&k=9',
    confere: async (pagina, fs_, baixaCsv) => {
      const p = mm1k(7, 1, 9);
      const dist = fs_.find((f) => f.id === 'probabilidades');
      assert.equal(dist.linhas.length, 10, 'p_n for n = 0..9');
      dist.linhas.forEach(([n, v], i) => {
        assert.equal(n, String(i));
        seisCasas(v, p[i], `p_${i}`);
      });
      assert.ok(dist.notas.some((t) => t.includes('probabilidade de bloqueio') && t.includes(p[9].toFixed(6))),
        'p_K is named the blocking probability');
      // p_n shown with its subscript, spoken "p de n"; p_K's value with a comma.
      assert.deepEqual([dist.cabecalhoHtml[1], dist.falado.cabecalho[1]],
        ['p<sub>n</sub> (probabilidade)', 'p de n (probabilidade)'], 'the header of p_n');
      assert.ok(dist.falado.notas.some((t) => t.startsWith('p de K = p de 9 = ' + p[9].toFixed(6).replace('.', ','))),
        dist.falado.notas.join('\n'));
      const dados = await baixaCsv('probabilidades');
      assert.equal(dados.linhas.length, 10);
      dados.linhas.forEach(([n, v], i) => {
        assert.equal(Number(n), i);
        completo(v, p[i], `p_${i}`);
      });
      // L and W along lambda, at mi = 1 and K = 9, from the chain.
      const curva = fs_.find((f) => f.id === 'curva');
      const dadosCurva = await baixaCsv('curva');
      assert.equal(dadosCurva.linhas.length, curva.linhas.length);
      dadosCurva.linhas.forEach(([l, L, W], j) => {
        const x = Number(l);
        const q = mm1k(x, 1, 9);
        const esperado = media(q);
        const aceitos = x * (1 - q[9]);
        // finqueue holds L as a float: within a few of its units.
        completo(L, esperado, `L at lambda = ${l}`, 1e-6);
        completo(W, esperado / aceitos, `W at lambda = ${l}`, 1e-6);
        seisCasas(curva.linhas[j][1], Number(L), `L's table at lambda = ${l}`);
      });
      // The run's point: the values that the program shows.
      const t = await tela(pagina);
      const mostrado = t.match(/Numero Esperado de Clientes no Sistema: (\S+)/)[1];
      assert.ok(curva.notas.some((n) => n.includes('Ponto da corrida') && n.includes(`= ${mostrado}`)),
        `the run's point is L = ${mostrado}, as the program shows it`);
      // The curve's values are the program's floats, which the words say;
      // where the run's L or W prints otherwise than the exact value, the
      // words give both.
      assert.ok(curva.notas.some((n) => n.includes('em float') && n.includes('pode diferir do valor exato')),
        curva.notas.join('\n'));
      const wMostrado = t.match(/Tempo Medio que o Cliente Espera no Sistema: (\S+)/);
      const exatos = [['L', mostrado, media(p)], ['W', wMostrado[1], media(p) / (7 * (1 - p[9]))]];
      const diferem = exatos.filter(([, impresso, exato]) => impresso !== exato.toFixed(6));
      for (const [nome, impresso, exato] of diferem) {
        assert.ok(curva.notas.some((n) => n.includes(`O programa imprime`) && n.includes(`${nome} = ${impresso}`) &&
          n.includes(`${nome} = ${exato.toFixed(6)}`)), `${nome}: ${curva.notas.join('\n')}`);
      }
      if (!diferem.length) {
        assert.ok(!curva.notas.some((n) => n.includes('O programa imprime')), curva.notas.join('\n'));
      }
    },
  },
  multiqueue: {
    linhas: ['3', '2', '2'],
    fim: ['n'],
    endereco: 'lambda=3&mi=2&c=2',
    confere: async (pagina, fs_, baixaCsv) => {
      const p = mmc(3, 2, 2, 400);
      const dist = fs_.find((f) => f.id === 'probabilidades');
      // Up to the least N whose tail P(number > N) is below 0.1 %.
      let N = 0;
      let acumulada = p[0];
      while (1 - acumulada >= 1e-3) {
        N++;
        acumulada += p[N];
      }
      assert.equal(dist.linhas.length, N + 1, `p_n for n = 0..${N}`);
      dist.linhas.forEach(([, v], i) => seisCasas(v, p[i], `p_${i}`));
      const dados = await baixaCsv('probabilidades');
      dados.linhas.forEach(([, v], i) => completo(v, p[i], `p_${i}`));
      // P(Wq > t) = C e^(-(c mi - lambda) t).
      const C = erlangC(3, 2, 2);
      const espera_ = await baixaCsv('espera');
      assert.ok(espera_.linhas.length > 10);
      espera_.linhas.forEach(([t, v]) => completo(v, C * Math.exp(-(4 - 3) * Number(t)), `P(Wq > ${t})`));
      completo(espera_.linhas[0][1], 0.6428571428571429, 'P(Wq > 0), Erlang C of 1.5 erlangs on 2 servers');
      // Wq and P(Wq > 0) for c from 2 (the least stable) to 12.
      const serv = fs_.find((f) => f.id === 'servidores');
      assert.deepEqual(serv.linhas.map((l) => l[0]), ['2', '3', '4', '5', '6', '7', '8', '9', '10', '11', '12']);
      const dadosServ = await baixaCsv('servidores');
      dadosServ.linhas.forEach(([c, wq, espera]) => {
        const Cc = erlangC(3, 2, Number(c));
        completo(espera, Cc, `P(Wq > 0) with c = ${c}`, 1e-9);
        completo(wq, Cc / (Number(c) * 2 - 3), `Wq with c = ${c}`, 1e-9);
      });
      const t = await tela(pagina);
      const wqMostrado = t.match(/Tempo Estimado de Espera para Cliente na Fila: (\S+)/)[1];
      assert.ok(serv.notas.some((n) => n.includes('Ponto da corrida') && n.includes(wqMostrado)),
        `the run's c is marked with Wq = ${wqMostrado}, as the program shows it`);
      // The program prints the exact digits here: nothing to say of them.
      for (const f of fs_) {
        assert.ok(!f.notas.some((n) => n.includes('O programa imprime')), `${f.id}: ${f.notas}`);
      }
    },
  },
  lossqueue: {
    linhas: ['7', '1', '5'],
    fim: ['n'],
    endereco: 'lambda=7&mi=1&c=5',
    confere: async (pagina, fs_, baixaCsv) => {
      const p = mmcc(7, 1, 5);
      const dist = fs_.find((f) => f.id === 'probabilidades');
      assert.equal(dist.linhas.length, 6, 'p_n for n = 0..5');
      dist.linhas.forEach(([, v], i) => seisCasas(v, p[i], `p_${i}`));
      const dados = await baixaCsv('probabilidades');
      dados.linhas.forEach(([, v], i) => completo(v, p[i], `p_${i}`));
      // Erlang B from 1 to 10 servers, each the last value of its chain.
      const bloqueio = fs_.find((f) => f.id === 'bloqueio');
      assert.equal(bloqueio.linhas.length, 10);
      const dadosB = await baixaCsv('bloqueio');
      dadosB.linhas.forEach(([c, b], j) => {
        const q = mmcc(7, 1, Number(c));
        completo(b, q[q.length - 1], `B with c = ${c}`);
        seisCasas(bloqueio.linhas[j][1], q[q.length - 1], `B's table with c = ${c}`);
      });
      // B named in words: the model's value, 0.424719 (the program prints
      // 0.424720, from its quotient of a float).
      seisCasas(dist.notas[0].match(/= (\d\.\d{6})/)[1], p[5], 'B named in words');
      // The B on the screen, and the words that tell why it differs.
      const impresso = (await tela(pagina)).match(/Todos os Servidores estarem Ocupados: (\S+)/)[1];
      assert.equal(impresso, '0.424720');
      for (const f of [dist, bloqueio]) {
        assert.ok(f.notas.some((n) => n.includes(`O programa imprime B = ${impresso}`) &&
          n.includes(p[5].toFixed(6))), `${f.id}: the printed B beside the exact one`);
      }
    },
  },
  tracequeue: {
    linhas: ['6', '0.5', '1'],
    // The key after the trace, then the continue question.
    fim: ['', 'n'],
    endereco: 'chegadas=6&lambda=0.5&mi=1',
    confere: async (pagina, fs_, baixaCsv) => {
      const sistema = fs_.find((f) => f.id === 'sistema');
      const dados = await baixaCsv('sistema');
      assert.equal(dados.linhas.length, 12, 'the 6 arrivals and 6 departures');
      // Steps of one, from 1 at the first arrival (time 0) down to 0.
      let antes = 0;
      let tempo = -Infinity;
      dados.linhas.forEach(([t, n], j) => {
        assert.equal(Math.abs(Number(n) - antes), 1, `event ${j} is an arrival or a departure`);
        assert.ok(Number(t) >= tempo, 'in the order of their times');
        seisCasas(sistema.linhas[j][0], Number(t), `the time of event ${j}`);
        antes = Number(n);
        tempo = Number(t);
      });
      assert.equal(Number(dados.linhas[0][0]), 0);
      assert.equal(antes, 0);
      // The M/M/1 model at 0.5 and 1: L = 1, Lq = 0.5, W = 2, Wq = 1.
      assert.ok(sistema.notas.some((n) => n.includes('L = 1.000000, Lq = 0.500000, W = 2.000000, Wq = 1.000000')),
        'the M/M/1 means');
      // The waits: their mean is the one the program prints.
      const fEspera = fs_.find((f) => f.id === 'espera');
      assert.ok(fEspera.notas.some((n) => n.includes('parte inteira') && n.includes('abaixo do Wq')),
        'the waits carried as their whole part, said');
      const espera_ = await baixaCsv('espera');
      assert.equal(espera_.linhas.length, 6);
      const soma = espera_.linhas.reduce((a, [, w]) => a + Number(w), 0);
      return soma / 6;
    },
    depois: async (pagina, mediaDasEsperas) => {
      await espera(pagina, 'tecla', 'Deseja outra simulacao');
      const impresso = (await tela(pagina)).match(/Tempo de Espera Estimado: (\S+)/)[1];
      assert.equal(mediaDasEsperas.toFixed(5), impresso, 'the waits average to the printed estimate');
    },
  },
};

const serv = await servidor(site);
const browser = await navegador(opcoes.motor);
let falhou = true;
try {
  for (const [programa, ex] of Object.entries(exercicios)) {
    // Typed at the page.
    const contexto = await browser.newContext({ acceptDownloads: true, viewport: { width: 1280, height: 800 } });
    const { pagina, fora, erros } = await abre(contexto, serv.base);
    await pagina.goto(serv.base + `${programa}.html`);
    await digita(pagina, ex.linhas);
    await espera(pagina, 'tecla');
    await painelPronto(pagina);
    // Served over http, the values come from the panel's worker, off the
    // page's thread.
    assert.equal(await pagina.evaluate(() => window.filas.calculo()), 'trabalhador',
      `${programa}: the panel's values computed by its worker`);
    const fs_ = await figuras(pagina);
    assert.ok(fs_.length >= 2, `${programa}: its figures`);
    for (const f of fs_) {
      assert.ok(f.desenhada, `${programa}: ${f.id} is drawn`);
      assert.ok(f.titulo.length > 10 && f.alternativa.length > 20, `${programa}: ${f.id} has a title and a text alternative`);
      assert.ok(f.cabecalho.length >= 2 && f.linhas.length > 0, `${programa}: ${f.id} has its table`);
      faladoEmPalavras(programa, f);
    }
    assert.deepEqual(await violacoes(pagina), [], `${programa}: axe-core at WCAG 2.1 AA with the panel`);
    // Every button of the panel a target of 44 x 44 CSS px at the least.
    const pequenos = await pagina.$$eval('#painel button', (bs) => bs
      .map((b) => b.getBoundingClientRect())
      .filter((r) => r.width < 44 || r.height < 44).length);
    assert.equal(pequenos, 0, `${programa}: the panel's buttons are 44 x 44 px`);
    let n = 0;
    const baixaCsv = async (id) => {
      const d = await csv(pagina, id, path.join(temporario, `${programa}-${id}-${n++}.csv`));
      assert.equal(d.nome, `${programa}-corrida1-${id}.csv`);
      return d;
    };
    const resultado = await ex.confere(pagina, fs_, baixaCsv);
    // A PNG of a picture.
    const { nome, bytes } = await baixa(pagina, path.join(temporario, `${programa}.png`),
      `#figura-${fs_[0].id} button[data-baixa="png"]`);
    assert.equal(nome, `${programa}-corrida1-${fs_[0].id}.png`);
    assert.deepEqual([...bytes.subarray(0, 8)], [137, 80, 78, 71, 13, 10, 26, 10], 'a PNG');
    // The picture as drawn, its title above (28 px) and its legend below
    // (a row of 20 px at the least), at the canvas's resolution.
    const tela = await pagina.evaluate((id) => {
      const c = document.querySelector(`#figura-${id} canvas`);
      return { largura: c.width, altura: c.height, escala: window.devicePixelRatio || 1 };
    }, fs_[0].id);
    const png = { largura: bytes.readUInt32BE(16), altura: bytes.readUInt32BE(20) };
    assert.equal(png.largura, tela.largura, `${programa}: the PNG's width`);
    assert.ok(png.altura >= tela.altura + 48 * tela.escala,
      `${programa}: the PNG has no room for its title and legend: ${JSON.stringify({ png, tela })}`);
    if (opcoes.capturas) {
      fs.mkdirSync(opcoes.capturas, { recursive: true });
      const motor = opcoes.motor === 'chromium' ? '' : `-${opcoes.motor}`;
      await pagina.screenshot({ path: path.join(opcoes.capturas, `painel-${programa}${motor}.png`), fullPage: true });
      fs.writeFileSync(path.join(opcoes.capturas, `figura-${programa}${motor}.png`), bytes);
    }
    // The run's link, with its entries as the program stored them.
    const endereco = await pagina.evaluate(() => window.filas.ligacao().endereco);
    assert.equal(endereco, serv.base + `${programa}.html?${ex.endereco}`, `${programa}: the run's link`);
    assert.equal(await pagina.inputValue('#ligacao-endereco'), endereco);
    // Back to the terminal, from the panel's buttons.
    await pagina.evaluate(() => window.filas.terminal().focus());
    for (const tecla of ex.fim) {
      await espera(pagina, 'tecla');
      await pagina.keyboard.press(tecla === '' ? 'Enter' : tecla);
    }
    await espera(pagina, 'fim');
    const digitado = await baixa(pagina, path.join(temporario, `${programa}-digitado.out`));
    const nativo = relatorioNativo(programa, ex.linhas.concat(ex.fim).join('\n') + '\n', `${programa}-nativo`);
    assert.ok(digitado.bytes.equals(nativo), `${programa}: the typed report is the native one`);
    assert.deepEqual(fora, []);
    assert.deepEqual(erros, []);
    await contexto.close();

    // Opened at the link: the page types the entries.
    const c2 = await browser.newContext({ acceptDownloads: true });
    const aberta = await abre(c2, serv.base);
    await aberta.pagina.goto(endereco);
    await espera(aberta.pagina, 'tecla');
    await painelPronto(aberta.pagina);
    const fs2 = await figuras(aberta.pagina);
    assert.deepEqual(fs2.map((f) => f.linhas), fs_.map((f) => f.linhas), `${programa}: the link's tables are the typed run's`);
    for (const tecla of ex.fim) {
      if (ex.depois && tecla === 'n') {
        await ex.depois(aberta.pagina, resultado);
      }
      await espera(aberta.pagina, 'tecla');
      await aberta.pagina.keyboard.press(tecla === '' ? 'Enter' : tecla);
    }
    await espera(aberta.pagina, 'fim');
    const pelaLigacao = await baixa(aberta.pagina, path.join(temporario, `${programa}-ligacao.out`));
    assert.ok(pelaLigacao.bytes.equals(nativo), `${programa}: the link's report is the native one for the same entries`);
    assert.deepEqual(aberta.erros, []);
    await c2.close();
  }

  // A float entry that no short decimal names: the link reads back the
  // value the program stored.
  {
    const contexto = await browser.newContext();
    const { pagina } = await abre(contexto, serv.base);
    await pagina.goto(serv.base + 'finqueue.html');
    await digita(pagina, ['0.1', '0.30000001', '3']);
    await painelPronto(pagina);
    const { entradas, endereco } = await pagina.evaluate(() => ({ entradas: window.filas.painel().entradas, endereco: window.filas.ligacao().endereco }));
    assert.equal(entradas[0], Math.fround(0.1));
    assert.ok(endereco.endsWith('?lambda=0.1&mi=0.3&k=3'), `the shortest that reads back: ${endereco}`);
    const outra = await abre(contexto, serv.base);
    await outra.pagina.goto(endereco);
    await painelPronto(outra.pagina);
    assert.deepEqual(await outra.pagina.evaluate(() => window.filas.painel().entradas), entradas);
    // A whole number is written whole (a count is read as digits only).
    const grande = await abre(contexto, serv.base);
    await grande.pagina.goto(serv.base + 'multiqueue.html');
    await digita(grande.pagina, ['30000', '1', '32000']);
    await painelPronto(grande.pagina);
    const longo = await grande.pagina.evaluate(() => window.filas.ligacao().endereco);
    assert.ok(longo.endsWith('?lambda=30000&mi=1&c=32000'), longo);
    await contexto.close();
  }

  // multiqueue 2/1/3 prints Wq = 0.444445 from its floats, the exact Wq
  // being 4/9: the panel says so beside its mark, and of P(Wq > 0), which
  // prints right, nothing.
  {
    const contexto = await browser.newContext();
    const { pagina, erros } = await abre(contexto, serv.base);
    await pagina.goto(serv.base + 'multiqueue.html?lambda=2&mi=1&c=3');
    await espera(pagina, 'tecla');
    await painelPronto(pagina);
    const t = await tela(pagina);
    assert.equal(t.match(/Tempo Estimado de Espera para Cliente na Fila: (\S+)/)[1], '0.444445');
    assert.equal(t.match(/Probabilidade de Cliente Novo Esperar: (\S+)/)[1], '0.444444');
    const fs4 = await figuras(pagina);
    const serv4 = fs4.find((f) => f.id === 'servidores');
    const nota = serv4.notas.filter((n) => n.includes('O programa imprime'));
    assert.equal(nota.length, 1, serv4.notas.join('\n'));
    assert.ok(nota[0].includes('Wq = 0.444445') && nota[0].includes('Wq = 0.444444') && !nota[0].includes('P(Wq > 0)'), nota[0]);
    assert.ok(!fs4.find((f) => f.id === 'espera').notas.some((n) => n.includes('O programa imprime')));
    assert.deepEqual(erros, []);
    await contexto.close();
  }

  // tracequeue's second run: its link types both runs and reaches its state.
  {
    const contexto = await browser.newContext();
    const { pagina } = await abre(contexto, serv.base);
    await pagina.goto(serv.base + 'tracequeue.html');
    await digita(pagina, ['6', '0.5', '1']);
    await espera(pagina, 'tecla');
    await pagina.keyboard.press('Enter');
    await espera(pagina, 'tecla', 'Deseja outra simulacao');
    await pagina.keyboard.press('s');
    await digita(pagina, ['4', '2', '3']);
    await espera(pagina, 'tecla');
    await painelPronto(pagina, 2);
    const antes = await pagina.evaluate(() => [window.filas.painel().entradas, window.filas.ligacao().endereco]);
    assert.ok(antes[1].endsWith('?chegadas=6&lambda=0.5&mi=1&chegadas=4&lambda=2&mi=3'), antes[1]);
    const outra = await abre(contexto, serv.base);
    await outra.pagina.goto(antes[1]);
    // The first run's trace holds "Cliente 4" too: the wait is the one after
    // the last entry that the address gives has been typed.
    await outra.pagina.waitForFunction(
      () => window.filas.ligacao().plano === 0 && window.filas.estado === 'tecla',
      undefined, { timeout: 60000, polling: 'raf' });
    await espera(outra.pagina, 'tecla', 'Cliente 4 ocupara o servidor por');
    await painelPronto(outra.pagina, 2);
    assert.deepEqual(await outra.pagina.evaluate(() => window.filas.painel().entradas), antes[0],
      'the second run from the same generator state');
    await contexto.close();
  }

  // Markup in the address: typed as text, refused, asked again; nothing of
  // it in the page.
  {
    const contexto = await browser.newContext();
    const { pagina, erros } = await abre(contexto, serv.base);
    const marcacao = '<img src=x onerror="window.invadido=1">';
    await pagina.goto(serv.base + 'finqueue.html?lambda=' + encodeURIComponent(marcacao) + '&mi=1&k=9');
    await pagina.waitForFunction(() => window.filas.ligacao().digitadas === 1 && window.filas.estado === 'linha');
    await espera(pagina, 'linha', 'onerror');
    const t = await tela(pagina);
    assert.equal(t.split('Taxa de Chegada Media no Sistema de Fila:').length - 1, 2, 'asked again:\n' + t);
    assert.equal(await pagina.evaluate(() => window.filas.ligacao().plano), 0, 'the rest is left to the student');
    assert.equal(await pagina.evaluate(() => window.invadido), undefined);
    assert.equal(await pagina.evaluate(() => document.querySelectorAll('img').length), 0);
    assert.deepEqual(erros, []);
    await contexto.close();
  }

  // A browser language that Intl refuses (WebKitGTK under LANG=C says "C"):
  // the pictures are drawn all the same.
  {
    const contexto = await browser.newContext();
    const { pagina, erros } = await abre(contexto, serv.base);
    await pagina.addInitScript(() => {
      Object.defineProperty(Navigator.prototype, 'language', { get: () => 'C', configurable: true });
    });
    await pagina.goto(serv.base + `lossqueue.html?${exercicios.lossqueue.endereco}`);
    await espera(pagina, 'tecla');
    await painelPronto(pagina);
    const desenhadas = (await figuras(pagina)).map((f) => [f.id, f.desenhada]);
    assert.deepEqual(desenhadas, [['probabilidades', true], ['bloqueio', true]], 'drawn in a language Intl refuses');
    assert.deepEqual(erros, []);
    await contexto.close();
  }

  // No chart library (it failed to load): each figure keeps its words, its
  // table and its data, says in its picture's place that it is not drawn,
  // and offers no PNG; the panel records why.
  {
    const contexto = await browser.newContext();
    const { pagina, erros } = await abre(contexto, serv.base);
    await pagina.addInitScript(() => {
      Object.defineProperty(window, 'uPlot', { value: undefined, writable: false });
    });
    await pagina.goto(serv.base + `lossqueue.html?${exercicios.lossqueue.endereco}`);
    await espera(pagina, 'tecla');
    await pagina.waitForFunction(() => window.filas.painel && window.filas.painel().desenhadas >= 1,
      undefined, { timeout: 60000, polling: 'raf' });
    const fs3 = await figuras(pagina);
    assert.deepEqual(fs3.map((f) => [f.id, f.desenhada, f.linhas.length]),
      [['probabilidades', false, 6], ['bloqueio', false, 10]]);
    for (const f of fs3) {
      assert.ok(f.notas.some((n) => n.startsWith('Este navegador não desenhou a imagem: ')), f.id);
    }
    assert.equal(await pagina.locator('#painel button[data-baixa="png"]').count(), 0);
    assert.equal(await pagina.locator('#painel button[data-baixa="csv"]').count(), 2);
    assert.ok((await pagina.evaluate(() => window.filas.painel().erro)) !== null);
    assert.ok(erros.length > 0, 'the failure is in the console');
    await contexto.close();
  }

  // The chart library failing after the picture is drawn, at a new size
  // (here made to throw in its batch, as the panel resizes it): each picture
  // gives way to its words, and nothing escapes to the page.
  {
    const contexto = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const { pagina, erros } = await abre(contexto, serv.base);
    const soErros = [];
    pagina.on('pageerror', (erro) => soErros.push(String(erro)));
    await pagina.addInitScript(() => {
      let biblioteca;
      Object.defineProperty(window, 'uPlot', {
        configurable: true,
        get: () => biblioteca,
        set: (U) => {
          const Falha = function (opcoes, dados, lugar) {
            const u = new U(opcoes, dados, lugar);
            const batch = u.batch;
            u.batch = function (...argumentos) {
              if (window.falhaDoGrafico) {
                throw new RangeError('Invalid array length');
              }
              return batch.apply(this, argumentos);
            };
            return u;
          };
          biblioteca = Object.assign(Falha, U);
        },
      });
    });
    await pagina.goto(serv.base + `lossqueue.html?${exercicios.lossqueue.endereco}`);
    await espera(pagina, 'tecla');
    await painelPronto(pagina);
    assert.deepEqual((await figuras(pagina)).map((f) => f.desenhada), [true, true]);
    await pagina.evaluate(() => {
      window.falhaDoGrafico = true;
    });
    await pagina.setViewportSize({ width: 700, height: 800 });
    await pagina.waitForFunction(() => document.querySelectorAll('#painel .grafico canvas').length === 0,
      undefined, { timeout: 20000, polling: 100 });
    const fs5 = await figuras(pagina);
    for (const f of fs5) {
      assert.ok(f.notas.some((n) => n.startsWith('Este navegador não desenhou a imagem: ')), f.id);
      assert.ok(f.linhas.length > 0, f.id);
    }
    assert.equal(await pagina.locator('#painel button[data-baixa="png"]').count(), 0);
    assert.match(await pagina.evaluate(() => window.filas.painel().erro), /Invalid array length/);
    assert.deepEqual(soErros, [], 'nothing escapes to the page');
    assert.ok(erros.length > 0, 'the failure is in the console');
    await contexto.close();
  }

  // A phone's width and 320 px: nothing wider than the page (each
  // program's page in a context of the width).
  for (const viewport of [{ width: 390, height: 844 }, { width: 320, height: 700 }]) {
    const contexto = await browser.newContext({ viewport, isMobile: opcoes.motor === 'chromium', hasTouch: opcoes.motor === 'chromium' });
    for (const [programa, ex] of Object.entries(exercicios)) {
      const { pagina } = await abre(contexto, serv.base);
      await pagina.goto(serv.base + `${programa}.html?${ex.endereco}`);
      await espera(pagina, 'tecla');
      await painelPronto(pagina);
      const largura = await pagina.evaluate(() => {
        const maisLargos = Array.from(document.querySelectorAll('#painel *'))
          .filter((e) => e.getBoundingClientRect().right > document.documentElement.clientWidth + 0.5 && !e.closest('.tabela'))
          .map((e) => e.tagName + '.' + e.className);
        return { pagina: document.documentElement.scrollWidth, janela: document.documentElement.clientWidth, maisLargos };
      });
      assert.ok(largura.pagina <= largura.janela, `${programa} at ${viewport.width} px: ${JSON.stringify(largura)}`);
      assert.deepEqual(largura.maisLargos, [], `${programa} at ${viewport.width} px`);
      if (opcoes.capturas && viewport.width === 390 && programa === 'finqueue') {
        const motor = opcoes.motor === 'chromium' ? '' : `-${opcoes.motor}`;
        await pagina.screenshot({ path: path.join(opcoes.capturas, `painel-${programa}-telefone${motor}.png`), fullPage: true });
      }
      await pagina.close();
    }
    await contexto.close();
  }
  falhou = false;
} finally {
  await browser.close();
  await serv.fecha();
  if (!falhou) {
    fs.rmSync(temporario, { recursive: true, force: true });
  }
}
console.log('the study panel and the teacher\'s link: ok');
