// One program of the site in headless Chromium, reached from the index and
// typed at as a user types:
//
//   node navegador.mjs --site DIR --nativo DIR --programa NAME --capturas DIR [--arquivo]
//
// Served on 127.0.0.1 (or, with --arquivo, opened from disk): a first run
// typed with a Backspace, a second run through the continue question, an
// arrow key at a key wait, the report downloaded and compared byte for byte
// with the report that the program of this machine's build (in --nativo)
// writes for the same entries through a pipe; then the program started
// again after its end and ended with Ctrl-C, whose report is that of the
// entries typed up to then, and started again by the page's button, also
// during a run, and ended by Ctrl-D at a prompt; then the cases of a table,
// each on a fresh page (Ctrl-\ at a prompt; for finqueue a paste that ends a
// line and answers the question after it, a key's input event that goes on
// past the key, a tab erased). What the program writes to the page's terminal
// is, byte for byte, what this machine's program writes to a terminal for
// the same answers (its texts, colours, clears and cursor; line ends aside).
// One screenshot, of the first run's results, goes into --capturas. No
// request may leave the site.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';

import { abre, baixa, espera, navegador, servidor, tela } from './comum.mjs';

const { values: opcoes } = parseArgs({
  options: {
    site: { type: 'string' },
    nativo: { type: 'string' },
    programa: { type: 'string' },
    capturas: { type: 'string' },
    arquivo: { type: 'boolean', default: false },
  },
});

const relatorios = {
  finqueue: 'fila1.out',
  tracequeue: 'fila_saida.out',
  multiqueue: 'fila.out',
  lossqueue: 'fila2.out',
};

