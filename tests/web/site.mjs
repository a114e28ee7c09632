// The site as a static server gives it: every page of the site, and every
// file a page names (a link, a script, a style sheet, an icon), is there;
// every page carries the site's icon in itself (a data: address whose
// drawing is favicon.svg's, so that the browser makes no request for it),
// and the address a browser asks for when a page names none (/favicon.ico)
// is an icon too; the manual pages carry their language and lead back to
// the site; every page says its Content-Security-Policy first, and holds
// nothing that the policy refuses.
//
//   node site.mjs --site build-web/site
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { parseArgs } from 'node:util';

import { servidor } from './comum.mjs';

const { values: opcoes } = parseArgs({ options: { site: { type: 'string' } } });
const site = path.resolve(opcoes.site);

function pede(url) {
  return new Promise((pronto, falha) => {
    http.get(url, (resposta) => {
      const partes = [];
      resposta.on('data', (parte) => partes.push(parte));
      resposta.on('end', () =>
        pronto({ status: resposta.statusCode, tipo: resposta.headers['content-type'] || '',
          corpo: Buffer.concat(partes) }));
    }).on('error', falha);
  });
}

function paginas(pasta, prefixo = '') {
  return fs.readdirSync(pasta, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? paginas(path.join(pasta, e.name), `${prefixo}${e.name}/`)
      : e.name.endsWith('.html') ? [`${prefixo}${e.name}`] : []);
}

// The drawing as a page carries it: on one line, its quotes apostrophes.
const desenho = fs.readFileSync(path.join(site, 'favicon.svg'), 'utf8').replace(/\n/g, '').replace(/"/g, "'");

const serv = await servidor(site);
try {
  const faltam = [];
  const semIcone = [];
  const licencas = [];
  for (const pagina of paginas(site)) {
    const endereco = new URL(pagina, serv.base);
    const { status, corpo } = await pede(endereco);
    assert.equal(status, 200, pagina);
    const texto = corpo.toString('utf8');
    for (const [, alvo] of texto.matchAll(/(?:href|src)="([^"#]+)[^"]*"/g)) {
      const url = new URL(alvo, endereco);
      if (url.origin !== new URL(serv.base).origin) {
        continue; // the page names it, but nothing of it is loaded
      }
      const resposta = await pede(url);
      if (resposta.status !== 200) {
        faltam.push(`${pagina} -> ${alvo}`);
      }
      // A licence opens as text, not as a download.
      if (/LICENSE/.test(alvo) && !resposta.tipo.startsWith('text/plain')) {
        licencas.push(`${pagina} -> ${alvo} (${resposta.tipo})`);
      }
    }
    const icone = /<link rel="icon" href="data:image\/svg\+xml,([^"]*)" type="image\/svg\+xml"\/?>/.exec(texto);
    if (!icone || decodeURIComponent(icone[1]) !== desenho) {
      semIcone.push(pagina);
    }
    // Its policy (seguranca.mjs tries it in the browsers) first in its head,
    // and nothing in its markup that the policy would refuse: no script of
    // its own text, no handler, no style attribute; a style element only in
    // a manual page (mandoc's, which the policy names by its digest).
    const politica = /<head>\s*<meta charset="utf-8"\/?>\s*<meta http-equiv="Content-Security-Policy" content="([^"]*)"\/?>/
      .exec(texto);
    assert.ok(politica, `${pagina}: no Content-Security-Policy right after its charset`);
    assert.match(politica[1], /(^|; )object-src 'none'(;|$)/, `${pagina}: object-src`);
    assert.match(politica[1], /(^|; )base-uri 'none'(;|$)/, `${pagina}: base-uri`);
    assert.doesNotMatch(politica[1], /'unsafe-eval'|(script-src|default-src)[^;]*'unsafe-inline'/, `${pagina}: scripts`);
    assert.doesNotMatch(texto, /<script(?![^>]*\ssrc=)[^>]*>/i, `${pagina}: a script of its own text`);
    assert.doesNotMatch(texto, /<[a-z][^>]*\son[a-z]+\s*=/i, `${pagina}: an inline handler`);
    assert.doesNotMatch(texto, /<[a-z][^>]*\sstyle\s*=/i, `${pagina}: a style attribute`);
    if (!pagina.startsWith('manual/')) {
      assert.doesNotMatch(texto, /<style/i, `${pagina}: a style element`);
    }
    if (pagina.startsWith('manual/')) {
      // In its language, with the way back to the site and to the program's page.
      const idioma = pagina.startsWith('manual/en/') ? 'en' : 'pt-BR';
      const programa = path.basename(pagina);
      assert.match(texto, new RegExp(`<html lang="${idioma}">`), pagina);
      assert.ok(texto.includes('href="../../index.html"'), `${pagina}: no link to the site`);
      assert.ok(texto.includes(`href="../../${programa}"`), `${pagina}: no link to its page`);
    }
  }
  assert.deepEqual(faltam, [], 'files the pages name but the site lacks');
  assert.deepEqual(semIcone, [], 'pages that name no icon');
  assert.deepEqual(licencas, [], 'licences that the pages name but a server gives as no text');
  const icone = await pede(new URL('/favicon.ico', serv.base));
  assert.equal(icone.status, 200, '/favicon.ico');
  assert.equal(icone.corpo.readUInt32LE(0), 0x00010000, '/favicon.ico is an icon');
  console.log(`site: ${paginas(site).length} pages, every file they name is there, and the icon`);
} finally {
  await serv.fecha();
}
