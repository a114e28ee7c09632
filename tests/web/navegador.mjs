// One program of the site in a headless browser (Chromium by default, or
// Firefox ESR, or WebKitGTK), reached from the index and typed at as a user
// types:
//
//   node navegador.mjs --site DIR --nativo DIR --programa NAME --capturas DIR [--arquivo]
//                      [--motor chromium|firefox|webkit]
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
// past the key, for tracequeue one that goes on with a line at its continue
// question, a tab erased, erasing back across a wrapped line and after
// a line typed ahead, Ctrl-V and the other paste keys, Ctrl-C or Cmd-C on a
// selection, the browser's storage refusing the report, the context menu);
// then the page's list of reports in a context of its own: Enter twice at
// the end and the button keep each earlier report, through reloads, until
// it is forgotten, and leaving asks first while one is not downloaded.
// What the program writes to the page's terminal is, byte for byte, what
// this machine's program writes to a terminal for the same answers (its
// texts, colours, clears and cursor; line ends aside).
// One screenshot, of the first run's results, goes into --capturas (named
// by the engine outside Chromium). No request may leave the site. What an
// engine's driver cannot do is said on the output, with what is checked
// instead.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';

import {
  OPCAO_MOTOR, RELATORIOS, abre, baixa, espera, navegador, relatorioNativo as relatorioNativoDe, semSuporte,
  servidor, tela,
} from './comum.mjs';

const { values: opcoes } = parseArgs({
  options: {
    site: { type: 'string' },
    nativo: { type: 'string' },
    programa: { type: 'string' },
    capturas: { type: 'string' },
    arquivo: { type: 'boolean', default: false },
    ...OPCAO_MOTOR,
  },
});

