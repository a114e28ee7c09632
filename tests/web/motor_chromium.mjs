// Debian's Chromium, headless, driven by playwright-core (web/package-lock.json):
// its browser, contexts and pages are playwright's own; here only what the
// tests add to them, the requests watched and a download.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';

import { barramento } from './barramento.mjs';

const require = createRequire(new URL('../../web/package.json', import.meta.url));
const { chromium } = require('playwright-core');

export const CHROMIUM = process.env.FILAS_CHROMIUM || '/usr/bin/chromium';

// As root (CI) without its sandbox, which needs a user; on a session bus of
// its own, which ends with it. Chromium does all that the tests ask of a
// browser: nothing is missing.
export async function abreChromium() {
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  const sessao = barramento(fs.mkdtempSync(path.join(os.tmpdir(), 'filas-chromium-')));
  const browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args, env: sessao.env });
  return {
    motor: 'chromium',
    falta: {},
    newContext: (opcoes) => browser.newContext(opcoes),
    close: async () => {
      try {
        await browser.close();
      } finally {
        sessao.fecha();
      }
    },
  };
}

// Every request of the page through playwright's routes: those that
// dentro refuses are aborted and recorded in fora, as are those that no
// route saw (a service worker's).
export async function vigiaNoChromium(pagina, dentro, fora) {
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
}

// The browser's download that clica starts: its name and its bytes.
export async function baixaNoChromium(pagina, clica, destino) {
  const [download] = await Promise.all([pagina.waitForEvent('download'), clica()]);
  await download.saveAs(destino);
  return { nome: download.suggestedFilename() };
}
