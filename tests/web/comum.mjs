// What the browser tests and the site's benchmark share: a static server for
// the site on 127.0.0.1, the browser of an engine (Chromium, Firefox ESR or
// WebKitGTK: motor_chromium.mjs, motor_firefox.mjs, motor_webkit.mjs, each
// giving the pages the same part of playwright's Page), the pages whose
// requests are watched, the waits for the page's states (a prompt on the
// screen, a wait for input) and a report's download.
import { execFileSync } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';

import { abreChromium, baixaNoChromium, vigiaNoChromium } from './motor_chromium.mjs';
import { nota } from './notas.mjs';
import { passo, vigiaPagina } from './vigia.mjs';

export const MOTORES = ['chromium', 'firefox', 'webkit'];
// The engine of a test: the option --motor chromium|firefox|webkit of every
// test script, or, for a script without it, FILAS_MOTOR; Chromium by default.
export const MOTOR = process.env.FILAS_MOTOR || 'chromium';
export const OPCAO_MOTOR = { motor: { type: 'string', default: MOTOR } };

const tipos = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/vnd.microsoft.icon',
  '.txt': 'text/plain; charset=utf-8',
};

// Serves the folder on 127.0.0.1 (a free port), as any static server would:
// no header of its own beyond the type. Every request is recorded.
export async function servidor(pasta) {
  const raiz = path.resolve(pasta);
  const pedidos = [];
  let desligado = false;
  const retidos = new Map();
  const atende = (pedido, resposta) => {
    const url = new URL(pedido.url, 'http://127.0.0.1');
    if (desligado) {
      // As a network that is gone: the connection drops without an answer.
      pedidos.push({ caminho: url.pathname, status: null });
      pedido.socket.destroy();
      return;
    }
    let caminho = path.join(raiz, decodeURIComponent(url.pathname));
    if (caminho.endsWith(path.sep)) {
      caminho = path.join(caminho, 'index.html');
    }
    const dentro = caminho === raiz || caminho.startsWith(raiz + path.sep);
    let status = 404;
    if (dentro && fs.existsSync(caminho) && fs.statSync(caminho).isFile()) {
      status = 200;
      resposta.writeHead(200, {
        'Content-Type': tipos[path.extname(caminho)] || 'application/octet-stream',
      });
      fs.createReadStream(caminho).pipe(resposta);
    } else {
      resposta.writeHead(404);
      resposta.end();
    }
    pedidos.push({ caminho: url.pathname, status });
  };
  const serv = http.createServer((pedido, resposta) => {
    const retido = retidos.get(new URL(pedido.url, 'http://127.0.0.1').pathname);
    if (retido) {
      retido.then(() => atende(pedido, resposta));
    } else {
      atende(pedido, resposta);
    }
  });
  serv.listen(0, '127.0.0.1');
  await once(serv, 'listening');
  const base = `http://127.0.0.1:${serv.address().port}/`;
  return {
    base,
    pedidos,
    // From now on every request is recorded and dropped unanswered.
    desliga: () => {
      desligado = true;
    },
    // The requests for caminho from now on wait, unanswered, until the
    // returned function lets them go.
    retem: (caminho) => {
      let solta;
      retidos.set(caminho, new Promise((pronto) => {
        solta = pronto;
      }));
      return () => {
        retidos.delete(caminho);
        solta();
      };
    },
    fecha: () => new Promise((pronto) => serv.close(pronto)),
  };
}

// The engine's browser, headless: { motor, falta, newContext(opcoes),
// close() }, its contexts and pages those of playwright (Chromium) or of
// the same shape. falta names what the engine's driver cannot do, and why.
// Its start and each new context are steps of the test (vigia.mjs).
export async function navegador(motor = MOTOR) {
  passo(`${motor}: o navegador abre`);
  let browser;
  switch (motor) {
  case 'chromium':
    browser = await abreChromium();
    break;
  case 'firefox':
    browser = await (await import('./motor_firefox.mjs')).abreFirefox();
    break;
  case 'webkit':
    browser = await (await import('./motor_webkit.mjs')).abreWebKit();
    break;
  default:
    throw new Error(`motor desconhecido: ${motor} (${MOTORES.join(', ')})`);
  }
  const novo = browser.newContext;
  browser.newContext = (opcoes) => {
    passo(`${motor}: um contexto novo ${JSON.stringify(opcoes?.viewport || {})}`);
    return novo(opcoes);
  };
  return browser;
}

// Whether the engine lacks what the test would check (a key of
// browser.falta); if so, the test's output says what is not checked, and why.
export function semSuporte(browser, chave, oQue) {
  const porque = browser.falta[chave];
  if (porque) {
    nota(browser.motor, `${oQue}: not checked, ${porque}`);
  }
  return Boolean(porque);
}

