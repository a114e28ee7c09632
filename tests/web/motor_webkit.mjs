// WebKitGTK: Debian's WebKitWebDriver and the MiniBrowser of libwebkit2gtk,
// driven by selenium-webdriver (web/package-lock.json) over WebDriver, on
// the X display of the test (xvfb-run -a): a browser whose contexts and
// pages have the part of playwright's that the tests use (pagina.mjs).
//
// A driver takes one session, so each context is a driver of its own (a
// free port on 127.0.0.1) with its session, its MiniBrowser, a home folder
// of its own (its storage, its downloads, the style that lets its window be
// as narrow as a phone) and a proxy (intermediario.mjs) through which every
// request of its pages goes: the proxy refuses what would leave the site,
// takes the network away while offline, and gives each HTML page, before
// the page's own scripts, the test's script: the page's init scripts, and a
// watch of its errors and of the downloads it starts. Each page is a window
// of the session; the keys and the mouse are WebDriver's actions. The
// contexts share the browser's session bus (barramento.mjs), as a desktop's
// programs share theirs: its portals and accessibility bus start once.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

import { barramento, encerra } from './barramento.mjs';
import { intermediario } from './intermediario.mjs';
import { nota } from './notas.mjs';
import { PaginaAdaptada } from './pagina.mjs';
import { combinacao, teclasDoTexto, valorWebDriver } from './teclas.mjs';
import { passo, relato } from './vigia.mjs';

const require = createRequire(new URL('../../web/package.json', import.meta.url));
const { Builder } = require('selenium-webdriver');
const { Command } = require('selenium-webdriver/lib/command');

export const WEBKITWEBDRIVER = process.env.FILAS_WEBKITWEBDRIVER || '/usr/bin/WebKitWebDriver';

// The MiniBrowser of this machine's architecture.
export function miniBrowser() {
  if (process.env.FILAS_MINIBROWSER) {
    return process.env.FILAS_MINIBROWSER;
  }
  const pastas = fs.existsSync('/usr/lib') ? fs.readdirSync('/usr/lib').map((p) => path.join('/usr/lib', p)) : [];
  return [...pastas, '/usr/libexec', '/usr/lib']
    .map((p) => path.join(p, 'webkit2gtk-4.1', 'MiniBrowser'))
    .find((p) => fs.existsSync(p)) || null;
}

// What WebKitGTK's driver cannot do of what the tests check, and why.
const FALTA = {
  arvoreAcessivel: 'WebDriver gives no accessibility tree; axe-core says instead whether the text is ' +
    'exposed to a screen reader',
  dialogos: 'WebDriver accepts a beforeunload dialog itself and says nothing of it; the page\'s ' +
    'beforeunload handler is asked instead',
  roteiroNoDisco: 'a page opened from disk gets the test\'s scripts only after its own (WebKitGTK\'s driver ' +
    'runs none before a page\'s, and no proxy sees file://)',
};

// The MiniBrowser's own window (its toolbar) shrinks to any width: a
// phone's 320 CSS px are not narrower than the window can be.
const ESTILO_GTK = 'toolbar, toolbar *, entry, button, box, headerbar, headerbar * ' +
  '{ min-width: 0; min-height: 0; padding: 0; margin: 0; border-width: 0; font-size: 1px; }\n';

