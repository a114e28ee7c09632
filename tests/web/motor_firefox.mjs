// Debian's Firefox ESR, headless, driven by puppeteer-core over WebDriver
// BiDi (web/package-lock.json): a browser whose contexts and pages have the
// part of playwright's that the tests use (pagina.mjs). Each context is a
// user context of its own (its own storage), whose downloads go to a folder
// of its own, read when the browser says a download has ended; its pages'
// requests pass through BiDi's interception; offline is BiDi's network
// conditions; the keys and the mouse are BiDi's input actions, a touch a
// touch pointer's.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';

import { barramento } from './barramento.mjs';
import { nota } from './notas.mjs';
import { PaginaAdaptada } from './pagina.mjs';
import { combinacao } from './teclas.mjs';

const require = createRequire(new URL('../../web/package.json', import.meta.url));
const puppeteer = require('puppeteer-core');

export const FIREFOX = process.env.FILAS_FIREFOX || '/usr/bin/firefox-esr';

// What Firefox's driver cannot do of what the tests check, and why.
const FALTA = {
  arvoreAcessivel: 'puppeteer gives no accessibility tree over WebDriver BiDi; ' +
    'axe-core says instead whether the text is exposed to a screen reader',
};

// On a session bus of its own, which ends with it.
export async function abreFirefox() {
  if (!fs.existsSync(FIREFOX)) {
    throw new Error(`sem o Firefox em ${FIREFOX}: apt-get install firefox-esr`);
  }
  const sessao = barramento(fs.mkdtempSync(path.join(os.tmpdir(), 'filas-firefox-sessao-')));
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: FIREFOX,
    headless: true,
    protocol: 'webDriverBiDi',
    env: sessao.env,
  });
  const downloads = new Downloads(browser.connection);
  const contextos = new Set();
  return {
    motor: 'firefox',
    falta: FALTA,
    newContext: async (opcoes) => {
      const contexto = await ContextoFirefox.cria(browser, downloads, opcoes);
      contextos.add(contexto);
      contexto._aoFechar = () => contextos.delete(contexto);
      return contexto;
    },
    // The contexts' folders go with the browser.
    close: async () => {
      try {
        await browser.close();
      } finally {
        sessao.fecha();
      }
      for (const contexto of contextos) {
        contexto._apaga();
      }
    },
  };
}

// The browser's downloads, as BiDi tells them: the name the page suggests
// at the start, the file at the end, by the folder it goes into.
class Downloads {
  constructor(conexao) {
    this._nomes = new Map();
    this._esperas = new Map();
    conexao.on('browsingContext.downloadWillBegin', (e) => this._nomes.set(e.url, e.suggestedFilename));
    conexao.on('browsingContext.downloadEnd', (e) => {
      const pasta = e.filepath ? path.dirname(e.filepath) : null;
      for (const [chave, espera] of this._esperas) {
        if (e.status !== 'complete' || chave === pasta) {
          this._esperas.delete(chave);
          espera({ ...e, nome: this._nomes.get(e.url) });
          return;
        }
      }
    });
  }

  // The next download into the folder.
  proximo(pasta, limite = 30000) {
    return new Promise((pronto, falha) => {
      const relogio = setTimeout(() => {
        this._esperas.delete(pasta);
        falha(new Error(`nenhum download terminou em ${limite} ms`));
      }, limite);
      this._esperas.set(pasta, (e) => {
        clearTimeout(relogio);
        if (e.status !== 'complete') {
          falha(new Error(`download ${e.status}: ${e.url}`));
        } else {
          pronto(e);
        }
      });
    });
  }
}

class ContextoFirefox {
  static async cria(browser, downloads, opcoes = {}) {
    const pasta = fs.mkdtempSync(path.join(os.tmpdir(), 'filas-firefox-'));
    const contexto = await browser.createBrowserContext({
      downloadBehavior: { policy: 'allow', downloadPath: pasta },
    });
    if (opcoes.isMobile || opcoes.hasTouch) {
      nota('firefox', 'a phone\'s page is its viewport\'s size, its taps a touch pointer\'s: WebDriver BiDi ' +
        'has no mobile emulation (no phone\'s user agent or meta viewport), and Firefox takes no touch ' +
        'override (the page sees no touch screen)');
    }
    return new ContextoFirefox(contexto, downloads, pasta, opcoes);
  }

  constructor(contexto, downloads, pasta, opcoes) {
    this._contexto = contexto;
    this._downloads = downloads;
    this._pasta = pasta;
    this._opcoes = opcoes;
    this._paginas = new Set();
    this._offline = false;
  }