const relatorios = RELATORIOS;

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
const terminou = (p, status) => `${p} terminou${status ? ` (status ${status})` : ''}. Tecle Enter para começar de novo.`;
const casos = [
  {
    // Ctrl-\ at a prompt is the quit signal: echoed, it ends the program.
    nome: 'Ctrl-\\ at a prompt',
    get passos() {
      return [['linha', sessao.primeiro, [{ tecla: 'Control+Backslash' }]]];
    },
    get fim() {
      return `${sessao.primeiro}^\\\n${programa} interrompido. Tecle Enter para começar de novo.`;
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
  // Ctrl+V pastes what the clipboard holds, as the browser's paste: its
  // line break ends the line, "a" answers the continue question. So do the
  // keys that pasted before it, Ctrl+Shift+V and Shift+Insert.
  ...['Control+V', 'Control+Shift+V', 'Shift+Insert'].map((tecla) => ({
    nome: `${tecla} of "3\\nab" at the capacity prompt`,
    programas: ['finqueue'],
    passos: [
      ['linha', 'Taxa de Chegada Media no Sistema de Fila: ', [{ texto: '1' }, { tecla: E }]],
      ['linha', 'Taxa Media de Servico por Servidor: ', [{ texto: '2' }, { tecla: E }]],
      ['linha', 'Capacidade Maxima do Sistema: ', [{ areaDeTransferencia: '3\nab' }, { tecla }]],
    ],
    fim: terminou('finqueue', 0),
    status: 0,
    entrada: '1\n2\n3\na\n',
  })),
  {
    // Typed ahead of a prompt (a paste of "1\r2": its 2 echoed before the
    // program writes the next prompt), Backspace goes back one column from
    // where the cursor stands, as a terminal's does, however the screen
    // moved on since the line began.
    nome: 'Backspace after a line typed ahead',
    programas: ['finqueue'],
    passos: [
      ['linha', 'Taxa de Chegada Media no Sistema de Fila: ', [{ cola: '1\r2' }]],
      ['linha', 'Taxa Media de Servico por Servidor: ', []],
    ],
    async confere(pagina) {
      const antes = await pagina.evaluate(() => window.filas.cursor());
      await pagina.keyboard.press('Backspace');
      await pagina.evaluate(() => window.filas.escrito());
      assert.deepEqual(await pagina.evaluate(() => window.filas.cursor()), { x: antes.x - 1, y: antes.y },
        'the cursor after Backspace');
    },
    entrada: '1\n',
  },
  {
    // An empty paste types nothing: the page still waits for the line.
    nome: 'an empty paste at a prompt',
    programas: ['finqueue'],
    passos: [
      ['linha', 'Taxa de Chegada Media no Sistema de Fila: ', [{ cola: '' }]],
      ['linha', 'Taxa de Chegada Media no Sistema de Fila: ', [{ texto: '1' }, { tecla: E }]],
      ['linha', 'Taxa Media de Servico por Servidor: ', [{ texto: '2' }, { tecla: E }]],
      ['linha', 'Capacidade Maxima do Sistema: ', [{ texto: '3' }, { tecla: E }]],
      ['tecla', '(S)im         (N)ao', [{ texto: 'n' }]],
    ],
    fim: terminou('finqueue', 0),
    status: 0,
    entrada: '1\n2\n3\nn\n',
  },
  // With a word selected on the screen (a double click), Ctrl+C (Cmd+C on
  // a Mac) copies it and the program goes on waiting, nothing echoed; the
  // copy leaves no selection, so Ctrl+C is then the interrupt again. On a
  // Mac Ctrl+C is the interrupt also with a selection. A page without the
  // Clipboard API (not a secure context) copies through the browser's copy;
  // another page of the site reads the clipboard then.
  ...[
    ['Ctrl+C', 'Linux x86_64', ['Control+C']],
    ['Cmd+C', 'MacIntel', ['Meta+C']],
    ['Ctrl+C on a Mac', 'MacIntel', []],
    ['Ctrl+C without the Clipboard API', 'Linux x86_64', ['Control+C'], true],
  ].map(([como, plataforma, copia, semApi = false]) => ({
    nome: `${como} with a word selected`,
    programas: ['finqueue'],
    plataforma,
    // The page reads its platform as it starts: a Mac's must be there first.
    roteiroAntes: plataforma === 'MacIntel',
    semApi,
    passos: [['linha', 'Taxa de Chegada Media no Sistema de Fila: ', []]],
    async confere(pagina) {
      const { y } = await pagina.evaluate(() => window.filas.cursor());
      const leitor = semApi ? await pagina.context().newPage() : pagina;
      if (semApi) {
        await leitor.goto(base + 'index.html');
        await pagina.bringToFront();
      }
      await leitor.evaluate(() => navigator.clipboard.writeText(''));
      const { x: px, y: py } = await celula(pagina, 1, y);
      await pagina.mouse.dblclick(px, py);
      for (const tecla of copia) {
        await pagina.keyboard.press(tecla);
        await leitor.waitForFunction(() => navigator.clipboard.readText().then((t) => t === 'Taxa'));
        await pagina.evaluate(() => window.filas.escrito());
        assert.equal(await pagina.evaluate(() => window.filas.estado), 'linha', `${como}: the wait after the copy`);
        assert.equal((await tela(pagina)).split('\n')[y].trimEnd(), 'Taxa de Chegada Media no Sistema de Fila:',
          `${como}: the line after the copy`);
      }
      if (semApi) {
        await leitor.close();
      }
      await pagina.keyboard.press('Control+C');
    },
    fim: 'Taxa de Chegada Media no Sistema de Fila: ^C\nfinqueue interrompido. Tecle Enter para começar de novo.',
    status: 130,
    entrada: '',
  })),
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
    // "s5" and Enter in one input event at tracequeue's continue question,
    // a key wait with no discard after it: "s" answers it, and the next
    // prompt reads 5 at once.
    nome: '"s5" and Enter at tracequeue\'s continue question',
    programas: ['tracequeue'],
    passos: [
      ['linha', 'Numero Total de Chegadas para a Simulacao: ', [{ texto: '2' }, { tecla: E }]],
      ['linha', 'Relativa ao Tempo entre Chegadas: ', [{ texto: '1' }, { tecla: E }]],
      ['linha', 'Relativa a Duracao do Servico: ', [{ texto: '1' }, { tecla: E }]],
      ['tecla', 'Cliente 2 ocupara o servidor por 0.401 tempo', [{ tecla: E }]],
      ['tecla', '(s) Sim', [{ cola: 's5\r' }]],
      ['linha', 'Relativa ao Tempo entre Chegadas: ', []],
    ],
    entrada: '2\n1\n1\n\ns\n5\n',
    relatorioTem: 'Numero Total de Chegadas para a Simulacao: 5',
  },
  {
    // A tab echoed as the blanks up to the next tab stop of the line's
    // column, erased as all of them: a tab, Backspace, 1 leaves the cursor
    // one past where the line began, and the line reads 1. The tab comes as
    // text (the Tab key moves the focus out of the terminal).
    nome: 'Tab, Backspace, 1',
    programas: ['finqueue'],
    passos: [['linha', 'Taxa de Chegada Media no Sistema de Fila: ', []]],
    async confere(pagina) {
      const prompt = 'Taxa de Chegada Media no Sistema de Fila: ';
      const inicio = await pagina.evaluate(() => window.filas.cursor());
      assert.equal(inicio.x, prompt.length, 'the column where the line begins');
      await pagina.keyboard.insertText('\t');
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
  {
    // The browser's storage refusing the report (as when its share of the
    // disk is used up): the report stays in the page, downloadable, its item
    // says that it is not kept, and leaving the page asks first.
    nome: 'the storage refusing the report',
    programas: ['finqueue'],
    async antes(pagina) {
      await pagina.addInitScript(() => {
        const poe = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function (...argumentos) {
          const pedido = poe.apply(this, argumentos);
          this.transaction.abort();
          return pedido;
        };
      });
    },
    passos: [
      ['linha', 'Taxa de Chegada Media no Sistema de Fila: ', [{ texto: '1' }, { tecla: E }]],
      ['linha', 'Taxa Media de Servico por Servidor: ', []],
    ],
    async confere(pagina) {
      await pagina.waitForFunction(() => window.filas.relatoriosAssentados());
      const [atual] = await pagina.evaluate(() => window.filas.relatorios());
      assert.deepEqual([atual.guarda, atual.pendente], ['recusado', true], 'the refused report');
      assert.match(await pagina.locator('#relatorios li').first().locator('summary').textContent(),
        /o navegador recusou guardá-lo/, 'the refused report\'s item');
      assert.ok(await pagina.evaluate(() => {
        const evento = new Event('beforeunload', { cancelable: true });
        window.dispatchEvent(evento);
        return evento.defaultPrevented;
      }), 'leaving the page with the refused report asks first');
    },
    entrada: '1\n',
  },
  {
    // A right click at a prompt leaves the browser its context menu (its
    // Paste goes to the terminal's input); after the program's end Ctrl+C
    // still copies a selected word, and the page stays at its end. Last of
    // the table: after a right click WebKitGTK's driver types no character
    // outside ASCII in that browser.
    nome: 'the context menu, and Ctrl+C after the end',
    programas: ['finqueue'],
    passos: [['linha', 'Taxa de Chegada Media no Sistema de Fila: ', []]],
    async confere(pagina) {
      const prompt = await pagina.evaluate(() => window.filas.cursor());
      await pagina.evaluate(() => {
        window.menuDoContexto = null;
        window.addEventListener('contextmenu', (e) => {
          window.menuDoContexto = { cancelado: e.defaultPrevented, entrada: document.activeElement.matches('#terminal textarea') };
        });
      });
      const { x: mx, y: my } = await celula(pagina, 10, prompt.y);
      await pagina.mouse.click(mx, my, { button: 'right' });
      await pagina.waitForFunction(() => window.menuDoContexto !== null);
      assert.deepEqual(await pagina.evaluate(() => window.menuDoContexto), { cancelado: false, entrada: true },
        'the right click: the context menu, over the terminal\'s input');
      await pagina.keyboard.press('Control+D');
      await espera(pagina, 'fim', terminou('finqueue', 1));
      await pagina.evaluate(() => navigator.clipboard.writeText(''));
      const { y } = await pagina.evaluate(() => window.filas.cursor());
      const { x: px, y: py } = await celula(pagina, 1, y - 1);
      await pagina.mouse.dblclick(px, py);
      await pagina.keyboard.press('Control+C');
      await pagina.waitForFunction(() => navigator.clipboard.readText().then((t) => t === 'finqueue'));
      assert.equal(await pagina.evaluate(() => window.filas.inicios), 1, 'the starts after Ctrl+C at the end');
    },
    fim: terminou('finqueue', 1),
    status: 1,
    entrada: '',
  },
];

const programa = opcoes.programa;
const sessao = sessoes[programa];
assert.ok(sessao, `no session for ${programa}`);
const relatorio = relatorios[programa];
const site = path.resolve(opcoes.site);
const temporario = fs.mkdtempSync(path.join(os.tmpdir(), `filas-web-${programa}-`));

// The report that this machine's program writes for the piped input.
function relatorioNativo(entrada, nome) {
  return relatorioNativoDe(opcoes.nativo, programa, entrada, path.join(temporario, nome));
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

// The contrast ratio (WCAG's) of the text on the screen's row that holds
// texto against the terminal's background, as the page draws them.
async function contrasteDaLinha(pagina, texto) {
  await pagina.waitForFunction((texto) => [...document.querySelectorAll('#terminal .xterm-rows > div')]
    .some((d) => d.textContent.includes(texto)), texto, { polling: 'raf' });
  return pagina.evaluate((texto) => {
    const linha = [...document.querySelectorAll('#terminal .xterm-rows > div')]
      .find((d) => d.textContent.includes(texto));
    const span = [...linha.querySelectorAll('span')].find((s) => s.textContent.includes(texto)) || linha;
    const cor = (c) => c.match(/[\d.]+/g).map(Number);
    let fundo = span;
    while (fundo && (getComputedStyle(fundo).backgroundColor === 'transparent' ||
                     cor(getComputedStyle(fundo).backgroundColor)[3] === 0)) {
      fundo = fundo.parentElement;
    }
    const luminancia = (c) => {
      const [r, g, b] = cor(c).slice(0, 3).map((v) => {
        v /= 255;
        return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
      });
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const l = [luminancia(getComputedStyle(span).color), luminancia(getComputedStyle(fundo).backgroundColor)];
    return (Math.max(...l) + 0.05) / (Math.min(...l) + 0.05);
  }, texto);
}

function mesmoRelatorio(baixado, esperado, oQue) {
  assert.equal(baixado.nome, relatorio, `the download's name`);
  if (!baixado.bytes.equals(esperado)) {
    fs.writeFileSync(path.join(temporario, 'esperado'), esperado);
    assert.fail(`${oQue}: the downloaded report differs from the Linux build's ` +
      `(${baixado.bytes.length} bytes, expected ${esperado.length}; both in ${temporario})`);
  }
}

// The page's place of the middle of a cell of the terminal (column x, row y
// from 0), for the mouse.
async function celula(pagina, x, y) {
  return pagina.evaluate(([x, y]) => {
    const r = document.querySelector('#terminal .xterm-screen').getBoundingClientRect();
    return { x: r.left + ((x + 0.5) * r.width) / 80, y: r.top + ((y + 0.5) * r.height) / 25 };
  }, [x, y]);
}

// A paste, as the browser hands it to the terminal: one input event, whose
// line ends xterm.js sends as carriage returns. Firefox gives the event a
// clipboardData of its own, empty, whatever it is given: the text goes there.
async function cola(pagina, texto) {
  await pagina.evaluate((texto) => {
    const dados = new DataTransfer();
    dados.setData('text/plain', texto);
    const evento = new ClipboardEvent('paste', { clipboardData: dados, bubbles: true, cancelable: true });
    if (evento.clipboardData !== dados) {
      evento.clipboardData.setData('text/plain', texto);
    }
    document.querySelector('#terminal textarea').dispatchEvent(evento);
  }, texto);
}

async function executa(pagina, passos) {
  for (const [estado, texto, acoes] of passos) {
    await espera(pagina, estado, texto);
    for (const acao of acoes) {
      if (acao.captura) {
        if (opcoes.capturas) {
          fs.mkdirSync(opcoes.capturas, { recursive: true });
          const motor = opcoes.motor === 'chromium' ? '' : `-${opcoes.motor}`;
          const destino = path.join(opcoes.capturas, `${programa}${opcoes.arquivo ? '-arquivo' : ''}${motor}.png`);
          await pagina.screenshot({ path: destino, fullPage: true });
        }
      } else if (acao.texto !== undefined) {
        await pagina.keyboard.type(acao.texto);
      } else if (acao.cola !== undefined) {
        await cola(pagina, acao.cola);
      } else if (acao.areaDeTransferencia !== undefined) {
        await pagina.evaluate((texto) => navigator.clipboard.writeText(texto), acao.areaDeTransferencia);
      } else {
        await pagina.keyboard.press(acao.tecla);
      }
    }
  }
}

const serv = opcoes.arquivo ? null : await servidor(site);
const base = opcoes.arquivo ? pathToFileURL(site + path.sep).href : serv.base;
const browser = await navegador(opcoes.motor);
let falhou = true;
try {
  // The clipboard readable and writable, as the tests of Ctrl+C and Ctrl+V
  // need it without a user to allow it.
  const contexto = await browser.newContext({ acceptDownloads: true, permissions: ['clipboard-read', 'clipboard-write'] });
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
  // The page's help names the clipboard's keys.
  const ajuda = await pagina.textContent('footer');
  for (const tecla of ['Ctrl-C', 'Cmd-C', 'Ctrl-V', 'Cmd-V']) {
    assert.ok(ajuda.includes(tecla), `the page's help names ${tecla}`);
  }
  for (const endereco of [...doIndice, ...daPagina]) {
    // A link within the page (to its list of reports) leads to an element.
    const aqui = endereco.startsWith('#') && daPagina.includes(endereco) &&
      (await pagina.$(`[id="${endereco.slice(1)}"]`)) !== null;
    assert.ok(aqui || fs.existsSync(path.join(site, endereco)), `the link ${endereco} leads nowhere`);
  }

  // The whole session, then its report.
  await executa(pagina, sessao.passos);
  await espera(pagina, 'fim', `${programa} terminou. Tecle Enter para começar de novo.`);
  assert.equal(await pagina.evaluate(() => window.filas.status), 0, 'exit status');
  // The end line, legible on the terminal's black.
  const contraste = await contrasteDaLinha(pagina, 'Tecle Enter para começar de novo.');
  assert.ok(contraste >= 4.5, `the end line's contrast, ${contraste.toFixed(2)}:1`);
  const baixado = await baixa(pagina, path.join(temporario, `baixado-${relatorio}`));
  mesmoRelatorio(baixado, relatorioNativo(sessao.entrada, 'nativo'), 'the session');
  const naPagina = await pagina.evaluate(() => window.filas.saidaDoPrograma());
  const noTerminal = telaNativa(sessao.entrada);
  const semGravacao = opcoes.arquivo &&
    semSuporte(browser, 'roteiroNoDisco', 'the page\'s screen output against the terminal\'s, from disk');
  if (!semGravacao && naPagina !== noTerminal) {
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
  await espera(pagina, 'fim', `${programa} interrompido. Tecle Enter para começar de novo.`);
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
  await espera(pagina, 'fim', `${programa} terminou (status 1). Tecle Enter para começar de novo.`);
  assert.equal(await pagina.evaluate(() => window.filas.status), 1, 'status after Ctrl-D');

  assert.deepEqual(fora, [], 'requests that leave the site');
  assert.deepEqual(erros, [], 'errors in the page');

  // The cases of the table, each on a page of its own.
  for (const caso of casos.filter((c) => !c.programas || c.programas.includes(programa))) {
    // A case whose script must run before the page's own where, from disk,
    // the engine's cannot.
    if (caso.roteiroAntes && opcoes.arquivo && semSuporte(browser, 'roteiroNoDisco', caso.nome)) {
      continue;
    }
    const aberta = await abre(contexto, base);
    if (caso.antes) {
      await caso.antes(aberta.pagina);
    }
    if (caso.semApi) {
      await aberta.pagina.addInitScript(() => {
        Object.defineProperty(Navigator.prototype, 'clipboard', { get: () => undefined });
      });
    }
    if (caso.plataforma) {
      await aberta.pagina.addInitScript((plataforma) => {
        Object.defineProperty(Navigator.prototype, 'platform', { get: () => plataforma });
      }, caso.plataforma);
    }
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

  // The page's reports, in a context of its own (the browser's storage
  // starts empty): the session ended by Enter at its last question and
  // Enter again, which starts the program anew, then one entry typed and the
  // button in the middle of the run. Each earlier report stays in the page's
  // list under its own name, the current start's first, also after a
  // reload, until it is forgotten; leaving the page asks first while a
  // report holds what has not been downloaded.
  {
    const contextoR = await browser.newContext({ acceptDownloads: true });
    const { pagina: p, fora: foraR, erros: errosR } = await abre(contextoR, base);
    const dialogos = [];
    p.on('dialog', (dialogo) => {
      dialogos.push(dialogo.type());
      return dialogo.accept();
    });
    // Where the driver tells no dialog: whether the page's beforeunload
    // handler would ask, before the reload.
    const semDialogos = semSuporte(browser, 'dialogos', 'the beforeunload dialog of a reload');
    const perguntaAoSair = async (oQue, pergunta) => {
      if (semDialogos) {
        assert.equal(await p.evaluate(() => {
          const evento = new Event('beforeunload', { cancelable: true });
          window.dispatchEvent(evento);
          return evento.defaultPrevented;
        }), pergunta, oQue);
        if (pergunta && !dialogos.length) {
          dialogos.push('beforeunload');
        }
      }
    };
    await p.goto(base + `${programa}.html`);
    const sessaoComEnter = sessao.passos.map(([estado, texto, acoes], i) =>
      [estado, texto, i === sessao.passos.length - 1 ? [{ tecla: E }] : acoes.filter((a) => !a.captura)]);
    await executa(p, sessaoComEnter);
    await espera(p, 'fim', terminou(programa, 0));
    await p.keyboard.press('Enter');
    await p.waitForFunction(() => window.filas.inicios === 2);
    await executa(p, sessao.passos.slice(0, 1));
    await espera(p, 'linha', sessao.passos[1][1]);
    await p.click('#recomeca');
    await p.waitForFunction(() => window.filas.inicios === 3);
    await espera(p, 'linha', sessao.primeiro);

    const vazio = relatorioNativo('', 'r-vazio');
    const comEnter = relatorioNativo(sessao.entrada.replace(/[^\n]*\n$/, '\n'), 'r-enter');
    const umaEntrada = relatorioNativo(sessao.entrada.split('\n')[0] + '\n', 'r-botao');
    const itens = p.locator('#relatorios li');
    // Until the browser's storage holds just what the list keeps: no read,
    // write or removal under way (a forgotten report leaves the list only
    // once its removal has committed, so a reload after this cannot bring it
    // back).
    const assentado = () => p.waitForFunction(() => window.filas.relatoriosAssentados() &&
      window.filas.relatorios().every((r) => r.guarda !== 'guardando'));
    // The list, once every report that has something to keep is in the
    // browser's storage and every one forgotten out of it (a forgotten
    // report leaves the list once its removal has committed), and once the
    // study panel above it has drawn its pictures, which move the list down
    // as they come (a click aimed before then lands elsewhere): on the page
    // and as window.filas tells it.
    const lista = async (oQue, esperados) => {
      await assentado();
      await p.waitForFunction(() => !(window.filas.painel && window.filas.painel().desenhando));
      const relatorios = await p.evaluate(() => window.filas.relatorios());
      assert.deepEqual(relatorios.map((r) => [r.atual, r.tamanho]),
        esperados.map((bytes, i) => [i === 0, bytes.length]), `${oQue}: the reports listed`);
      assert.equal(await itens.count(), esperados.length, `${oQue}: the items of the list`);
      for (const r of relatorios) {
        assert.notEqual(r.guarda, 'recusado', `${oQue}: the browser's storage refused a report`);
      }
      return relatorios;
    };
    const botao = (i, nome) => itens.nth(i).getByRole('button', { name: nome });
    const recarrega = async () => {
      await assentado();
      await p.reload();
      await espera(p, 'linha', sessao.primeiro);
    };

    const antes = await lista('after Enter twice and the button', [vazio, umaEntrada, comEnter]);
    assert.equal(antes[2].execucoes, 2, 'the runs of the session ended by Enter');
    assert.equal(antes[1].execucoes, 0, 'the runs of the start ended by the button');
    // Read in the page: the report's text, opened in its item.
    const le = async (oQue) => {
      await itens.nth(2).locator('summary').click();
      await p.waitForFunction(() => document.querySelectorAll('#relatorios pre')[2].textContent !== '');
      assert.equal(await itens.nth(2).locator('pre').textContent(), comEnter.toString('utf8'),
        `the report of the session ended by Enter, read in the page ${oQue}`);
    };
    await le('before a reload');
    // Reached by Tab past the terminal, which keeps Tab for itself: the
    // link to the list, then its first item and its first button.
    await p.focus('a[href="#relatorios-titulo"]');
    await p.keyboard.press('Enter');
    const foco = () => p.evaluate(() => document.activeElement.closest('#relatorios li') &&
      document.activeElement.textContent);
    await p.keyboard.press('Tab');
    assert.match(await foco() || '', /^Este início/, 'Tab after the link to the list');
    // The start's moment as a date in words in a <time> (of 03/01/2027 a
    // screen reader says "03 barra 01 barra 2027"), its datetime the same moment.
    const momento = await p.evaluate(() => {
      const tempo = document.activeElement.querySelector('time');
      return tempo && { texto: tempo.textContent, datetime: tempo.dateTime, resumo: document.activeElement.textContent };
    });
    const meses = ['janeiro', 'fevereiro', 'março', 'abril', 'maio', 'junho', 'julho', 'agosto', 'setembro',
      'outubro', 'novembro', 'dezembro'];
    const [, dia, mes, ano, hora] = /^(\d{1,2}) de (\p{L}+) de (\d{4}), (\d\d:\d\d:\d\d)$/u.exec(momento?.texto) ?? [];
    assert.equal(`${ano}-${String(meses.indexOf(mes) + 1).padStart(2, '0')}-${dia?.padStart(2, '0')}T${hora}`,
      momento?.datetime, `the start's moment in words and as its datetime: ${JSON.stringify(momento)}`);
    assert.doesNotMatch(momento.resumo, /\d\/\d/, 'no date in digits and slashes');
    await p.keyboard.press('Tab');
    assert.equal(await foco(), `Baixar ${relatorio}`, 'Tab after the first report');
    for (const [nome, largura, altura] of await p.$$eval('.relatorios button', (bs) => bs.map((b) => {
      const caixa = b.getBoundingClientRect();
      return [b.textContent, caixa.width, caixa.height];
    }))) {
      assert.ok(largura >= 44 && altura >= 44, `the button ${nome}: ${largura} x ${altura} px`);
    }
    await perguntaAoSair('leaving with reports not downloaded', true);
    await recarrega();
    assert.deepEqual(dialogos, ['beforeunload'], 'leaving with reports not downloaded');
    await lista('after a reload', [vazio, umaEntrada, comEnter]);
    await le('after a reload');
    mesmoRelatorio(await baixa(p, path.join(temporario, `r1-${relatorio}`), botao(2, `Baixar ${relatorio}`)),
      comEnter, 'the session ended by Enter, after a reload');
    mesmoRelatorio(await baixa(p, path.join(temporario, `r2-${relatorio}`), botao(1, `Baixar ${relatorio}`)),
      umaEntrada, 'the start ended by the button, after a reload');
    await lista('after the downloads', [vazio, umaEntrada, comEnter]);
    await perguntaAoSair('leaving once every report is downloaded', false);
    await recarrega();
    assert.deepEqual(dialogos, ['beforeunload'], 'leaving once every report is downloaded');
    await lista('after a reload with the reports downloaded', [vazio, umaEntrada, comEnter]);
    await botao(1, 'Esquecer').click();
    await lista('with one forgotten', [vazio, comEnter]);
    await recarrega();
    await lista('after a reload with one forgotten', [vazio, comEnter]);
    await p.getByRole('button', { name: 'Esquecer todos' }).click();
    await lista('with all forgotten', [vazio]);
    await recarrega();
    await lista('after a reload with all forgotten', [vazio]);
    assert.deepEqual(foraR, [], `the reports' page: requests that leave the site`);
    assert.deepEqual(errosR, [], `the reports' page: errors in the page`);
    await contextoR.close();
  }

  if (serv) {
    const faltam = serv.pedidos.filter((p) => p.status !== 200);
    assert.deepEqual(faltam, [], 'requests for files the site lacks');
  }
  falhou = false;
  console.log(`${programa}${opcoes.arquivo ? ' (file://)' : ''} (${opcoes.motor}): the typed session's report is the ` +
    `Linux build's (${baixado.bytes.length} bytes), ` +
    (semGravacao ? 'its screen not compared' : `its screen the terminal's (${naPagina.length} bytes)`) +
    '; so is the interrupted start\'s report');
} finally {
  await browser.close();
  if (serv) {
    await serv.fecha();
  }
  if (!falhou) {
    fs.rmSync(temporario, { recursive: true, force: true });
  }
}