// A page of the site whose every request is watched: those that would leave
// the site (anything but the site's own address or folder, and the blob:
// addresses of the downloads) are refused and recorded, as are errors
// thrown in the page. Its loads are steps of the test, and a test that
// runs out of time shows its state (vigia.mjs).
export async function abre(contexto, base) {
  const pagina = await contexto.newPage();
  vigiaPagina(pagina, contexto);
  for (const metodo of ['goto', 'reload']) {
    const original = pagina[metodo].bind(pagina);
    pagina[metodo] = (...args) => {
      passo(`${metodo} ${metodo === 'goto' ? args[0] : ''}`.trimEnd());
      return original(...args);
    };
  }
  const fora = [];
  const erros = [];
  const dentro = (url) => url.startsWith(base) || url.startsWith('blob:');
  await (pagina.vigiaPedidos ? pagina.vigiaPedidos(dentro, fora) : vigiaNoChromium(pagina, dentro, fora));
  pagina.on('pageerror', (erro) => erros.push(String(erro)));
  pagina.on('console', (msg) => {
    if (msg.type() === 'error') {
      erros.push(msg.text());
    }
  });
  return { pagina, fora, erros };
}

// Waits until the page is in one of the states (linha: a wait for a line;
// tecla: a wait for a key; fim: the program has ended) with the text on the
// screen, also where the terminal has wrapped it across its rows (as a
// narrow one does a long prompt, by as many columns as the engine's letters
// leave), and returns the state. A page that reaches another end first, or
// none before the time, fails with what its screen shows.
export async function espera(pagina, estados, texto = '', limite = 60000) {
  const aceitos = Array.isArray(estados) ? estados : [estados];
  passo(`espera ${aceitos.join('/')}${texto ? ` com "${texto}"` : ''}`);
  try {
    await pagina.waitForFunction(
      ([aceitos, texto]) => {
        if (!window.filas || !(window.filas.estado === 'fim' || aceitos.includes(window.filas.estado))) {
          return false;
        }
        if (window.filas.tela().includes(texto)) {
          return true;
        }
        // The screen's lines, each with the rows it wraps onto.
        const terminal = window.filas.terminal();
        const buffer = terminal.buffer.active;
        let tela = '';
        for (let y = 0; y < terminal.rows; y++) {
          const linha = buffer.getLine(buffer.baseY + y);
          const seguinte = buffer.getLine(buffer.baseY + y + 1);
          const segue = y + 1 < terminal.rows && seguinte && seguinte.isWrapped;
          tela += (linha ? linha.translateToString(!segue) : '') + (segue ? '' : '\n');
        }
        return tela.includes(texto);
      },
      [aceitos, texto],
      { timeout: limite, polling: 'raf' },
    );
  } catch (erro) {
    throw new Error(
      `no ${aceitos.join('/')} with "${texto}" on the screen: state ` +
        `${await pagina.evaluate(() => window.filas && window.filas.estado)}, screen:\n` +
        (await tela(pagina)),
    );
  }
  const estado = await pagina.evaluate(() => window.filas.estado);
  if (!aceitos.includes(estado)) {
    throw new Error(`the page reached "${estado}" before ${aceitos.join('/')} with "${texto}"; ` +
      `status ${await pagina.evaluate(() => window.filas.status)}, screen:\n${await tela(pagina)}`);
  }
  return estado;
}

export async function tela(pagina) {
  return pagina.evaluate(() => (window.filas && window.filas.tela ? window.filas.tela() : ''));
}

// Downloads a report through a button of the page (the selector or
// locator of it; the start's report by default): the name the browser
// saved it under and its bytes, also kept at destino.
export async function baixa(pagina, destino, botao = '#baixa') {
  const clica = () => (typeof botao === 'string' ? pagina.click(botao) : botao.click());
  if (!pagina.baixando) {
    const { nome } = await baixaNoChromium(pagina, clica, destino);
    return { nome, bytes: fs.readFileSync(destino) };
  }
  const { nome, bytes } = await pagina.baixando(clica);
  fs.writeFileSync(destino, bytes);
  return { nome, bytes };
}

// Each program's report.
export const RELATORIOS = {
  finqueue: 'fila1.out',
  tracequeue: 'fila_saida.out',
  multiqueue: 'fila.out',
  lossqueue: 'fila2.out',
};

// The report that this machine's program (of the native build in nativo)
// writes for the piped input, run in a new folder pasta.
export function relatorioNativo(nativo, programa, entrada, pasta) {
  fs.mkdirSync(pasta);
  try {
    execFileSync(path.resolve(nativo, programa, programa), [], {
      cwd: pasta,
      input: entrada,
      stdio: ['pipe', 'ignore', 'ignore'],
    });
  } catch (erro) {
    if (erro.status === null) {
      throw erro;
    }
  }
  return fs.readFileSync(path.join(pasta, RELATORIOS[programa]));
}

// axe-core (web/package-lock.json), as a script to add to a page.
const requer = createRequire(new URL('../../web/package.json', import.meta.url));
export const AXE = fs.readFileSync(requer.resolve('axe-core/axe.min.js'), 'utf8');

// axe-core put into the page as the driver runs a function there: the
// pages' Content-Security-Policy refuses a script tag of inline text, and
// so would a page's own eval, but not what the driver itself runs.
export async function injetaAxe(pagina) {
  await pagina.evaluate(new Function(AXE));
}

// The page's violations of WCAG 2.2 A and AA (2.0's and 2.1's with them)
// that axe-core finds, each as its rule, its help and the first three
// elements it names.
export async function violacoes(pagina) {
  await injetaAxe(pagina);
  return pagina.evaluate(async () => {
    const resultado = await window.axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22a', 'wcag22aa'] },
    });
    return resultado.violations.map((v) =>
      `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).slice(0, 3).join('; ')})`);
  });
}