// The test's script at the top of every page: the page's errors (thrown,
// rejected, console.error) kept for the next evaluation to take, and each
// download that the page starts by clicking an anchor to a blob (its name
// and size), which tells when the browser's file is whole.
const GANCHOS = `(() => {
  if (window.__filasErros) {
    return;
  }
  const erros = (window.__filasErros = []);
  addEventListener('error', (e) => erros.push(['pageerror', String(e.error || e.message)]));
  addEventListener('unhandledrejection', (e) => erros.push(['pageerror', String(e.reason)]));
  const escreve = console.error;
  console.error = function (...partes) {
    erros.push(['console', partes.map(String).join(' ')]);
    return escreve.apply(this, partes);
  };
  const tamanhos = new Map();
  const cria = URL.createObjectURL;
  URL.createObjectURL = function (objeto) {
    const url = cria.call(URL, objeto);
    if (objeto instanceof Blob) {
      tamanhos.set(url, objeto.size);
    }
    return url;
  };
  // Each key's fate once the page has seen it: cancelled or not, the focus
  // moved or not (for the keys whose browser's part is done here).
  window.__filasTeclas = [];
  addEventListener('keydown', (e) => {
    const foco = document.activeElement;
    setTimeout(() => window.__filasTeclas.push({
      code: e.code, cancelada: e.defaultPrevented, moveu: document.activeElement !== foco }));
  }, true);
  window.__filasBaixados = [];
  const clica = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    if (this.hasAttribute('download') && tamanhos.has(this.href)) {
      window.__filasBaixados.push({ nome: this.download, tamanho: tamanhos.get(this.href) });
    }
    return clica.call(this);
  };
})();
`;

function portaLivre() {
  return new Promise((pronto, falha) => {
    const s = net.createServer();
    s.on('error', falha);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => pronto(port));
    });
  });
}

// Whether the driver answers on its port; no answer in two seconds is none.
function status(porta) {
  return new Promise((pronto) => {
    const pedido = http.get({ host: '127.0.0.1', port: porta, path: '/status', timeout: 2000 }, (r) => {
      r.resume();
      pronto(r.statusCode === 200);
    });
    pedido.on('timeout', () => pedido.destroy());
    pedido.on('error', () => pronto(false));
  });
}

// Whether a process group has no process left but the dead that their
// parents have not yet collected.
function grupoVazio(grupo) {
  for (const pid of fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    let estado;
    try {
      estado = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    } catch {
      continue;
    }
    // pid (name) state ppid pgrp ...
    const [situacao, , pgrp] = estado.slice(estado.lastIndexOf(')') + 2).split(' ');
    if (Number(pgrp) === grupo && situacao !== 'Z' && situacao !== 'X') {
      return false;
    }
  }
  return true;
}

// The drivers' process groups (each driver leads its own, where its
// MiniBrowser and the browser's processes run), ended with this process.
const grupos = new Set();
// The drivers running, and what each (and its browser) last wrote, for a
// test that runs out of time.
const drivers = new Set();
relato(() => [...drivers].map((d) => `WebKitWebDriver ${d.processo.pid} (porta ${d.porta}), o fim do ` +
  `seu stderr:\n${d.erro().slice(-2000).trimEnd()}`).join('\n'));
function encerraGrupos() {
  for (const grupo of grupos) {
    try {
      process.kill(-grupo, 'SIGKILL');
    } catch {
      // already ended
    }
  }
}
process.on('exit', encerraGrupos);
for (const sinal of ['SIGINT', 'SIGTERM']) {
  process.on(sinal, () => {
    encerraGrupos();
    process.exit(128 + (sinal === 'SIGINT' ? 2 : 15));
  });
}

// Ends a driver's group, its session over: the driver, its MiniBrowser and
// the browser's processes, which have nothing left to keep; once none is
// left, as they would write their caches to the end.
async function encerraDriver(driver) {
  drivers.delete(driver);
  const grupo = driver.processo.pid;
  try {
    process.kill(-grupo, 'SIGKILL');
  } catch {
    // already ended
  }
  while (!grupoVazio(grupo)) {
    await new Promise((pronto) => setTimeout(pronto, 10));
  }
  grupos.delete(grupo);
}

// A driver on a free port, in a process group of its own, once it answers;
// another port if it ends first (the port taken in between).
async function iniciaDriver(env) {
  let erro = '';
  for (let tentativa = 0; tentativa < 5; tentativa++) {
    const porta = await portaLivre();
    const processo = spawn(WEBKITWEBDRIVER, [`--port=${porta}`, '--host=127.0.0.1'],
      { env, stdio: ['ignore', 'ignore', 'pipe'], detached: true });
    grupos.add(processo.pid);
    processo.stderr.on('data', (d) => {
      erro += d;
    });
    let saiu = false;
    processo.on('exit', () => {
      saiu = true;
    });
    processo.on('error', () => {
      saiu = true;
    });
    while (!saiu && !(await status(porta))) {
      await new Promise((pronto) => setTimeout(pronto, 20));
    }
    if (!saiu) {
      const driver = { porta, processo, erro: () => erro };
      drivers.add(driver);
      return driver;
    }
    await encerraDriver({ processo });
  }
  throw new Error(`o WebKitWebDriver nao respondeu: ${erro}`);
}