  // The viewport of a page, playwright's 1280 x 720 unless asked.
  _viewport(tamanho = this._opcoes.viewport || { width: 1280, height: 720 }) {
    return {
      width: tamanho.width,
      height: tamanho.height,
      deviceScaleFactor: this._opcoes.deviceScaleFactor || 1,
      hasTouch: Boolean(this._opcoes.hasTouch),
      isMobile: Boolean(this._opcoes.isMobile),
    };
  }

  async newPage() {
    const p = await this._contexto.newPage();
    await p.setViewport(this._viewport());
    if (this._offline) {
      await p.setOfflineMode(true);
    }
    const pagina = new PaginaFirefox(this, p);
    this._paginas.add(pagina);
    return pagina;
  }

  pages() {
    return [...this._paginas];
  }

  async setOffline(offline) {
    this._offline = offline;
    await Promise.all(this.pages().map((pagina) => pagina._p.setOfflineMode(offline)));
  }

  async close() {
    await this._contexto.close();
    this._apaga();
  }

  _apaga() {
    fs.rmSync(this._pasta, { recursive: true, force: true });
    this._aoFechar?.();
  }
}

const BOTOES = { left: 'left', right: 'right', middle: 'middle' };

class PaginaFirefox extends PaginaAdaptada {
  constructor(contexto, p) {
    super('firefox');
    this._ctx = contexto;
    this._p = p;
  }

  _avalia(fonte, arg) {
    return this._p.evaluate(`(${fonte})(${arg === undefined ? '' : JSON.stringify(arg)})`);
  }

  async _espera(fonte, arg, { limite, intervalo }) {
    await this._p.waitForFunction(`(${fonte})(${arg === undefined ? '' : JSON.stringify(arg)})`,
      { timeout: limite, polling: intervalo });
  }

  _clica(x, y, { button = 'left', clickCount = 1 } = {}) {
    return this._p.mouse.click(x, y, { button: BOTOES[button], count: clickCount });
  }

  _toca(x, y) {
    if (!this._ctx._opcoes.hasTouch) {
      throw new Error('um toque numa pagina sem toque (hasTouch)');
    }
    return this._p.touchscreen.tap(x, y);
  }

  _digita(texto) {
    return this._p.keyboard.type(texto);
  }

  async _pressiona(nome) {
    const { modificadores, tecla } = combinacao(nome);
    for (const m of modificadores) {
      await this._p.keyboard.down(m);
    }
    await this._p.keyboard.press(tecla);
    for (const m of [...modificadores].reverse()) {
      await this._p.keyboard.up(m);
    }
  }

  async _insere(texto) {
    nota('firefox', 'insertText is the page\'s execCommand("insertText"), as puppeteer inserts a text over ' +
      'WebDriver BiDi: one input event, no key');
    await super._insere(texto);
  }

  async goto(url) {
    await this._p.goto(url);
    return null;
  }

  async reload() {
    await this._p.reload();
    return null;
  }

  async close() {
    this._ctx._paginas.delete(this);
    await this._p.close();
  }

  screenshot(opcoes) {
    return this._p.screenshot(opcoes);
  }

  addInitScript(fn, arg) {
    return typeof fn === 'function' ? this._p.evaluateOnNewDocument(fn, arg) : this._p.evaluateOnNewDocument(fn);
  }

  on(evento, fn) {
    this._p.on(evento, fn);
    return this;
  }

  setViewportSize(tamanho) {
    return this._p.setViewport(this._ctx._viewport(tamanho));
  }

  bringToFront() {
    return this._p.bringToFront();
  }

  context() {
    return this._ctx;
  }

  // The file that the browser saved, read and taken away (so that the next
  // download of the same name keeps it), under the name the page gave it.
  async baixando(clica) {
    const fim = this._ctx._downloads.proximo(this._ctx._pasta);
    await clica();
    const { filepath, nome } = await fim;
    const bytes = fs.readFileSync(filepath);
    fs.rmSync(filepath);
    return { nome: nome ?? path.basename(filepath), bytes };
  }

  async vigiaPedidos(dentro, fora) {
    nota('firefox', 'the requests watched are the pages\' own, through BiDi\'s interception: a service ' +
      'worker\'s are not seen');
    await this._p.setRequestInterception(true);
    this._p.on('request', (pedido) => {
      const url = pedido.url();
      if (url.startsWith('data:') || dentro(url)) {
        return pedido.continue();
      }
      fora.push(url);
      return pedido.abort();
    });
  }
}
