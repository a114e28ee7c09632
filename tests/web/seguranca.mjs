// The site's Content-Security-Policy, in an engine (Chromium by default),
// served on 127.0.0.1 and opened from disk (file://), where 'self' is the
// folder's files: every page (the index, each program's with its study
// panel drawn by the teacher's link, the manual pages) says its policy in
// a <meta> at the top of its head: its scripts only the site's own (and
// the programs' WebAssembly), no inline script or handler, no eval, no
// plugin, no <base>. In normal use nothing violates it (no
// securitypolicyviolation event, no error). Put into a page afterwards, a
// script of inline text, an inline handler, an eval and a <base> are
// refused and reported, and none runs. The teacher's link with markup or
// script in an entry (the hostile addresses) types it as text, which the
// program refuses and asks again, and nothing of it reaches the page.
//
//   node seguranca.mjs --site build-web/site [--motor chromium|firefox|webkit]
import assert from 'node:assert/strict';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { pathToFileURL } from 'node:url';

import { OPCAO_MOTOR, abre, espera, navegador, semSuporte, servidor, tela } from './comum.mjs';

const { values: opcoes } = parseArgs({ options: { site: { type: 'string' }, ...OPCAO_MOTOR } });
const site = path.resolve(opcoes.site);

const exercicios = {
  finqueue: 'lambda=7&mi=1&k=9',
  tracequeue: 'chegadas=6&lambda=0.5&mi=1',
  multiqueue: 'lambda=3&mi=2&c=2',
  lossqueue: 'lambda=7&mi=1&c=5',
};
const paginas = ['index.html', ...Object.entries(exercicios).map(([p, e]) => `${p}.html?${e}`)];
for (const idioma of ['en', 'pt_BR']) {
  for (const p of Object.keys(exercicios)) {
    paginas.push(`manual/${idioma}/${p}.html`);
  }
}

// Markup and script in an entry of the link, as a hostile address puts it.
const HOSTIS = [
  '<script>window.invadido=1</script>',
  '<img src=x onerror="window.invadido=1">',
  '"><svg onload="window.invadido=1">',
  '\'><iframe srcdoc="<script>parent.invadido=1</script>">',
  'javascript:window.invadido=1',
  '</textarea><script src="data:text/javascript,window.invadido=1"></script>',
  '<object data="data:text/html,<script>parent.invadido=1</script>">',
  '<base href="http://127.0.0.2/">7',
  '<style>body{display:none}</style>7',
  '%3Cscript%3Ewindow.invadido=1%3C/script%3E',
];

// Every violation the page reports, from before its own scripts run, each
// once: one listener a page, however often it is given (WebKitGTK's driver
// gives a page opened from disk the test's scripts at its first evaluation,
// and the test gives it this once more).
function vigia() {
  if (window.__filasCsp) {
    return;
  }
  window.__filasCsp = [];
  document.addEventListener('securitypolicyviolation', (e) => {
    window.__filasCsp.push(`${e.effectiveDirective || e.violatedDirective} ${e.blockedURI}`);
  }, true);
}
const violadas = (pagina) => pagina.evaluate(() => window.__filasCsp || null);

// The page's policy as its <meta> says it: a directive to its sources, and
// whether the <meta> comes first in the head, before any script or style.
function politica() {
  const meta = document.querySelector('meta[http-equiv="Content-Security-Policy" i]');
  if (!meta) {
    return null;
  }
  const diretivas = {};
  for (const parte of meta.content.split(';')) {
    const [nome, ...fontes] = parte.trim().split(/\s+/);
    if (nome) {
      diretivas[nome.toLowerCase()] = fontes;
    }
  }
  const antes = [...document.head.children].slice(0, [...document.head.children].indexOf(meta));
  return { diretivas, primeiro: !antes.some((e) => e.matches('script:not([src*="__filas_teste__"]), style, link')) };
}

function confere(p, onde) {
  assert.ok(p, `${onde}: no Content-Security-Policy <meta>`);
  assert.ok(p.primeiro, `${onde}: a script or style before the policy`);
  const d = p.diretivas;
  const scripts = d['script-src'] || d['default-src'];
  assert.ok(scripts, `${onde}: no script-src nor default-src`);
  for (const proibida of ["'unsafe-inline'", "'unsafe-eval'", "'unsafe-hashes'", '*', 'data:', 'blob:', 'http:',
    'https:', 'file:']) {
    assert.ok(!scripts.includes(proibida), `${onde}: scripts from ${proibida}`);
  }
  assert.deepEqual(d['object-src'] || d['default-src'], ["'none'"], `${onde}: object-src`);
  assert.deepEqual(d['base-uri'], ["'none'"], `${onde}: base-uri`);
  assert.deepEqual(d['default-src'], ["'none'"], `${onde}: default-src`);
}

// What is put into the page violates these, each reported in its own time
// (the handler's once its image fails, the eval's from a timer).
const INJETADAS = ['base-uri', 'script-src', 'script-src-attr', 'script-src-elem'];