// Each step: wait for a state with a text on the screen, then the keys.
// "texto" types text, "tecla" presses one key. The pipe input of the same
// session, one line per answer, gives the report to compare.
const E = 'Enter';
const sessoes = {
  finqueue: {
    passos: [
      // é and then Backspace: the whole character goes, the line reads 1.
      ['linha', 'Taxa de Chegada Media no Sistema de Fila: ', [{ texto: 'é' }, { tecla: 'Backspace' }, { texto: '1' }, { tecla: E }]],
      ['linha', 'Taxa Media de Servico por Servidor: ', [{ texto: '25' }, { tecla: 'Backspace' }, { tecla: E }]],
      ['linha', 'Capacidade Maxima do Sistema: ', [{ texto: '3' }, { tecla: E }]],
      ['tecla', '(S)im         (N)ao', [{ captura: true }, { texto: 's' }]],
      ['linha', 'Simulacao 2', [{ texto: '2' }, { tecla: E }]],
      ['linha', 'Taxa Media de Servico por Servidor: ', [{ texto: '2' }, { tecla: E }]],
      ['linha', 'Capacidade Maxima do Sistema: ', [{ texto: '3' }, { tecla: E }]],
      // An arrow at the continue question: one key, not "s".
      ['tecla', 'Tempo Medio que o Cliente Espera na Fila: 0.500000', [{ tecla: 'ArrowDown' }]],
    ],
    entrada: '1\n2\n3\ns\n2\n2\n3\nn\n',
    primeiro: 'Taxa de Chegada Media no Sistema de Fila: ',
  },
  tracequeue: {
    passos: [
      ['linha', 'Numero Total de Chegadas para a Simulacao: ', [{ texto: '66' }, { tecla: 'Backspace' }, { tecla: E }]],
      ['linha', 'Relativa ao Tempo entre Chegadas: ', [{ texto: '0.5' }, { tecla: E }]],
      ['linha', 'Relativa a Duracao do Servico: ', [{ texto: 'é' }, { tecla: 'Backspace' }, { texto: '1' }, { tecla: E }]],
      // An arrow at the wait after the trace: one key, so the continue
      // question that follows still waits for its own.
      ['tecla', 'Cliente 6 ocupara o servidor por 1.290 tempo', [{ tecla: 'ArrowDown' }]],
      ['tecla', '(s) Sim', [{ captura: true }, { texto: 's' }]],
      ['linha', 'Numero Total de Chegadas para a Simulacao: ', [{ texto: '6' }, { tecla: E }]],
      ['linha', 'Relativa ao Tempo entre Chegadas: ', [{ texto: 'x' }, { tecla: E }]],
      ['linha', 'Relativa a Duracao do Servico: ', [{ texto: 'x' }, { tecla: E }]],
      ['tecla', 'Cliente 6 chega ao sistema', [{ tecla: E }]],
      ['tecla', '(s) Sim', [{ tecla: 'ArrowUp' }]],
    ],
    entrada: '6\n0.5\n1\n\ns\n6\nx\nx\n\nn\n',
    primeiro: 'Numero Total de Chegadas para a Simulacao: ',
  },
  multiqueue: {
    passos: [
      // Ctrl-W erases a word, then the blank and the word before it.
      ['linha', 'Taxa de Chegada Media:  ', [{ texto: '7 8' }, { tecla: 'Control+W' }, { tecla: 'Control+W' }, { texto: '3' }, { tecla: E }]],
      ['linha', 'Taxa de Servico:  ', [{ texto: 'é' }, { tecla: 'Backspace' }, { texto: '2' }, { tecla: E }]],
      ['linha', 'Numero de Servidores:  ', [{ texto: '23' }, { tecla: 'Backspace' }, { tecla: E }]],
      ['tecla', '(S)        (N)', [{ captura: true }, { texto: 'S' }]],
      ['linha', 'Simulacao 2', [{ texto: '1' }, { tecla: E }]],
      ['linha', 'Taxa de Servico:  ', [{ texto: '3' }, { tecla: E }]],
      ['linha', 'Numero de Servidores:  ', [{ texto: '2' }, { tecla: E }]],
      ['tecla', '(S)        (N)', [{ tecla: 'ArrowLeft' }]],
    ],
    entrada: '3\n2\n2\ns\n1\n3\n2\nn\n',
    primeiro: 'Taxa de Chegada Media:  ',
  },
  lossqueue: {
    passos: [
      // Ctrl-U erases the line.
      ['linha', 'Taxa de Chegada Media no Sistema de Fila: ', [{ texto: '99' }, { tecla: 'Control+U' }, { texto: '2' }, { tecla: E }]],
      ['linha', 'Taxa Media de Servico por Servidor: ', [{ texto: '1' }, { tecla: E }]],
      ['linha', 'Numero de Servidores e Capacidade do Sistema: ', [{ texto: '34' }, { tecla: 'Backspace' }, { tecla: E }]],
      ['tecla', '(S)im         (N)ao', [{ captura: true }, { texto: 's' }]],
      ['linha', 'Simulacao #2', [{ texto: '10' }, { tecla: E }]],
      ['linha', 'Taxa Media de Servico por Servidor: ', [{ texto: '1' }, { tecla: E }]],
      ['linha', 'Numero de Servidores e Capacidade do Sistema: ', [{ texto: '10' }, { tecla: E }]],
      ['tecla', '(S)im         (N)ao', [{ tecla: 'ArrowRight' }]],
    ],
    entrada: '2\n1\n3\ns\n10\n1\n10\nn\n',
    primeiro: 'Taxa de Chegada Media no Sistema de Fila: ',
  },
};

