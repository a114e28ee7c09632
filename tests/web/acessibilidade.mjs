// Accessibility, checked by axe-core (web/package-lock.json) at WCAG 2.2 A
// and AA, in an engine (Chromium by default): the index, each program's page (at its first prompt
// and at its continue question, the program's own colours on the screen)
// and the manual pages; at 320 and 1280 px the same pages, the programs'
// with their study panels drawn, with the size of every target and the
// focus of every block that scrolls sideways; and the keyboard: Tab and Shift+Tab leave the
// terminal, whose focus shows, its input is labelled in Portuguese, and at
// every wait the screen's text reaches a screen reader through a live region.
//
//   node acessibilidade.mjs --site build-web/site [--motor chromium|firefox|webkit]
import assert from 'node:assert/strict';
import path from 'node:path';
import { parseArgs } from 'node:util';

import { OPCAO_MOTOR, abre, espera, injetaAxe, navegador, semSuporte, servidor, violacoes } from './comum.mjs';

const { values: opcoes } = parseArgs({ options: { site: { type: 'string' }, ...OPCAO_MOTOR } });
const site = path.resolve(opcoes.site);

// In the page: the links and buttons (and fields and summaries) shown that
// are smaller than 24 x 24 CSS px, or than 44 x 44 for those that match
// proprios, each line of a link that wraps measured apart. The terminal's
// own input (xterm.js's, under its screen) is the terminal, not a target.
function alvosPequenos(proprios) {
  const pequenos = [];
  for (const e of document.querySelectorAll('a[href], button, input, select, textarea, summary')) {
    const linhas = [...e.getClientRects()];
    if (!linhas.length || e.closest('.xterm') || getComputedStyle(e).visibility === 'hidden') {
      continue;
    }
    const minimo = e.matches(proprios) ? 44 : 24;
    const alto = Math.min(...linhas.map((r) => r.height));
    const largo = Math.max(...linhas.map((r) => r.width));
    if (alto < minimo - 0.01 || largo < minimo - 0.01) {
      const texto = (e.textContent || e.getAttribute('aria-label') || '').replace(/\s+/g, ' ').trim().slice(0, 40);
      pequenos.push(`${e.tagName.toLowerCase()} "${texto}" ${largo.toFixed(1)} x ${alto.toFixed(1)} px, ` +
        `below ${minimo} x ${minimo}`);
    }
  }
  return pequenos;
}

// In the page: the blocks wider than their place (a sideways scroll) that
// do not take the focus, or are not a region with a name.
function blocosSemFoco() {
  return [...document.querySelectorAll('pre')]
    .filter((e) => e.scrollWidth > e.clientWidth + 0.5)
    .filter((e) => e.tabIndex !== 0 || e.getAttribute('role') !== 'region' || !(e.getAttribute('aria-label') || '').trim())
    .map((e) => `a block that scrolls sideways (${e.scrollWidth} px in ${e.clientWidth}) without its focus, ` +
      `role or name: "${e.textContent.slice(0, 30).replace(/\s+/g, ' ')}"`);
}