// The driver's session, once its MiniBrowser answers. The driver picks a
// free port for the browser's inspector server (WEBKIT_INSPECTOR_SERVER),
// then waits, with no end, for the browser to listen there; where another
// process took the port in between (on a busy machine, as the local port of
// one of its connections), the browser says so on its stderr and never
// will: then the session fails, for another driver to start.
function sessaoNova(driver, binario, args) {
  const sessao = new Builder()
    .usingServer(`http://127.0.0.1:${driver.porta}`)
    .withCapabilities({ browserName: 'MiniBrowser', 'webkitgtk:browserOptions': { binary: binario, args } })
    .build();
  return new Promise((pronto, falha) => {
    const olha = () => {
      const achado = /Failed to start remote inspector server on [^\n]*/.exec(driver.erro());
      if (achado) {
        const erro = new Error(`o MiniBrowser nao abriu o inspetor: ${achado[0]}`);
        erro.portaTomada = true;
        fim(falha, erro);
      }
    };
    const fim = (como, valor) => {
      driver.processo.stderr.off('data', olha);
      como(valor);
    };
    driver.processo.stderr.on('data', olha);
    sessao.then((s) => fim(pronto, s), (e) => fim(falha, e));
    olha();
  });
}

export async function abreWebKit() {
  const binario = miniBrowser();
  const faltam = [];
  if (!fs.existsSync(WEBKITWEBDRIVER)) {
    faltam.push(`${WEBKITWEBDRIVER} (apt-get install webkit2gtk-driver)`);
  }
  if (!binario) {
    faltam.push('o MiniBrowser do webkit2gtk-4.1 (apt-get install libwebkit2gtk-4.1-0)');
  }
  if (!process.env.DISPLAY) {
    faltam.push('uma tela X (DISPLAY): rode sob xvfb-run -a');
  }
  if (faltam.length) {
    throw new Error(`sem ${faltam.join('; sem ')}`);
  }
  // The browser's session bus, as a desktop's, which its contexts share
  // (each context's MiniBrowser talks to the same portals and accessibility
  // bus, started once), and which ends with it.
  const sessao = barramento(fs.mkdtempSync(path.join(os.tmpdir(), 'filas-webkit-sessao-')));
  const contextos = new Set();
  return {
    motor: 'webkit',
    falta: FALTA,
    newContext: async (opcoes) => {
      const contexto = await ContextoWebKit.cria(binario, sessao, opcoes);
      contextos.add(contexto);
      contexto._aoFechar = () => contextos.delete(contexto);
      return contexto;
    },
    close: async () => {
      try {
        for (const contexto of [...contextos]) {
          await contexto.close();
        }
      } finally {
        sessao.fecha();
      }
    },
  };
}