// Cases typed on a fresh page each (for the programs named, else for all):
// the steps as in a session; then what confere checks; the end that the
// page reaches (the text of its message, the exit status); and the report
// downloaded then, compared with the one that this machine's program writes
// for the piped input, also holding relatorioTem.
const terminou = (p, status) => `${p} terminou${status ? ` (status ${status})` : ''}. Tecle Enter para comecar de novo.`;
const casos = [
  {
    // Ctrl-\ at a prompt is the quit signal: echoed, it ends the program.
    nome: 'Ctrl-\\ at a prompt',
    get passos() {
      return [['linha', sessao.primeiro, [{ tecla: 'Control+Backslash' }]]];
    },
    get fim() {
      return `${sessao.primeiro}^\\\n${programa} interrompido. Tecle Enter para comecar de novo.`;
    },
    status: 131,
    entrada: '',
  },
  {
    // The line ends at the paste's carriage return; what follows it is the
    // line being edited when the key wait comes, which hands it over: "a"
    // answers the continue question.
    nome: 'a paste of "3\\rab" at the capacity prompt',
    programas: ['finqueue'],
    passos: [
      ['linha', 'Taxa de Chegada Media no Sistema de Fila: ', [{ texto: '1' }, { tecla: E }]],
      ['linha', 'Taxa Media de Servico por Servidor: ', [{ texto: '2' }, { tecla: E }]],
      ['linha', 'Capacidade Maxima do Sistema: ', [{ cola: '3\rab' }]],
    ],
    fim: terminou('finqueue', 0),
    status: 0,
    entrada: '1\n2\n3\na\n',
  },
  {
    // "s9" in one input event at the continue question: "s" answers it, the
    // question drops the "9", and the next entry reads 2, not 92.
    nome: '"s9" at the continue question',
    programas: ['finqueue'],
    passos: [
      ['linha', 'Taxa de Chegada Media no Sistema de Fila: ', [{ texto: '1' }, { tecla: E }]],
      ['linha', 'Taxa Media de Servico por Servidor: ', [{ texto: '2' }, { tecla: E }]],
      ['linha', 'Capacidade Maxima do Sistema: ', [{ texto: '3' }, { tecla: E }]],
      ['tecla', '(S)im         (N)ao', [{ cola: 's9' }]],
      ['linha', 'Simulacao 2', [{ texto: '2' }, { tecla: E }]],
      ['linha', 'Taxa Media de Servico por Servidor: ', []],
    ],
    entrada: '1\n2\n3\ns\n2\n',
    relatorioTem: 'Taxa de Chegada Media no Sistema de Fila: 2.000000',
  },
  {
    // A tab echoed as the blanks up to the next tab stop of the line's
    // column, erased as all of them: Tab, Backspace, 1 leaves the cursor one
    // past where the line began, and the line reads 1.
    nome: 'Tab, Backspace, 1',
    programas: ['finqueue'],
    passos: [['linha', 'Taxa de Chegada Media no Sistema de Fila: ', []]],
    async confere(pagina) {
      const prompt = 'Taxa de Chegada Media no Sistema de Fila: ';
      const inicio = await pagina.evaluate(() => window.filas.cursor());
      assert.equal(inicio.x, prompt.length, 'the column where the line begins');
      await pagina.keyboard.press('Tab');
      await pagina.keyboard.press('Backspace');
      await pagina.keyboard.type('1');
      await pagina.evaluate(() => window.filas.escrito());
      assert.deepEqual(await pagina.evaluate(() => window.filas.cursor()), { x: inicio.x + 1, y: inicio.y },
        'the cursor after Tab, Backspace, 1');
      assert.equal((await tela(pagina)).split('\n')[inicio.y].trimEnd(), prompt + '1', 'the line after Tab, Backspace, 1');
      await pagina.keyboard.press('Enter');
      await espera(pagina, 'linha', 'Taxa Media de Servico por Servidor: ');
    },
    entrada: '1\n',
  },
  // Erasing back across the line's wrap at the terminal's last column (the
  // prompt takes 42 columns of 80): Backspace, Ctrl-U and Ctrl-W leave on
  // the screen only what the line holds (the line's row and the one below),
  // the cursor just past it; a wide character (日) goes as the two columns it
  // takes, also one that did not fit in the last column and went to the next
  // row. A line that fills its row to the last column leaves the cursor
  // there after an erase too, so that the next character goes to the next
  // row, as it did before. Then the line is made to read 1.
  ...[
    ['Backspace', [{ texto: '1' + '0'.repeat(44) }, ...Array(44).fill({ tecla: 'Backspace' })]],
    ['Ctrl-U', [{ texto: '2' + '0'.repeat(44) }, { tecla: 'Control+U' }, { texto: '1' }]],
    ['Ctrl-W', [{ texto: '1 ' + '0'.repeat(44) }, { tecla: 'Control+W' }, { tecla: 'Backspace' }]],
    ['Backspace over wide characters', [{ texto: '1' + '日'.repeat(20) }, ...Array(20).fill({ tecla: 'Backspace' })]],
    ['Backspace to the last column', [{ texto: '1' + '0'.repeat(38) }, { tecla: 'Backspace' }, { texto: '9' }],
      ['1' + '0'.repeat(37), '9'], { x: 1, dy: 1 }, [{ tecla: 'Control+U' }, { texto: '1' }]],
  ].map(([como, acoes, linhas = ['1', ''], cursor = { x: 43, dy: 0 }, depois = []]) => ({
    nome: `${como} across the line's wrap`,
    programas: ['finqueue'],
    passos: [['linha', 'Taxa de Chegada Media no Sistema de Fila: ', []]],
    async confere(pagina) {
      const prompt = 'Taxa de Chegada Media no Sistema de Fila: ';
      const inicio = await pagina.evaluate(() => window.filas.cursor());
      const digita = async (teclas) => {
        for (const t of teclas) {
          await (t.texto !== undefined ? pagina.keyboard.type(t.texto) : pagina.keyboard.press(t.tecla));
        }
      };
      await digita(acoes);
      await pagina.evaluate(() => window.filas.escrito());
      const naTela = (await tela(pagina)).split('\n').slice(inicio.y, inicio.y + 2).map((l) => l.trimEnd());
      assert.deepEqual(naTela, [prompt + linhas[0], linhas[1]], `${como}: the line's rows`);
      assert.deepEqual(await pagina.evaluate(() => window.filas.cursor()), { x: cursor.x, y: inicio.y + cursor.dy },
        `${como}: the cursor`);
      await digita(depois);
      await pagina.keyboard.press('Enter');
      await espera(pagina, 'linha', 'Taxa Media de Servico por Servidor: ');
    },
    entrada: '1\n',
  })),
];

