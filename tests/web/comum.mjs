// What the browser tests and the site's benchmark share: a static server for
// the site on 127.0.0.1, Debian's Chromium driven by playwright-core, and the
// waits for the page's states (a prompt on the screen, a wait for input).
import { createRequire } from 'node:module';
import { once } from 'node:events';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

// playwright-core, from the site's npm packages (web/package-lock.json).
const require = createRequire(new URL('../../web/package.json', import.meta.url));
const { chromium } = require('playwright-core');

export const CHROMIUM = process.env.FILAS_CHROMIUM || '/usr/bin/chromium';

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
  const serv = http.createServer((pedido, resposta) => {
    const url = new URL(pedido.url, 'http://127.0.0.1');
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
  });
  serv.listen(0, '127.0.0.1');
  await once(serv, 'listening');
  const base = `http://127.0.0.1:${serv.address().port}/`;
  return {
    base,
    pedidos,
    fecha: () => new Promise((pronto) => serv.close(pronto)),
  };
}

// Headless Chromium; as root (CI) without its sandbox, which needs a user.
export async function navegador() {
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  return chromium.launch({ executablePath: CHROMIUM, headless: true, args });
}

// A page of the site whose every request is watched: those that would leave
// the site (anything but the site's own address or folder, and the blob:
// addresses of the downloads) are refused and recorded, as are errors
// thrown in the page.
export async function abre(contexto, base) {
  const pagina = await contexto.newPage();
  const fora = [];
  const erros = [];
  const dentro = (url) => url.startsWith(base) || url.startsWith('blob:');
  await pagina.route('**/*', (rota) => {
    const url = rota.request().url();
    if (dentro(url)) {
      return rota.continue();
    }
    fora.push(url);
    return rota.abort();
  });
  pagina.on('request', (pedido) => {
    if (!dentro(pedido.url()) && !fora.includes(pedido.url())) {
      fora.push(pedido.url());
    }
  });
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
// screen, and returns the state. A page that reaches another end first, or
// none before the time, fails with what its screen shows.
export async function espera(pagina, estados, texto = '', limite = 60000) {
  const aceitos = Array.isArray(estados) ? estados : [estados];
  try {
    await pagina.waitForFunction(
      ([aceitos, texto]) =>
        window.filas &&
        (window.filas.estado === 'fim' || aceitos.includes(window.filas.estado)) &&
        window.filas.tela().includes(texto),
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
// locator of it; the start's report by default): its name and its bytes.
export async function baixa(pagina, destino, botao = '#baixa') {
  const clica = typeof botao === 'string' ? pagina.click(botao) : botao.click();
  const [download] = await Promise.all([pagina.waitForEvent('download'), clica]);
  const nome = download.suggestedFilename();
  await download.saveAs(destino);
  return { nome, bytes: fs.readFileSync(destino) };
}
