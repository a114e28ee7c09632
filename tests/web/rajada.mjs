// The program's screen output gathered between two waits and cut to what the
// terminal keeps (web/terminal/rajada.js): every burst leaves the terminal with the
// rows, the scrollback, the colours and the cursor that the whole burst
// leaves. Bursts made for it, in two terminals of the page side by side (one
// given the burst through Rajada, one given all of it), then tracequeue's
// longest trace in its page against a terminal given the program's whole
// output.
//
//   node rajada.mjs --site build-web/site
import assert from 'node:assert/strict';
import path from 'node:path';
import { parseArgs } from 'node:util';

import { abre, espera, navegador, servidor } from './comum.mjs';

const { values: opcoes } = parseArgs({ options: { site: { type: 'string' } } });

// What a terminal holds: every row of its buffer (text, wrap, each cell's
// colours), the cursor and the first row shown. Runs in the page.
function retrato(terminal) {
  const buffer = terminal.buffer.active;
  const linhas = [];
  for (let y = 0; y < buffer.length; y++) {
    const linha = buffer.getLine(y);
    let cores = '';
    for (let x = 0; x < terminal.cols; x++) {
      const celula = linha.getCell(x);
      cores += `${celula.getFgColorMode()}:${celula.getFgColor()}/${celula.getBgColorMode()}:` +
        `${celula.getBgColor()},`;
    }
    linhas.push(`${linha.isWrapped ? 'W' : '-'}${linha.translateToString(false)}|${cores}`);
  }
  return { linhas, x: buffer.cursorX, y: buffer.cursorY, base: buffer.baseY, comprimento: buffer.length };
}

// retrato, put into the page as the driver runs a function there: the
// page's Content-Security-Policy refuses an eval of its text in the page.
function poeRetrato(pagina) {
  return pagina.evaluate(new Function(`window.__filasRetrato = ${retrato.toString()};`));
}

const linhas = (n, prefixo = 'Cliente ') =>
  Array.from({ length: n }, (_, i) => `${prefixo}${i + 1} ocupara o servidor por ${(i * 0.731).toFixed(3)} tempo\n`).join('');
const tela = '\x1b[37;44m\x1b[2J\x1b[H\x1b[?25l';

// Each burst as the parts the program writes, and whether it is to be cut.
const casos = [
  { nome: 'a long trace after a clear', partes: [tela, linhas(3000)], corta: true },
  { nome: 'parts of any size', partes: [tela + linhas(1200), linhas(900), linhas(1), 'sem fim de linha'], corta: true },
  { nome: 'colours in the cut part and in the tail',
    partes: ['\x1b[31m' + linhas(1500) + '\x1b[0m\x1b[32;40m' + linhas(400), '\x1b[33m' + linhas(1200) + '\x1b[0m'],
    corta: true },
  { nome: 'a clear near the end', partes: [tela + linhas(3000) + tela + linhas(10)], corta: false },
  { nome: 'a clear just before the tail', partes: [tela + linhas(3000) + tela + linhas(1060)], corta: true },
  { nome: 'lines wider than the terminal, and wide characters',
    partes: [tela + linhas(2000, 'x'.repeat(150)) + linhas(600, '日本語 ')], corta: true },
  { nome: 'a cursor movement in the cut part', partes: [linhas(100) + '\x1b[5A' + linhas(3000)], corta: false },
  { nome: 'a cursor movement in the tail', partes: [linhas(3000) + '\x1b[5A' + linhas(10)], corta: false },
  { nome: 'a short burst', partes: [tela + linhas(20)], corta: false },
];

const serv = await servidor(path.resolve(opcoes.site));
const browser = await navegador();
try {
  const contexto = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const { pagina, erros } = await abre(contexto, serv.base);
  await pagina.goto(`${serv.base}finqueue.html`);
  await espera(pagina, 'linha', 'Taxa de Chegada');
  await poeRetrato(pagina);
  for (const caso of casos) {
    const r = await pagina.evaluate(async ([partes]) => {
      const retrato = window.__filasRetrato;
      const novo = () => {
        const lugar = document.createElement('div');
        document.body.appendChild(lugar);
        const t = new window.filas.Terminal({ cols: 80, rows: 25, scrollback: 1000, convertEol: true });
        t.open(lugar);
        return t;
      };
      const a = novo();
      const b = novo();
      // Some screen before the burst, as a prompt and an answer leave it.
      for (const t of [a, b]) {
        t.write('\x1b[36mTaxa de Chegada Media: \x1b[0m3\n');
      }
      let dado = 0;
      const escreve = a.write.bind(a);
      a.write = (dados, depois) => {
        dado += typeof dados === 'string' ? dados.length : dados.length;
        return escreve(dados, depois);
      };
      const codifica = (texto) => new TextEncoder().encode(texto);
      const rajada = new window.filas.Rajada(a);
      let total = 0;
      for (const parte of partes) {
        rajada.junta(codifica(parte));
        b.write(codifica(parte));
        total += codifica(parte).length;
      }
      rajada.descarrega();
      await new Promise((pronto) => a.write('', pronto));
      await new Promise((pronto) => b.write('', pronto));
      const resultado = { cortado: dado < total, a: retrato(a), b: retrato(b) };
      a.dispose();
      b.dispose();
      return resultado;
    }, [caso.partes]);
    assert.equal(r.cortado, caso.corta, `${caso.nome}: cut`);
    assert.deepEqual(r.a, r.b, `${caso.nome}: the terminal's rows`);
    console.log(`ok ${caso.nome}${r.cortado ? ' (cut)' : ''}`);
  }
  await pagina.close();

  // tracequeue's longest trace in its page, against the whole output.
  const { pagina: trace, erros: errosTrace } = await abre(contexto, serv.base);
  await trace.addInitScript(() => {
    window.filasGravaSaida = true;
  });
  await trace.goto(`${serv.base}tracequeue.html`);
  for (const [prompt, valor] of [['Numero Total de Chegadas', '32767'],
    ['Relativa ao Tempo entre Chegadas: ', '0.9'], ['Relativa a Duracao do Servico: ', '1']]) {
    await espera(trace, 'linha', prompt);
    await trace.keyboard.type(valor);
    await trace.keyboard.press('Enter');
  }
  await espera(trace, 'tecla', 'Cliente 32767 ocupara o servidor por', 120000);
  await poeRetrato(trace);
  const r = await trace.evaluate(async () => {
    const retrato = window.__filasRetrato;
    const pagina = window.filas.terminal();
    const lugar = document.createElement('div');
    document.body.appendChild(lugar);
    const t = new window.filas.Terminal({
      cols: pagina.cols, rows: pagina.rows, scrollback: pagina.options.scrollback, convertEol: true,
    });
    t.open(lugar);
    const saida = window.filas.saidaDoPrograma();
    const bytes = new Uint8Array(saida.length);
    for (let i = 0; i < saida.length; i++) {
      bytes[i] = saida.charCodeAt(i);
    }
    // The page's own lines before the program's: none (the program starts
    // on a fresh terminal).
    t.write(bytes);
    await new Promise((pronto) => t.write('', pronto));
    await window.filas.escrito();
    return { pagina: retrato(pagina), inteiro: retrato(t), bytes: bytes.length };
  });
  assert.ok(r.bytes > 4000000, `the trace's output: ${r.bytes} bytes`);
  assert.deepEqual(r.pagina, r.inteiro, 'the longest trace: the terminal\'s rows');
  console.log(`ok tracequeue's longest trace (${r.bytes} bytes)`);
  assert.deepEqual([...erros, ...errosTrace], [], 'errors in the page');
} finally {
  await browser.close();
  await serv.fecha();
}
