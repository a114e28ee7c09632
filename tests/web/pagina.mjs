// A page of the tests in the engines that playwright does not drive here
// (Firefox, WebKitGTK): the part of playwright's Page that the tests use,
// built on the little that each engine's own page gives (a function run in
// the page, a wait for one, the mouse, the keys, a touch). Here: selectors
// and locators (a CSS selector, the nth match, a role with a name) and the
// actions on what they find (a click at the middle of an element, its
// text, its value); the insertion of a text; a script's text run; the page's title
// and address.
//
// An engine's page extends PaginaAdaptada with:
//   _avalia(fonte, arg)            the function of that source run in the page with arg
//   _espera(fonte, arg, opcoes)    until it returns a truth ({ limite, intervalo })
//   _clica(x, y, { button, clickCount })
//   _toca(x, y)                    a touch
//   _digita(texto), _pressiona(tecla)
// and goto, reload, close, screenshot, addInitScript, on, setViewportSize,
// bringToFront, context, and baixando(clica) (the download that clica
// starts: { nome, bytes }) and vigiaPedidos(dentro, fora) (the requests
// whose address dentro refuses are refused and recorded in fora).

// The elements a locator's steps find, in the page: a CSS selector (below
// what the steps before found), the nth of them, or the visible elements of
// a role whose accessible name holds the name (case aside), as playwright
// matches a name.
const RESOLVE = `(passos) => {
  const PAPEIS = {
    button: 'button, [role="button"], input[type="button"], input[type="submit"], input[type="reset"]',
    link: 'a[href], [role="link"]',
    textbox: 'textarea, input:not([type]), input[type="text"], input[type="search"], [role="textbox"]',
  };
  const unicos = (lista) => [...new Set(lista)];
  const visivel = (e) => e.getClientRects().length > 0 && !e.closest('[aria-hidden="true"]');
  const nome = (e) => {
    const rotulo = e.getAttribute('aria-label');
    const por = e.getAttribute('aria-labelledby');
    const texto = rotulo || (por && por.split(/\\s+/).map((id) => {
      const alvo = document.getElementById(id);
      return alvo ? alvo.textContent : '';
    }).join(' ')) || e.textContent || e.value || '';
    return texto.replace(/\\s+/g, ' ').trim();
  };
  let nos = [document];
  for (const p of passos) {
    if (p.css !== undefined) {
      nos = unicos(nos.flatMap((n) => [...n.querySelectorAll(p.css)]));
    } else if (p.nth !== undefined) {
      nos = p.nth < 0 ? nos.slice(p.nth).slice(0, 1) : nos.slice(p.nth, p.nth + 1);
    } else {
      const seletor = PAPEIS[p.papel];
      if (!seletor) {
        throw new Error('papel desconhecido: ' + p.papel);
      }
      nos = unicos(nos.flatMap((n) => [...n.querySelectorAll(seletor)])).filter((e) => visivel(e) &&
        (p.nome === undefined || nome(e).toLowerCase().includes(String(p.nome).toLowerCase())));
    }
  }
  return nos;
}`;

class Localizador {
  constructor(pagina, passos) {
    this._pagina = pagina;
    this._passos = passos;
  }

  locator(seletor) {
    return new Localizador(this._pagina, [...this._passos, { css: seletor }]);
  }

  getByRole(papel, { name } = {}) {
    return new Localizador(this._pagina, [...this._passos, { papel, nome: name }]);
  }

  nth(i) {
    return new Localizador(this._pagina, [...this._passos, { nth: i }]);
  }

  first() {
    return this.nth(0);
  }

  last() {
    return this.nth(-1);
  }

  async count() {
    return this._pagina._avalia(`(passos) => (${RESOLVE})(passos).length`, this._passos);
  }

  // The one element the steps find, waited for (visible, for an action of
  // the mouse), then fn of it (its source) run in the page.
  async _comElemento(fonte, visivel, arg) {
    const descricao = JSON.stringify(this._passos);
    try {
      await this._pagina._espera(`([passos, visivel]) => {
        const nos = (${RESOLVE})(passos);
        return nos.length > 0 && (!visivel || nos[0].getClientRects().length > 0);
      }`, [this._passos, visivel], { limite: 30000, intervalo: 'raf' });
    } catch (erro) {
      throw new Error(`nenhum elemento de ${descricao}: ${erro.message}`);
    }
    const resultado = await this._pagina._avalia(`([passos, arg]) => {
      const nos = (${RESOLVE})(passos);
      if (nos.length !== 1) {
        return { varios: nos.length };
      }
      return { valor: (${fonte})(nos[0], arg) };
    }`, [this._passos, arg]);
    if (resultado.varios !== undefined) {
      throw new Error(`strict mode violation: ${descricao} finds ${resultado.varios} elements`);
    }
    return resultado.valor;
  }