class ContextoWebKit {
  static async cria(binario, sessao, opcoes = {}) {
    const casa = fs.mkdtempSync(path.join(os.tmpdir(), 'filas-webkit-'));
    const config = path.join(casa, '.config');
    fs.mkdirSync(path.join(config, 'gtk-3.0'), { recursive: true });
    fs.writeFileSync(path.join(config, 'gtk-3.0', 'gtk.css'), ESTILO_GTK);
    fs.mkdirSync(path.join(casa, 'baixados'));
    fs.writeFileSync(path.join(config, 'user-dirs.dirs'), 'XDG_DOWNLOAD_DIR="$HOME/baixados"\n');
    const contexto = new ContextoWebKit(casa, opcoes);
    contexto._proxy = await intermediario({
      permite: (url) => contexto._permite(url),
      roteiro: () => contexto._roteiro(),
    });
    // Its processes carry its mark (FILAS_WEB_CONTEXTO, its folder), beside
    // the browser's bus's.
    const env = {
      ...sessao.env,
      FILAS_WEB_CONTEXTO: casa,
      HOME: casa,
      XDG_CONFIG_HOME: config,
      XDG_CACHE_HOME: path.join(casa, '.cache'),
      XDG_DATA_HOME: path.join(casa, '.local', 'share'),
      NO_AT_BRIDGE: '1',
      // The browser's language, as playwright's and puppeteer's have it
      // (from LANG=C WebKitGTK would tell the page a language "C").
      LANG: 'en_US.UTF-8',
    };
    delete env.LC_ALL;
    delete env.LANGUAGE;
    const args = ['--automation', `--proxy=http://127.0.0.1:${contexto._proxy.porta}`];
    const permissoes = opcoes.permissions || [];
    if (permissoes.includes('clipboard-read') || permissoes.includes('clipboard-write')) {
      // The clipboard's permission, as playwright grants it.
      args.push('--javascript-can-access-clipboard=true');
    }
    for (let tentativa = 1; !contexto._sessao; tentativa++) {
      passo('webkit: o WebKitWebDriver inicia');
      contexto._driver = await iniciaDriver(env);
      passo(`webkit: o MiniBrowser inicia (WebKitWebDriver ${contexto._driver.processo.pid}, ` +
        `porta ${contexto._driver.porta})`);
      try {
        contexto._sessao = await sessaoNova(contexto._driver, binario, args);
      } catch (erro) {
        await encerraDriver(contexto._driver);
        if (!erro.portaTomada || tentativa === 5) {
          throw erro;
        }
        passo(`webkit: ${erro.message}; outro WebKitWebDriver`);
      }
    }
    await contexto._sessao.manage().setTimeouts({ script: 600000, pageLoad: 120000 });
    contexto._janela = await contexto._sessao.getWindowHandle();
    if (opcoes.hasTouch) {
      nota('webkit', 'a phone\'s page has no touch: WebKitGTK\'s driver has no touch pointer, so a tap is a ' +
        'mouse click (no touch events) and the page sees no touch screen');
    }
    if (opcoes.isMobile) {
      nota('webkit', 'a phone\'s page is its viewport\'s size: WebDriver has no mobile emulation');
    }
    if ((opcoes.deviceScaleFactor || 1) !== 1) {
      nota('webkit', `a zoom of ${opcoes.deviceScaleFactor * 100} % is its CSS size at a device pixel ratio of 1: ` +
        'WebDriver sets no ratio');
    }
    return contexto;
  }

  constructor(casa, opcoes) {
    this._casa = casa;
    this._opcoes = opcoes;
    this._paginas = new Set();
    this._atual = null;
    this._numeroDeScripts = 0;
  }

  // The window of the page is the session's, and the proxy's page of the
  // moment.
  async _vai(pagina) {
    if (this._janela !== pagina._janela) {
      await this._sessao.switchTo().window(pagina._janela);
      this._janela = pagina._janela;
    }
    this._atual = pagina;
  }

  _permite(url) {
    const pagina = this._atual;
    if (pagina && pagina._dentro && !pagina._dentro(url)) {
      pagina._fora.push(url);
      return false;
    }
    return true;
  }

  _roteiro() {
    const scripts = this._atual ? this._atual._scripts : [];
    return GANCHOS + scripts.map((s) =>
      `try {\n${s};\n} catch (e) {\n  window.__filasErros.push(['pageerror', String(e)]);\n}\n`).join('');
  }

  // Raw WebDriver actions of the session's window.
  acoes(fontes) {
    return this._sessao.execute(new Command('actions').setParameter('actions', fontes));
  }

  async newPage() {
    await this._sessao.switchTo().newWindow('window');
    const pagina = new PaginaWebKit(this, await this._sessao.getWindowHandle());
    this._janela = pagina._janela;
    this._atual = pagina;
    this._paginas.add(pagina);
    await pagina.setViewportSize(this._opcoes.viewport || { width: 1280, height: 720 });
    return pagina;
  }

  pages() {
    return [...this._paginas];
  }