const programa = opcoes.programa;
const sessao = sessoes[programa];
assert.ok(sessao, `no session for ${programa}`);
const relatorio = relatorios[programa];
const site = path.resolve(opcoes.site);
const temporario = fs.mkdtempSync(path.join(os.tmpdir(), `filas-web-${programa}-`));

// The report that this machine's program writes for the piped input.
function relatorioNativo(entrada, nome) {
  const pasta = path.join(temporario, nome);
  fs.mkdirSync(pasta);
  try {
    execFileSync(path.resolve(opcoes.nativo, programa, programa), [], {
      cwd: pasta,
      input: entrada,
      stdio: ['pipe', 'ignore', 'ignore'],
    });
  } catch (erro) {
    if (erro.status === null) {
      throw erro;
    }
  }
  return fs.readFileSync(path.join(pasta, relatorio));
}

// The screen that this machine's program writes to a terminal (a
// pseudo-terminal by script(1); the input a pipe, whose answers the program
// reads as lines), with the terminal's CR LF line ends back to LF.
function telaNativa(entrada) {
  const pasta = path.join(temporario, 'tela');
  fs.mkdirSync(pasta);
  fs.writeFileSync(path.join(temporario, 'entrada'), entrada);
  const exe = path.resolve(opcoes.nativo, programa, programa);
  const saida = execFileSync('script', ['-q', '-e', '-c', `exec '${exe}' < ../entrada`, '/dev/null'], {
    cwd: pasta,
    env: { ...process.env, TERM: 'xterm-256color' },
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  return saida.toString('latin1').replaceAll('\r\n', '\n');
}

function mesmoRelatorio(baixado, esperado, oQue) {
  assert.equal(baixado.nome, relatorio, `the download's name`);
  if (!baixado.bytes.equals(esperado)) {
    fs.writeFileSync(path.join(temporario, 'esperado'), esperado);
    assert.fail(`${oQue}: the downloaded report differs from the Linux build's ` +
      `(${baixado.bytes.length} bytes, expected ${esperado.length}; both in ${temporario})`);
  }
}

// A paste, as the browser hands it to the terminal: one input event, whose
// line ends xterm.js sends as carriage returns.
async function cola(pagina, texto) {
  await pagina.evaluate((texto) => {
    const dados = new DataTransfer();
    dados.setData('text/plain', texto);
    document.querySelector('#terminal textarea').dispatchEvent(
      new ClipboardEvent('paste', { clipboardData: dados, bubbles: true, cancelable: true }));
  }, texto);
}

async function executa(pagina, passos) {
  for (const [estado, texto, acoes] of passos) {
    await espera(pagina, estado, texto);
    for (const acao of acoes) {
      if (acao.captura) {
        if (opcoes.capturas) {
          fs.mkdirSync(opcoes.capturas, { recursive: true });
          const destino = path.join(opcoes.capturas, `${programa}${opcoes.arquivo ? '-arquivo' : ''}.png`);
          await pagina.screenshot({ path: destino, fullPage: true });
        }
      } else if (acao.texto !== undefined) {
        await pagina.keyboard.type(acao.texto);
      } else if (acao.cola !== undefined) {
        await cola(pagina, acao.cola);
      } else {
        await pagina.keyboard.press(acao.tecla);
      }
    }
  }
}

const serv = opcoes.arquivo ? null : await servidor(site);
const base = opcoes.arquivo ? pathToFileURL(site + path.sep).href : serv.base;
const browser = await navegador();
let falhou = true;
try {
  const contexto = await browser.newContext({ acceptDownloads: true });
  const { pagina, fora, erros } = await abre(contexto, base);
  await pagina.addInitScript(() => {
    window.filasGravaSaida = true;
  });
  // From the index, as a user comes; every link of the two pages (the
  // manual in both languages among them) leads to a file of the site.
  await pagina.goto(base + 'index.html');
  const enderecos = async () => pagina.$$eval('a[href]', (as) => as.map((a) => a.getAttribute('href')));
  const doIndice = await enderecos();
  assert.ok(doIndice.includes(`${programa}.html`), `the index offers ${programa}`);
  await pagina.click(`a[href="${programa}.html"]`);
  await pagina.waitForURL(base + `${programa}.html`);
  const daPagina = await enderecos();
  for (const idioma of ['en', 'pt_BR']) {
    assert.ok(daPagina.includes(`manual/${idioma}/${programa}.html`), `the page links its ${idioma} manual`);
  }
  for (const endereco of [...doIndice, ...daPagina]) {
    assert.ok(fs.existsSync(path.join(site, endereco)), `the link ${endereco} leads nowhere`);
  }

  // The whole session, then its report.
  await executa(pagina, sessao.passos);
  await espera(pagina, 'fim', `${programa} terminou. Tecle Enter para comecar de novo.`);
  assert.equal(await pagina.evaluate(() => window.filas.status), 0, 'exit status');
  const baixado = await baixa(pagina, path.join(temporario, `baixado-${relatorio}`));
  mesmoRelatorio(baixado, relatorioNativo(sessao.entrada, 'nativo'), 'the session');
  const naPagina = await pagina.evaluate(() => window.filas.saidaDoPrograma());
  const noTerminal = telaNativa(sessao.entrada);
  if (naPagina !== noTerminal) {
    fs.writeFileSync(path.join(temporario, 'tela-pagina'), naPagina, 'latin1');
    fs.writeFileSync(path.join(temporario, 'tela-terminal'), noTerminal, 'latin1');
    assert.fail(`the page's screen output differs from the terminal's (${naPagina.length} bytes, ` +
      `expected ${noTerminal.length}; both in ${temporario})`);
  }

  // Started again after the end: a fresh program, whose report starts anew;
  // Ctrl-C at the first prompt ends it with the report written so far, that
  // of an input that ends there.
  await pagina.keyboard.press('Enter');
  await pagina.waitForFunction(() => window.filas.inicios === 2);
  await espera(pagina, 'linha', sessao.primeiro);
  await pagina.keyboard.press('Control+C');
  await espera(pagina, 'fim', `${programa} interrompido. Tecle Enter para comecar de novo.`);
  assert.equal(await pagina.evaluate(() => window.filas.status), 130, 'status after Ctrl-C');
  const interrompido = await baixa(pagina, path.join(temporario, `interrompido-${relatorio}`));
  mesmoRelatorio(interrompido, relatorioNativo('', 'vazio'), 'the run ended by Ctrl-C');

  // The page's button starts it again, also in the middle of a run: a fresh
  // program, whose report holds only its own start.
  await pagina.click('#recomeca');
  await pagina.waitForFunction(() => window.filas.inicios === 3);
  await espera(pagina, 'linha', sessao.primeiro);
  await pagina.keyboard.type('7');
  await pagina.click('#recomeca');
  await pagina.waitForFunction(() => window.filas.inicios === 4);
  await espera(pagina, 'linha', sessao.primeiro);
  assert.ok(!(await tela(pagina)).includes(sessao.primeiro + '7'), 'the screen of the new start');
  const recomecado = await baixa(pagina, path.join(temporario, `recomecado-${relatorio}`));
  mesmoRelatorio(recomecado, relatorioNativo('', 'vazio2'), 'a start through the button');

  // Ctrl-D at the start of an entry ends the input: status 1.
  await pagina.keyboard.press('Control+D');
  await espera(pagina, 'fim', `${programa} terminou (status 1). Tecle Enter para comecar de novo.`);
  assert.equal(await pagina.evaluate(() => window.filas.status), 1, 'status after Ctrl-D');

  assert.deepEqual(fora, [], 'requests that leave the site');
  assert.deepEqual(erros, [], 'errors in the page');

  // The cases of the table, each on a page of its own.
  for (const caso of casos.filter((c) => !c.programas || c.programas.includes(programa))) {
    const aberta = await abre(contexto, base);
    await aberta.pagina.goto(base + `${programa}.html`);
    await executa(aberta.pagina, caso.passos);
    if (caso.confere) {
      await caso.confere(aberta.pagina);
    }
    if (caso.status !== undefined) {
      await espera(aberta.pagina, 'fim', caso.fim);
      assert.equal(await aberta.pagina.evaluate(() => window.filas.status), caso.status,
        `${caso.nome}: exit status`);
    }
    if (caso.entrada !== undefined) {
      const baixadoDoCaso = await baixa(aberta.pagina, path.join(temporario, `caso-${relatorio}`));
      if (caso.relatorioTem) {
        assert.ok(baixadoDoCaso.bytes.toString('latin1').includes(caso.relatorioTem),
          `${caso.nome}: the report holds "${caso.relatorioTem}"`);
      }
      mesmoRelatorio(baixadoDoCaso, relatorioNativo(caso.entrada, `caso-${casos.indexOf(caso)}`), caso.nome);
    }
    assert.deepEqual(aberta.fora, [], `${caso.nome}: requests that leave the site`);
    assert.deepEqual(aberta.erros, [], `${caso.nome}: errors in the page`);
    await aberta.pagina.close();
  }

  if (serv) {
    const faltam = serv.pedidos.filter((p) => p.status !== 200);
    assert.deepEqual(faltam, [], 'requests for files the site lacks');
  }
  falhou = false;
  console.log(`${programa}${opcoes.arquivo ? ' (file://)' : ''}: the typed session's report is the ` +
    `Linux build's (${baixado.bytes.length} bytes), its screen the terminal's ` +
    `(${naPagina.length} bytes); so is the interrupted start's report`);
} finally {
  await browser.close();
  if (serv) {
    await serv.fecha();
  }
  if (!falhou) {
    fs.rmSync(temporario, { recursive: true, force: true });
  }
}