  // The middle of the element, scrolled into the view where it is not in it.
  _ponto() {
    return this._comElemento(`(e) => {
      let r = e.getBoundingClientRect();
      if (r.top < 0 || r.left < 0 || r.bottom > innerHeight || r.right > innerWidth) {
        e.scrollIntoView({ block: 'center', inline: 'center' });
        r = e.getBoundingClientRect();
      }
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    }`, true);
  }

  async click(opcoes = {}) {
    const { x, y } = await this._ponto();
    await this._pagina.mouse.click(x, y, opcoes);
  }

  async dblclick() {
    const { x, y } = await this._ponto();
    await this._pagina.mouse.dblclick(x, y);
  }

  async tap() {
    const { x, y } = await this._ponto();
    await this._pagina.touchscreen.tap(x, y);
  }

  focus() {
    return this._comElemento('(e) => { e.focus(); }', false);
  }

  textContent() {
    return this._comElemento('(e) => e.textContent', false);
  }

  getAttribute(nome) {
    return this._comElemento('(e, nome) => e.getAttribute(nome)', false, nome);
  }

  inputValue() {
    return this._comElemento('(e) => e.value', false);
  }
}

export class PaginaAdaptada {
  constructor(motor) {
    this.motor = motor;
    this.keyboard = {
      type: (texto) => this._digita(texto),
      press: (tecla) => this._pressiona(tecla),
      insertText: (texto) => this._insere(texto),
    };
    this.mouse = {
      click: (x, y, opcoes = {}) => this._clica(x, y, opcoes),
      dblclick: (x, y, opcoes = {}) => this._clica(x, y, { ...opcoes, clickCount: 2 }),
    };
    this.touchscreen = { tap: (x, y) => this._toca(x, y) };
  }

  evaluate(fn, arg) {
    return this._avalia(typeof fn === 'function' ? String(fn) : `() => (${fn})`, arg);
  }

  // Until fn(arg) is true in the page: at every frame ('raf', playwright's
  // default) or every so many milliseconds. A timeout of 0 is none.
  async waitForFunction(fn, arg, opcoes = {}) {
    const limite = opcoes.timeout === 0 ? 24 * 3600 * 1000 : (opcoes.timeout ?? 30000);
    const fonte = typeof fn === 'function' ? String(fn) : `() => (${fn})`;
    await this._espera(fonte, arg, { limite, intervalo: opcoes.polling ?? 'raf' });
    return true;
  }

  async waitForURL(endereco, opcoes = {}) {
    await this.waitForFunction((e) => location.href === e && document.readyState === 'complete', endereco,
      { timeout: opcoes.timeout ?? 30000 });
  }

  // Text inserted at the focus as the browser inserts a text it is given
  // (one beforeinput and one input event, insertText, no key): the page's
  // own insertion, which is also what puppeteer does over WebDriver BiDi.
  async _insere(texto) {
    await this._avalia(`(texto) => {
      const alvo = document.activeElement;
      if (!alvo || !document.execCommand('insertText', false, texto)) {
        throw new Error('nada recebeu o texto inserido');
      }
    }`, texto);
  }

  locator(seletor) {
    return new Localizador(this, [{ css: seletor }]);
  }

  getByRole(papel, opcoes) {
    return new Localizador(this, []).getByRole(papel, opcoes);
  }

  click(seletor, opcoes) {
    return this.locator(seletor).click(opcoes);
  }

  dblclick(seletor) {
    return this.locator(seletor).dblclick();
  }

  tap(seletor) {
    return this.locator(seletor).tap();
  }

  focus(seletor) {
    return this.locator(seletor).focus();
  }

  textContent(seletor) {
    return this.locator(seletor).textContent();
  }

  inputValue(seletor) {
    return this.locator(seletor).inputValue();
  }

  async $(seletor) {
    const existe = await this._avalia('(s) => document.querySelector(s) !== null', seletor);
    return existe ? { seletor } : null;
  }

  $$eval(seletor, fn, arg) {
    return this._avalia(`(arg) => (${String(fn)})([...document.querySelectorAll(${JSON.stringify(seletor)})], arg)`, arg);
  }

  // The script's text run as the driver runs a function in the page: a
  // script tag of inline text is what the pages' Content-Security-Policy
  // refuses (comum.mjs's injetaAxe does the same in every engine).
  addScriptTag({ content }) {
    return this._avalia(`() => {\n${content}\n}`);
  }

  title() {
    return this._avalia('() => document.title');
  }

  url() {
    return this._avalia('() => location.href');
  }
}