  setOffline(offline) {
    if (offline) {
      nota('webkit', 'offline is the network cut at the proxy: the page\'s navigator.onLine stays true');
    }
    this._proxy.estado.offline = offline;
  }

  async close() {
    try {
      await this._sessao.quit();
    } finally {
      await encerraDriver(this._driver);
      await this._proxy.fecha();
      // Whatever of its processes is left, and its folder.
      const marca = `FILAS_WEB_CONTEXTO=${this._casa}`;
      encerra((p) => p.ambiente.includes(marca), this._casa);
      fs.rmSync(this._casa, { recursive: true, force: true });
      this._aoFechar?.();
    }
  }
}

const BOTOES = { left: 0, middle: 1, right: 2 };

class PaginaWebKit extends PaginaAdaptada {
  constructor(contexto, janela) {
    super('webkit');
    this._ctx = contexto;
    this._janela = janela;
    this._scripts = [];
    this._ouvintes = { pageerror: [], console: [], dialog: [] };
    this._dentro = null;
    this._fora = null;
  }

  get _sessao() {
    return this._ctx._sessao;
  }

  // The errors that the page has kept, to the listeners.
  _erros(lista) {
    for (const [tipo, texto] of lista || []) {
      for (const fn of this._ouvintes[tipo]) {
        fn(tipo === 'pageerror' ? new Error(texto) : { type: () => 'error', text: () => texto });
      }
    }
  }

  // A page that has not the test's script (opened from disk, where no proxy
  // gives it one) gets it now, after its own, and the evaluation again.
  async _ganchos(r) {
    if (!r.semGanchos) {
      return false;
    }
    if (r.protocolo !== 'about:') {
      nota('webkit', FALTA.roteiroNoDisco);
    }
    await this._sessao.executeScript(this._ctx._roteiro());
    return true;
  }

  // A script's answer: where the driver could not read it (a page slow to
  // answer, on a busy machine), the page's copy of it, kept under the
  // script's number, rather than the script run again; a wait is asked
  // again (it changes nothing).
  async _executa(fonte, args, { denovo = false } = {}) {
    const numero = ++this._ctx._numeroDeScripts;
    for (let tentativa = 1; ; tentativa++) {
      try {
        if (tentativa === 1 || denovo) {
          return await this._sessao.executeScript(`const numero = ${numero};
            return Promise.resolve().then(() => (function () { ${fonte} }).apply(null, arguments)).then((r) => {
              window.__filasResposta = { numero, r };
              return r;
            });`, ...args);
        }
        return await this._sessao.executeScript(`const numero = ${numero};
          const fim = Date.now() + 30000;
          return new Promise((pronto, falha) => {
            const olha = () => {
              const resposta = window.__filasResposta;
              if (resposta && resposta.numero === numero) {
                pronto(resposta.r);
              } else if (Date.now() > fim) {
                falha(new Error('a resposta do script ' + numero + ' nao veio'));
              } else {
                setTimeout(olha, 20);
              }
            };
            olha();
          });`);
      } catch (erro) {
        if (tentativa === 5 || !/Could not parse script result/.test(erro.message)) {
          throw erro;
        }
      }
    }
  }

  async _avalia(fonte, arg) {
    await this._ctx._vai(this);
    let r;
    do {
      r = await this._executa(`const arg = arguments[0];
        if (!window.__filasErros) {
          return { semGanchos: true, protocolo: location.protocol };
        }
        const erros = () => window.__filasErros.splice(0);
        return Promise.resolve().then(() => (${fonte})(arg)).then(
          (v) => ({ ok: true, indefinido: v === undefined, v: v === undefined ? null : v, erros: erros() }),
          (e) => ({ ok: false, erro: String((e && e.message) || e), erros: erros() }));`, [arg]);
    } while (await this._ganchos(r));
    this._erros(r.erros);
    if (!r.ok) {
      throw new Error(r.erro);
    }
    return r.indefinido ? undefined : r.v;
  }

