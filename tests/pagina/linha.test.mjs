// The line editor of the page's terminal (web/terminal/linha.js), on a
// screen of its own: what it hands over, and what its echo and its erase
// leave on the screen.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { sessao } from './sessao.mjs';

// What the program reads, line after line, until a read has to wait.
function leituras(s) {
  const lidas = [];
  for (;;) {
    const l = s.linha();
    if (!l.pronta) {
      return lidas;
    }
    lidas.push(l.texto);
    if (l.texto === '') {
      return lidas; // the end of the input
    }
  }
}

test('Enter, Ctrl-D and the end of the input: what the program reads', () => {
  const casos = [
    { digitado: ['3.5\r'], lidas: ['3.5\n'] },
    // Ctrl-D in the middle of a line hands it over as it is: the program
    // reads 3 and then the line's end, 3 in all.
    { digitado: ['3', '\x04', '\r'], lidas: ['3', '\n'] },
    { digitado: ['3\x04\r'], lidas: ['3', '\n'] },
    // At the start of a line it ends the input.
    { digitado: ['\x04'], lidas: [''] },
    { digitado: ['7\r\x04'], lidas: ['7\n', ''] },
    // A carriage return or a line feed, one line each.
    { digitado: ['1\r2\n'], lidas: ['1\n', '2\n'] },
    // Backspace, Ctrl-U and Ctrl-W before the line goes.
    { digitado: ['12\x7f3\r'], lidas: ['13\n'] },
    { digitado: ['12 34\x15', '5\r'], lidas: ['5\n'] },
    { digitado: ['1 23  \x17', '4\r'], lidas: ['1 4\n'] },
  ];
  for (const caso of casos) {
    const s = sessao({ prompt: 'Taxa: ' });
    caso.digitado.forEach((texto) => s.digita(texto));
    assert.deepEqual(leituras(s), caso.lidas, JSON.stringify(caso.digitado));
  }
});

test('the echo and the erase on the screen, across the last column', () => {
  const colunas = 20;
  const margem = 'x'.repeat(colunas - 1); // the line begins at the last column
  const casos = [
    // A letter at the last column and a combining mark on it: the mark
    // takes no cell, and Backspace takes it off the letter, which stays
    // where it was; what follows goes on the next row.
    { antes: ['e\u0301', '\x7f', 'a'], linhas: [margem + 'e', 'a'], linha: 'ea\n' },
    { antes: ['e\u0301', '\x7f\x7f', 'a'], linhas: [margem + 'a'], linha: 'a\n' },
    { antes: ['e\u0301a'], linhas: [margem + 'e\u0301', 'a'], linha: 'e\u0301a\n' },
    // Erased back across the wrap.
    { antes: ['abc', '\x7f\x7f', 'z'], linhas: [margem + 'a', 'z'], linha: 'az\n' },
    { antes: ['abc', '\x15', 'z'], linhas: [margem + 'z'], linha: 'z\n' },
    // A wide character that does not fit goes whole to the next row, and
    // is erased from there.
    { antes: ['\u4e2d', '\x7f', 'b'], linhas: [margem + 'b'], linha: 'b\n' },
  ];
  for (const caso of casos) {
    const s = sessao({ colunas, prompt: margem });
    caso.antes.forEach((texto) => s.digita(texto));
    assert.deepEqual(s.tela.linhas(), caso.linhas, JSON.stringify(caso.antes));
    s.digita('\r');
    assert.deepEqual(leituras(s), [caso.linha], JSON.stringify(caso.antes));
  }
});

test('a tab after an echo that ends at the last column', () => {
  const colunas = 20;
  const s = sessao({ colunas, prompt: 'Taxa: ' });
  // A paste whose echo ends exactly at the last column, then a tab.
  s.digita('1'.repeat(colunas - 'Taxa: '.length));
  assert.equal(s.tela.buffer.active.cursorX, colunas);
  s.digita('\t');
  s.digita('\x7f');
  s.digita('\r');
  assert.deepEqual(leituras(s), ['1'.repeat(colunas - 'Taxa: '.length) + '\n']);
  // A tab within the row erases as the blanks up to its stop.
  const t = sessao({ colunas, prompt: 'Taxa: ' });
  t.digita('12\t');
  assert.equal(t.tela.buffer.active.cursorX, 16);
  t.digita('\x7f3\r');
  assert.deepEqual(t.tela.linhas()[0], 'Taxa: 123');
  assert.deepEqual(leituras(t), ['123\n']);
});

test('the key mode: no echo, a key event\'s bytes, a carriage return as a line feed', () => {
  // tracequeue's continue question (a key wait that is not a question's:
  // no discard after it) answered with s5 and Enter in one event: the key
  // is s, and the next prompt reads the rest, 5, at once.
  const s = sessao({ prompt: 'Continua? ' });
  s.editor.modoTecla(true);
  const t = s.tecla();
  assert.equal(t.pronta, false);
  s.digita('s5\r');
  assert.deepEqual(t, { pronta: true, byte: 's'.charCodeAt(0) });
  s.editor.modoTecla(false);
  const l = s.linha();
  assert.deepEqual(l, { pronta: true, texto: '5\n' });
  assert.deepEqual(s.tela.linhas(), ['Continua?']);
});

test('the line being edited, when the key mode begins, is read as a key', () => {
  const s = sessao();
  s.digita('ab');
  s.editor.modoTecla(true);
  const t = s.tecla();
  assert.deepEqual(t, { pronta: true, byte: 'a'.charCodeAt(0) });
  assert.equal(s.fila.resto(), 'b'.charCodeAt(0));
  assert.equal(s.fila.resto(), -1);
});

test('Ctrl-C and Ctrl-\\ end the program, echoed only in the line mode; Ctrl-Z does nothing', () => {
  const casos = [
    { tecla: false, texto: '12\x03', sinais: [2], linhas: ['12^C'] },
    { tecla: false, texto: '\x1c', sinais: [3], linhas: ['^\\'] },
    { tecla: true, texto: '\x03', sinais: [2], linhas: [''] },
    { tecla: false, texto: '\x1a', sinais: [], linhas: [''] },
  ];
  for (const caso of casos) {
    const s = sessao();
    s.editor.modoTecla(caso.tecla);
    s.digita(caso.texto);
    assert.deepEqual(s.sinais, caso.sinais, JSON.stringify(caso.texto));
    assert.deepEqual(s.tela.linhas(), caso.linhas, JSON.stringify(caso.texto));
  }
});
