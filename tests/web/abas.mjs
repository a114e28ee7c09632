// Two tabs of finqueue's page in one browser context (one storage), in an
// engine (Chromium by default): a session typed in tab A (7, 1, 9, n) and
// A reloaded, so that its report is the storage's; tab B lists it and
// forgets them all: the report stays in B's list, saying it is being
// forgotten, while the storage's removal is held, leaves it once the
// removal has committed, and a reload of B right after does not bring it
// back; A, told on the site's channel, lists it no more. A third tab that
// hears nothing of the others (no BroadcastChannel, never shown again)
// still lists the report and, asked to download it, downloads nothing and
// says that it is gone; a fresh tab does not list it. Then a report kept
// in part (the storage refusing its text past a size, as a share used up
// does) says so after a reload, in its item and in the name it is
// downloaded as, its bytes the first of the report that this machine's
// program writes for the same entries.
//
//   node abas.mjs --site DIR --nativo DIR [--motor chromium|firefox|webkit]
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';

import { OPCAO_MOTOR, abre, baixa, espera, navegador, relatorioNativo, servidor } from './comum.mjs';

const { values: opcoes } = parseArgs({
  options: { site: { type: 'string' }, nativo: { type: 'string' }, ...OPCAO_MOTOR },
});

const PRIMEIRO = 'Taxa de Chegada Media no Sistema de Fila: ';
const E = 'Enter';

// finqueue's session of the issue, to its end; antesDoFim(pagina) at the
// question of its capacity, before it is answered.
async function sessao(pagina, antesDoFim = async () => {}) {
  for (const [texto, entrada] of [[PRIMEIRO, '7'], ['Taxa Media de Servico por Servidor: ', '1'],
    ['Capacidade Maxima do Sistema: ', '9']]) {
    await espera(pagina, 'linha', texto);
    if (entrada === '9') {
      await antesDoFim(pagina);
    }
    await pagina.keyboard.type(entrada);
    await pagina.keyboard.press(E);
  }
  await espera(pagina, 'tecla', '(S)im         (N)ao');
  await pagina.keyboard.type('n');
  await espera(pagina, 'fim');
}

// The page's list once its storage holds what it should (a removal
// committed, a read of the storage done): [tamanho, parcial] per report
// after the current start's, the items on the page alike.
async function lista(pagina) {
  await pagina.waitForFunction(() => window.filas && window.filas.relatoriosAssentados());
  const relatorios = await pagina.evaluate(() => window.filas.relatorios());
  assert.equal(await pagina.locator('#relatorios li').count(), relatorios.length, 'the items on the page');
  assert.ok(relatorios[0].atual, 'the current start first');
  return relatorios.slice(1).map((r) => [r.tamanho, Boolean(r.parcial)]);
}

async function aberta(contexto, oQue, antes = async () => {}) {
  const { pagina, fora, erros } = await abre(contexto, serv.base);
  // A reload with a report not downloaded asks first: yes.
  pagina.on('dialog', (dialogo) => dialogo.accept());
  await antes(pagina);
  await pagina.goto(`${serv.base}finqueue.html`);
  await espera(pagina, 'linha', PRIMEIRO);
  return { pagina, fora, erros, oQue };
}