  // Polled in the page at every frame (with a timer beside it, for a window
  // the browser does not draw), or every so many milliseconds.
  async _espera(fonte, arg, { limite, intervalo }) {
    await this._ctx._vai(this);
    let r;
    do {
      r = await this._executa(`const [arg, limite, intervalo] = arguments;
      if (!window.__filasErros) {
        return { semGanchos: true, protocolo: location.protocol };
      }
      const fn = (${fonte});
      const fim = Date.now() + limite;
      return new Promise((pronto) => {
        const depois = (passo) => {
          if (intervalo !== 'raf') {
            setTimeout(passo, intervalo);
            return;
          }
          let feito = false;
          const uma = () => {
            if (!feito) {
              feito = true;
              passo();
            }
          };
          requestAnimationFrame(uma);
          setTimeout(uma, 100);
        };
        const passo = () => Promise.resolve().then(() => fn(arg)).then((v) => {
          if (v) {
            pronto({ ok: true });
          } else if (Date.now() > fim) {
            pronto({ ok: false, erro: 'Timeout ' + limite + 'ms exceeded' });
          } else {
            depois(passo);
          }
        }, (e) => pronto({ ok: false, erro: String((e && e.message) || e) }));
        passo();
      });`, [arg, limite, intervalo], { denovo: true });
    } while (await this._ganchos(r));
    if (!r.ok) {
      throw new Error(r.erro);
    }
  }

  // A navigation that a click started: the address polled from here, since a
  // script in the page ends with the page.
  async waitForURL(endereco, opcoes = {}) {
    await this._ctx._vai(this);
    const fim = Date.now() + (opcoes.timeout ?? 30000);
    for (;;) {
      const pronta = await this._sessao.executeScript(
        'return location.href === arguments[0] && document.readyState === "complete"', endereco).catch(() => false);
      if (pronta) {
        return;
      }
      if (Date.now() > fim) {
        throw new Error(`waitForURL ${endereco}: Timeout exceeded`);
      }
      await new Promise((pronto) => setTimeout(pronto, 20));
    }
  }