// Put into the page: a script of inline text, an inline handler, an eval,
// a <base>; what each ran, and the violations they made, once each of
// INJETADAS is reported (or after 30 s, the test then says which is not).
async function injeta(pagina) {
  await pagina.evaluate(() => {
    const s = document.createElement('script');
    s.textContent = 'window.invadido = "script"';
    document.body.appendChild(s);
    const d = document.createElement('div');
    d.innerHTML = '<img src="data:," onerror="window.invadido = \'handler\'">';
    document.body.appendChild(d);
    // Later, from the page's own event loop: a driver's evaluation may
    // itself be let past the policy (Chromium's is).
    setTimeout(() => {
      try {
        window.eval('window.invadido = "eval"');
      } catch {
        // refused: an EvalError
      }
    }, 0);
    const b = document.createElement('base');
    b.href = 'http://127.0.0.2/';
    document.head.appendChild(b);
  });
  await pagina.waitForFunction((injetadas) => injetadas.every((d) => window.__filasCsp.some((v) => v.split(' ')[0] === d)),
    INJETADAS, { timeout: 30000 }).catch(() => {});
  return pagina.evaluate(() => ({
    invadido: window.invadido === undefined ? null : window.invadido,
    base: document.baseURI.startsWith('http://127.0.0.2/'),
    diretivas: [...new Set(window.__filasCsp.map((v) => v.split(' ')[0]))].sort(),
  }));
}

const serv = await servidor(site);
const browser = await navegador(opcoes.motor);
try {
  for (const [modo, base] of [['http', serv.base], ['file://', pathToFileURL(site + path.sep).href]]) {
    const desdeOInicio = modo === 'http' ||
      !semSuporte(browser, 'roteiroNoDisco', 'violations during a page\'s own start from disk');
    const contexto = await browser.newContext({ acceptDownloads: true });
    for (const nome of paginas) {
      const onde = `${nome} (${modo})`;
      const { pagina, erros } = await abre(contexto, base);
      await pagina.addInitScript(vigia);
      await pagina.goto(`${base}${nome}`);
      if (!nome.startsWith('manual/') && nome !== 'index.html') {
        await espera(pagina, 'tecla');
        await pagina.waitForFunction(() => window.filas.painel && window.filas.painel().desenhadas >= 1 &&
          !window.filas.painel().desenhando, undefined, { timeout: 60000, polling: 'raf' });
        assert.equal(await pagina.evaluate(() => window.filas.painel().erro), null, `${onde}: the panel`);
      }
      confere(await pagina.evaluate(politica), onde);
      if (!desdeOInicio) {
        // The test's listener came after the page's start: a late one.
        await pagina.evaluate(vigia);
      }
      assert.deepEqual(await violadas(pagina), [], `${onde}: violations in normal use`);
      assert.deepEqual(erros, [], `${onde}: errors in the page`);
      const injetado = await injeta(pagina);
      assert.deepEqual(injetado.invadido, null, `${onde}: what was put into the page ran`);
      assert.equal(injetado.base, false, `${onde}: a <base> took`);
      for (const diretiva of INJETADAS) {
        assert.ok(injetado.diretivas.includes(diretiva),
          `${onde}: no ${diretiva} violation reported (${injetado.diretivas.join(', ')})`);
      }
      await pagina.close();
    }

    // The hostile addresses: each typed as text, refused, asked again.
    for (const hostil of HOSTIS) {
      const onde = `finqueue.html?lambda=${hostil} (${modo})`;
      const { pagina, erros } = await abre(contexto, base);
      await pagina.addInitScript(vigia);
      await pagina.goto(`${base}finqueue.html?lambda=${encodeURIComponent(hostil)}&mi=1&k=9`);
      await pagina.waitForFunction(() => window.filas && window.filas.estado === 'linha' &&
        window.filas.tela().split('Taxa de Chegada Media no Sistema de Fila:').length === 3,
      undefined, { timeout: 60000, polling: 'raf' }).catch(async () => {
        throw new Error(`${onde}: not refused and asked again; screen:\n${await tela(pagina)}`);
      });
      if (!desdeOInicio) {
        await pagina.evaluate(vigia);
      }
      assert.equal(await pagina.evaluate(() => window.invadido), undefined, `${onde}: it ran`);
      // (xterm.js's own style elements are the terminal's.)
      assert.equal(await pagina.evaluate(() => [...document.querySelectorAll(
        'iframe, object, embed, img, svg, base, style, script:not([src])')].filter((e) => !e.closest('.xterm')).length), 0,
      `${onde}: its markup reached the page`);
      assert.deepEqual(await violadas(pagina), [], `${onde}: violations`);
      assert.deepEqual(erros, [], `${onde}: errors in the page`);
      await pagina.close();
    }
    await contexto.close();
  }
  console.log(`seguranca (${opcoes.motor}): ${paginas.length} pages over http and from disk, each with its policy, ` +
    `none violated in normal use, what was put into them refused and reported; ${HOSTIS.length} hostile ` +
    'addresses typed as text and refused');
} finally {
  await browser.close();
  await serv.fecha();
}