const serv = await servidor(site);
const browser = await navegador(opcoes.motor);
try {
  const contexto = await browser.newContext();
  const achados = [];
  const paginas = ['index.html'];
  for (const idioma of ['en', 'pt_BR']) {
    for (const p of ['finqueue', 'tracequeue', 'multiqueue', 'lossqueue']) {
      paginas.push(`manual/${idioma}/${p}.html`);
    }
  }
  for (const nome of paginas) {
    const { pagina } = await abre(contexto, serv.base);
    await pagina.goto(`${serv.base}${nome}`);
    achados.push(...(await violacoes(pagina)).map((v) => `${nome}: ${v}`));
    await pagina.close();
  }
  for (const programa of ['finqueue', 'tracequeue', 'multiqueue', 'lossqueue']) {
    const { pagina } = await abre(contexto, serv.base);
    await pagina.goto(`${serv.base}${programa}.html`);
    await espera(pagina, 'linha', '');
    achados.push(...(await violacoes(pagina)).map((v) => `${programa}.html: ${v}`));
    await pagina.close();
  }
  assert.deepEqual(achados, [], 'axe-core at WCAG 2.2 AA');

  // At a phone's narrowest width and at a desktop's: the index, each
  // program's page with its study panel drawn (opened by the teacher's
  // link of an exercise), and the manual pages, at WCAG 2.2 AA; on each,
  // every link and button a target of 24 x 24 CSS px at the least (2.5.8),
  // and the page's own controls of 44 x 44 (proprios); a block of a manual
  // that scrolls sideways is a region that takes the focus, with a name.
  const exercicios = {
    finqueue: 'lambda=7&mi=1&k=9',
    tracequeue: 'chegadas=6&lambda=0.5&mi=1',
    multiqueue: 'lambda=3&mi=2&c=2',
    lossqueue: 'lambda=7&mi=1&c=5',
  };
  const proprios = {
    indice: '.programas a, button',
    programa: 'header a, nav a, button, input, summary',
    manual: 'button',
  };
  const achados22 = [];
  for (const largura of [320, 1280]) {
    const medida = await browser.newContext({ viewport: { width: largura, height: 800 } });
    const todas = [...paginas, ...Object.entries(exercicios).map(([p, e]) => `${p}.html?${e}`)];
    for (const nome of todas) {
      const onde = `${nome} at ${largura} px`;
      const { pagina, erros } = await abre(medida, serv.base);
      await pagina.goto(`${serv.base}${nome}`);
      const tipo = nome === 'index.html' ? 'indice' : nome.startsWith('manual/') ? 'manual' : 'programa';
      if (tipo === 'programa') {
        await espera(pagina, 'tecla');
        await pagina.waitForFunction(() => window.filas.painel && window.filas.painel().desenhadas >= 1 &&
          !window.filas.painel().desenhando, undefined, { timeout: 60000, polling: 'raf' });
      }
      achados22.push(...(await violacoes(pagina)).map((v) => `${onde}: ${v}`));
      achados22.push(...(await pagina.evaluate(alvosPequenos, proprios[tipo])).map((v) => `${onde}: ${v}`));
      achados22.push(...(await pagina.evaluate(blocosSemFoco)).map((v) => `${onde}: ${v}`));
      achados22.push(...erros.map((e) => `${onde}: ${e}`));
      await pagina.close();
    }
    await medida.close();
  }
  assert.equal(achados22.length, 0, `WCAG 2.2 AA at 320 and 1280 px:\n${achados22.join('\n')}`);

  // The keyboard: the terminal has the focus at the start and shows it; Tab
  // and Shift+Tab take the focus out of it; the program's prompt is in the
  // accessibility tree, and the terminal's input is labelled in Portuguese.
  const { pagina, erros } = await abre(contexto, serv.base);
  await pagina.goto(`${serv.base}finqueue.html`);
  await espera(pagina, 'linha', 'Taxa de Chegada Media no Sistema de Fila: ');
  const noTerminal = () =>
    pagina.evaluate(() => document.querySelector('#terminal').contains(document.activeElement));
  assert.ok(await noTerminal(), 'the terminal has no focus at the start');
  const contorno = await pagina.evaluate(() =>
    getComputedStyle(document.querySelector('#terminal .xterm')).outlineStyle);
  assert.notEqual(contorno, 'none', 'the focused terminal does not show it');
  const rotulo = await pagina.evaluate(() =>
    document.activeElement.getAttribute('aria-label') || '');
  assert.match(rotulo, /digite/, `the terminal's input is labelled "${rotulo}"`);
  await pagina.keyboard.press('Tab');
  assert.ok(!(await noTerminal()), 'Tab kept the focus in the terminal');
  await pagina.locator('#terminal textarea').focus();
  await pagina.keyboard.press('Shift+Tab');
  assert.ok(!(await noTerminal()), 'Shift+Tab kept the focus in the terminal');
  // A screen reader hears the prompt: the page's live region holds it.
  const regiao = await pagina.evaluate(() => {
    const r = document.querySelector('[aria-live]');
    return r ? { texto: r.textContent, papel: r.getAttribute('role') } : null;
  });
  assert.ok(regiao && regiao.papel === 'status', 'no live region');
  assert.match(regiao.texto, /Taxa de Chegada Media no Sistema de Fila:$/, 'the prompt is not announced');
  if (!semSuporte(browser, 'arvoreAcessivel', 'the prompt in the accessibility tree')) {
    const arvore = await pagina.locator('body').ariaSnapshot();
    assert.ok(arvore.includes('Taxa de Chegada Media no Sistema de Fila'),
      'the prompt is not in the accessibility tree');
  } else {
    // An element that holds the prompt and that axe-core finds exposed to a
    // screen reader (not hidden from it, nor by the page's style).
    await injetaAxe(pagina);
    assert.ok(await pagina.evaluate((texto) => {
      window.axe.setup();
      try {
        return [...document.querySelectorAll('body *')]
          .filter((e) => e.textContent.includes(texto) && ![...e.children].some((f) => f.textContent.includes(texto)))
          .some((e) => window.axe.commons.dom.isVisibleToScreenReaders(e));
      } finally {
        window.axe.teardown();
      }
    }, 'Taxa de Chegada Media no Sistema de Fila'), 'the prompt is not exposed to a screen reader');
  }
  assert.deepEqual(erros, [], 'errors in the page');
  console.log(`acessibilidade (${opcoes.motor}): ${paginas.length + 4} pages, no violation, and at 320 and ` +
    '1280 px with the panels drawn none at WCAG 2.2 AA, every target of its size, every wide block focusable; ' +
    'Tab and Shift+Tab leave the terminal, the prompt is announced');
} finally {
  await browser.close();
  await serv.fecha();
}