  async _clica(x, y, { button = 'left', clickCount = 1 } = {}) {
    await this._ctx._vai(this);
    if (button === 'right') {
      nota('webkit', 'after a right click WebKitGTK\'s driver types no character outside ASCII in that ' +
        'browser (each is a key of no name, Unidentified)');
    }
    const botao = BOTOES[button];
    const acoes = [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' }];
    for (let i = 0; i < clickCount; i++) {
      acoes.push({ type: 'pointerDown', button: botao }, { type: 'pointerUp', button: botao });
    }
    await this._ctx.acoes([{ type: 'pointer', id: 'rato', parameters: { pointerType: 'mouse' }, actions: acoes }]);
  }

  _toca(x, y) {
    if (!this._ctx._opcoes.hasTouch) {
      throw new Error('um toque numa pagina sem toque (hasTouch)');
    }
    return this._clica(x, y);
  }

  async _digita(texto) {
    await this._ctx._vai(this);
    const acoes = teclasDoTexto(texto).flatMap((v) => [{ type: 'keyDown', value: v }, { type: 'keyUp', value: v }]);
    await this._ctx.acoes([{ type: 'key', id: 'teclado', actions: acoes }]);
  }

  async _pressiona(nome) {
    await this._ctx._vai(this);
    if (nome === 'Shift+Tab') {
      return this._shiftTab();
    }
    const { modificadores, tecla } = combinacao(nome);
    const mods = modificadores.map((m) => valorWebDriver(m));
    const v = valorWebDriver(tecla, modificadores);
    const acoes = [
      ...mods.map((m) => ({ type: 'keyDown', value: m })),
      { type: 'keyDown', value: v }, { type: 'keyUp', value: v },
      ...[...mods].reverse().map((m) => ({ type: 'keyUp', value: m })),
    ];
    await this._avalia('() => { window.__filasTeclas.splice(0); }');
    await this._ctx.acoes([{ type: 'key', id: 'teclado', actions: acoes }]);
    if (nome === 'Shift+Insert') {
      await this._colaDoNavegador();
    }
  }

  // The fate of the last key, once the page has seen it.
  async _destino(code) {
    await this._espera('(code) => window.__filasTeclas.some((t) => t.code === code)', code,
      { limite: 30000, intervalo: 'raf' });
    return this._avalia('(code) => window.__filasTeclas.splice(0).filter((t) => t.code === code).pop()', code);
  }

  // Shift+Tab, which WebKitGTK's driver sends as a key of no name
  // (Unidentified) that moves no focus: its events dispatched at the focus
  // with their names, and, unless the page cancels the key, the focus moved
  // back as the browser moves it, to the previous element of the tab order.
  async _shiftTab() {
    nota('webkit', 'Shift+Tab is its key events dispatched in the page and the focus moved back by the test, ' +
      'as the browser moves it where the page leaves the key: WebKitGTK\'s driver sends it as a key of no name ' +
      '(Unidentified), which moves no focus');
    await this._avalia(`() => {
      const alvo = document.activeElement || document.body;
      const evento = (tipo, key, code, keyCode, shiftKey) => alvo.dispatchEvent(new KeyboardEvent(tipo, {
        key, code, keyCode, which: keyCode, shiftKey, bubbles: true, cancelable: true, composed: true }));
      evento('keydown', 'Shift', 'ShiftLeft', 16, true);
      const deixada = evento('keydown', 'Tab', 'Tab', 9, true);
      evento('keyup', 'Tab', 'Tab', 9, true);
      evento('keyup', 'Shift', 'ShiftLeft', 16, false);
      if (!deixada || document.activeElement !== alvo) {
        return;
      }
      const visivel = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
      const focaveis = [...document.querySelectorAll(
        'a[href], button, input, select, textarea, summary, iframe, [tabindex], [contenteditable]')]
        .filter((e) => e.tabIndex >= 0 && !e.disabled && !e.closest('[inert]') && visivel(e));
      const ordem = [...focaveis.filter((e) => e.tabIndex > 0).sort((a, b) => a.tabIndex - b.tabIndex),
        ...focaveis.filter((e) => e.tabIndex === 0)];
      let i = ordem.indexOf(alvo);
      if (i < 0) {
        i = ordem.filter((e) => alvo.compareDocumentPosition(e) & Node.DOCUMENT_POSITION_PRECEDING).length;
      }
      if (i > 0) {
        ordem[i - 1].focus();
      } else {
        alvo.blur();
      }
    }`);
  }

  // Shift+Insert, whose paste WebKitGTK does not do for its driver's keys:
  // unless the page cancels the key, the browser's paste at the focus.
  async _colaDoNavegador() {
    nota('webkit', 'Shift+Insert\'s paste is the page\'s execCommand("paste") after the key, where the page ' +
      'leaves it: WebKitGTK does not paste for its driver\'s Shift+Insert');
    const { cancelada } = await this._destino('Insert');
    if (!cancelada && !(await this._avalia('() => document.execCommand("paste")'))) {
      throw new Error('o navegador recusou a cola (sem a permissao da area de transferencia)');
    }
  }

  async _insere(texto) {
    nota('webkit', 'insertText is the page\'s execCommand("insertText"): WebDriver has no insertion of a ' +
      'text; one input event, no key');
    await super._insere(texto);
  }

  async goto(url) {
    await this._ctx._vai(this);
    await this._sessao.get(url);
    return null;
  }

  async reload() {
    await this._ctx._vai(this);
    await this._sessao.navigate().refresh();
    return null;
  }

  async close() {
    await this._ctx._vai(this);
    await this._sessao.close();
    this._ctx._paginas.delete(this);
    const [janela] = await this._sessao.getAllWindowHandles();
    await this._sessao.switchTo().window(janela);
    this._ctx._janela = janela;
    this._ctx._atual = null;
  }

  async screenshot(opcoes = {}) {
    await this._ctx._vai(this);
    if (opcoes.fullPage) {
      nota('webkit', 'a screenshot is of the viewport: WebDriver has no screenshot of the whole page');
    }
    const imagem = Buffer.from(await this._sessao.takeScreenshot(), 'base64');
    if (opcoes.path) {
      fs.writeFileSync(opcoes.path, imagem);
    }
    return imagem;
  }

  async addInitScript(fn, arg) {
    this._scripts.push(typeof fn === 'function' ? `(${fn})(${arg === undefined ? '' : JSON.stringify(arg)})` : String(fn));
  }

  on(evento, fn) {
    if (!this._ouvintes[evento]) {
      throw new Error(`evento sem suporte no WebKit: ${evento}`);
    }
    if (evento === 'console') {
      nota('webkit', 'the page\'s errors are its own (thrown, rejected, console.error), as the test\'s script ' +
        'sees them: WebDriver tells none, nor the browser\'s messages');
    }
    this._ouvintes[evento].push(fn);
    return this;
  }

  // The window's sizes once the page sees them as wanted (fn of [inner
  // width, inner height, outer width, outer height]), or as they are after
  // five seconds: the window takes a new size in its own time.
  _tamanhos(fonte) {
    return this._executa(`const quer = (${fonte});
      const fim = Date.now() + 5000;
      return new Promise((pronto) => {
        const passo = () => {
          const t = [innerWidth, innerHeight, outerWidth, outerHeight];
          if (quer(t) || Date.now() > fim) {
            pronto(t);
            return;
          }
          let feito = false;
          const uma = () => {
            if (!feito) {
              feito = true;
              passo();
            }
          };
          requestAnimationFrame(uma);
          setTimeout(uma, 50);
        };
        passo();
      });`, [], { denovo: true });
  }

  // The window's size for the viewport asked: the window's own frame (its
  // toolbar, taller once a download has shown there), measured as the page
  // sees the window's size, and added.
  async setViewportSize({ width, height }) {
    await this._ctx._vai(this);
    const janela = this._sessao.manage().window();
    for (let tentativa = 0; tentativa < 3; tentativa++) {
      const r = await janela.getRect();
      const [iw, ih] = await this._tamanhos(`([, , ow, oh]) => ow === ${r.width} && oh === ${r.height}`);
      await janela.setRect({ x: 0, y: 0, width: width + r.width - iw, height: height + r.height - ih });
      const [w, h] = await this._tamanhos(`([w, h]) => w === ${width} && h === ${height}`);
      if (w === width && h === height) {
        return;
      }
    }
    throw new Error(`a janela do WebKit nao chegou a ${width} x ${height}`);
  }

  bringToFront() {
    return this._ctx._vai(this);
  }

  context() {
    return this._ctx;
  }

  // The browser's own download, into the context's folder: the page says
  // (the test's script) the name and size of the blob it hands over, and
  // the file is read once it has them all, then taken away, so that the
  // next download of the same name keeps it.
  async baixando(clica) {
    const pasta = path.join(this._ctx._casa, 'baixados');
    await this._avalia('() => { window.__filasBaixados.splice(0); }');
    await clica();
    await this._espera('() => window.__filasBaixados.length > 0', undefined, { limite: 30000, intervalo: 'raf' });
    const { tamanho } = (await this._avalia('() => window.__filasBaixados.splice(0)'))[0];
    const inteiro = () => fs.readdirSync(pasta).find((n) => fs.statSync(path.join(pasta, n)).size === tamanho);
    const nome = await new Promise((pronto, falha) => {
      const vigia = fs.watch(pasta, () => {
        const achado = inteiro();
        if (achado) {
          fim(achado);
        }
      });
      const relogio = setTimeout(() => fim(null), 30000);
      const fim = (achado) => {
        vigia.close();
        clearTimeout(relogio);
        if (achado) {
          pronto(achado);
        } else {
          falha(new Error(`nenhum arquivo de ${tamanho} bytes em ${pasta}: ${fs.readdirSync(pasta)}`));
        }
      };
      const ja = inteiro();
      if (ja) {
        fim(ja);
      }
    });
    const arquivo = path.join(pasta, nome);
    const bytes = fs.readFileSync(arquivo);
    fs.rmSync(arquivo);
    return { nome, bytes };
  }

  // Through the context's proxy: the requests of this page's moments.
  vigiaPedidos(dentro, fora) {
    nota('webkit', 'the requests watched are those through the proxy: http by address, https by host only');
    this._dentro = dentro;
    this._fora = fora;
  }
}