const serv = await servidor(path.resolve(opcoes.site));
const browser = await navegador(opcoes.motor);
const temporario = fs.mkdtempSync(path.join(os.tmpdir(), 'filas-abas-'));
const inteiro = relatorioNativo(opcoes.nativo, 'finqueue', '7\n1\n9\nn\n', path.join(temporario, 'nativo'));
const abertas = [];
let falhou = true;
try {
  const contexto = await browser.newContext({ acceptDownloads: true });
  const a = await aberta(contexto, 'tab A');
  abertas.push(a);
  await sessao(a.pagina);
  await a.pagina.reload();
  await espera(a.pagina, 'linha', PRIMEIRO);
  assert.deepEqual(await lista(a.pagina), [[inteiro.length, false]], 'tab A, reloaded');

  // A tab that hears nothing of the others: no channel, and the page never
  // told that it is shown again.
  const surda = await aberta(contexto, 'the deaf tab', (pagina) => pagina.addInitScript(() => {
    delete window.BroadcastChannel;
    const ouve = EventTarget.prototype.addEventListener;
    EventTarget.prototype.addEventListener = function (tipo, ...resto) {
      if (tipo === 'focus' || tipo === 'visibilitychange') {
        return undefined;
      }
      return ouve.call(this, tipo, ...resto);
    };
    window.__baixados = [];
    HTMLAnchorElement.prototype.click = function () {
      window.__baixados.push(this.download);
    };
  }));
  abertas.push(surda);
  // Tab B holds the storage's removals until the test lets them go: the
  // transaction stays open, asking again, while window.__segura holds.
  const b = await aberta(contexto, 'tab B', (pagina) => pagina.addInitScript(() => {
    window.__segura = true;
    const apaga = IDBObjectStore.prototype.delete;
    IDBObjectStore.prototype.delete = function (...argumentos) {
      const pedido = apaga.apply(this, argumentos);
      const tabela = this;
      const espera = () => {
        if (window.__segura) {
          tabela.count().onsuccess = espera;
        }
      };
      espera();
      return pedido;
    };
  }));
  abertas.push(b);
  for (const aba of [surda, b]) {
    assert.deepEqual(await lista(aba.pagina), [[inteiro.length, false]],
      `${aba.oQue}: the report of tab A listed`);
  }

  await b.pagina.getByRole('button', { name: 'Esquecer todos' }).click();
  await b.pagina.waitForFunction(() => window.filas.relatorios().some((r) => r.esquecendo) ||
    document.querySelectorAll('#relatorios li').length < 2);
  assert.equal(await b.pagina.locator('#relatorios li').count(), 2,
    'tab B: the report stays listed until its removal has committed');
  assert.match(await b.pagina.locator('#relatorios li').nth(1).locator('summary').textContent(),
    /sendo esquecido neste navegador/, 'tab B: the report being forgotten');
  await b.pagina.evaluate(() => {
    window.__segura = false;
  });
  assert.deepEqual(await lista(b.pagina), [], 'tab B, all forgotten');
  await b.pagina.reload();
  await espera(b.pagina, 'linha', PRIMEIRO);
  assert.deepEqual(await lista(b.pagina), [], 'tab B reloaded right after forgetting them all');
  // Tab A heard of it.
  await a.pagina.waitForFunction(() => window.filas.relatorios().length === 1);
  assert.deepEqual(await lista(a.pagina), [], 'tab A, told by the channel');

  // The deaf tab still lists it; its download finds it gone and says so.
  assert.equal(await surda.pagina.locator('#relatorios li').count(), 2, 'the deaf tab, unheard');
  await surda.pagina.locator('#relatorios li').nth(1).getByRole('button', { name: 'Baixar fila1.out' }).click();
  await surda.pagina.waitForFunction(() =>
    document.querySelector('#relatorios + [role="status"]').textContent.includes('foi esquecido em outra aba'));
  assert.deepEqual(await surda.pagina.evaluate(() => window.__baixados), [], 'the deaf tab: nothing downloaded');
  assert.deepEqual(await lista(surda.pagina), [], 'the deaf tab, once its download found it gone');
  const fresca = await aberta(contexto, 'a fresh tab');
  abertas.push(fresca);
  assert.deepEqual(await lista(fresca.pagina), [], 'a fresh tab');

  // Kept in part: the storage refuses a text past the size of the copy
  // kept at the question of the capacity.
  const parte = await aberta(contexto, 'the tab kept in part', (pagina) => pagina.addInitScript(() => {
    window.__cota = Infinity;
    const poe = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (valor, ...resto) {
      const pedido = poe.call(this, valor, ...resto);
      if (this.name === 'textos' && valor.bytes.length > window.__cota) {
        this.transaction.abort();
      }
      return pedido;
    };
  }));
  abertas.push(parte);
  let guardado = 0;
  await sessao(parte.pagina, async (pagina) => {
    await pagina.waitForFunction(() => window.filas.relatoriosAssentados() &&
      window.filas.relatorios()[0].guarda === 'guardado');
    guardado = (await pagina.evaluate(() => window.filas.relatorios()))[0].tamanho;
    await pagina.evaluate((bytes) => {
      window.__cota = bytes;
    }, guardado);
  });
  await parte.pagina.waitForFunction(() => window.filas.relatoriosAssentados() &&
    window.filas.relatorios()[0].guarda === 'recusado');
  assert.ok(guardado > 0 && guardado < inteiro.length, `the copy kept: ${guardado} of ${inteiro.length} bytes`);
  await parte.pagina.reload();
  await espera(parte.pagina, 'linha', PRIMEIRO);
  assert.deepEqual(await lista(parte.pagina), [[guardado, true]], 'kept in part, reloaded');
  const item = parte.pagina.locator('#relatorios li').nth(1);
  assert.match(await item.locator('summary').textContent(), /só uma cópia parcial guardada neste navegador/,
    'the partial copy\'s item');
  const baixado = await baixa(parte.pagina, path.join(temporario, 'parcial.out'),
    item.getByRole('button', { name: 'Baixar fila1-parcial.out' }));
  assert.equal(baixado.nome, 'fila1-parcial.out', 'the partial copy\'s name');
  assert.ok(baixado.bytes.equals(inteiro.subarray(0, guardado)),
    'the partial copy: the first bytes of the report of this machine\'s program');

  for (const aba of abertas) {
    assert.deepEqual(aba.fora, [], `${aba.oQue}: requests that leave the site`);
    assert.deepEqual(aba.erros, [], `${aba.oQue}: errors in the page`);
  }
  await contexto.close();
  falhou = false;
  console.log(`abas (${opcoes.motor}): a report forgotten in one tab leaves the others; gone, it is not ` +
    `downloaded; kept in part (${guardado} of ${inteiro.length} bytes), it says so`);
} finally {
  await browser.close();
  await serv.fecha();
  if (!falhou) {
    fs.rmSync(temporario, { recursive: true, force: true });
  }
}
