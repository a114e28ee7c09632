// The input queue of the page's terminal and the program's waits on it
// (web/terminal/entrada.js): what each read gets, when a wait is served,
// and which waits the page is told of.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { FilaDeEntrada } from '../../web/terminal/entrada.js';
import { sessao } from './sessao.mjs';

const bytes = (texto) => new TextEncoder().encode(texto);

test('a read of a line gets at most one line, and at most what it asks for', () => {
  const s = sessao();
  s.digita('345\r6\r');
  assert.deepEqual(s.linha(2), { pronta: true, texto: '34' });
  assert.deepEqual(s.linha(), { pronta: true, texto: '5\n' });
  assert.deepEqual(s.linha(), { pronta: true, texto: '6\n' });
  assert.equal(s.linha().pronta, false);
});

test('a whole run pasted at the first prompt: only the waits that wait are told', () => {
  // finqueue's three entries and the answer to its question, in one paste
  // before the program's first read.
  const s = sessao({ prompt: 'Taxa: ' });
  s.digita('7\r1\r9\r');
  const lidas = [s.linha(), s.linha(), s.linha()];
  assert.deepEqual(lidas.map((l) => l.texto), ['7\n', '1\n', '9\n']);
  assert.deepEqual(s.eventos, [['retoma'], ['retoma'], ['retoma']], 'served at once: no wait told');
  const quarta = s.linha();
  assert.equal(quarta.pronta, false);
  assert.deepEqual(s.eventos.slice(3), [['espera', 'linha']]);
  assert.equal(s.fila.esperando(), 'linha');
  s.digita('2\r');
  assert.deepEqual(quarta, { pronta: true, texto: '2\n' });
  assert.deepEqual(s.eventos.slice(4), [['retoma']]);
  assert.equal(s.fila.esperando(), null);
});

test('a key event that goes on past the key, then Ctrl-D at the next prompt', () => {
  // tracequeue's continue question answered with a paste of s5: the key is
  // s, the prompt after it finds 5 and waits for the rest of its line;
  // Ctrl-D there hands over 5, and the read after it is the end.
  const s = sessao({ prompt: 'Continua? ' });
  s.editor.modoTecla(true);
  const t = s.tecla();
  s.digita('s5');
  assert.deepEqual(t, { pronta: true, byte: 's'.charCodeAt(0) });
  s.editor.modoTecla(false);
  const l = s.linha();
  assert.equal(l.pronta, false, 'no whole line yet');
  s.digita('\x04');
  assert.deepEqual(l, { pronta: true, texto: '5' });
  assert.deepEqual(s.linha(), { pronta: true, texto: '' });
});

test('the rest of a key event, and a discard', () => {
  const s = sessao();
  s.editor.modoTecla(true);
  s.digita('\x1b[A');
  assert.deepEqual(s.tecla(), { pronta: true, byte: 0x1b });
  assert.deepEqual([s.fila.resto(), s.fila.resto(), s.fila.resto()], [0x5b, 0x41, -1]);
  // A question's key wait is followed by a discard: what was typed after
  // the key does not reach the entry after it.
  s.digita('nabc');
  assert.equal(s.tecla().byte, 'n'.charCodeAt(0));
  s.fila.descarta();
  assert.equal(s.fila.resto(), -1);
  s.editor.modoTecla(false);
  assert.equal(s.linha().pronta, false);
  // The end of the input, for a key, is -1.
  s.digita('\x04');
  s.linha();
  s.editor.modoTecla(true);
  const t = s.tecla();
  assert.equal(t.pronta, false);
  s.fila.poeFim();
  s.fila.atende();
  assert.deepEqual(t, { pronta: true, byte: -1 });
});

test('a closed queue serves no wait and tells none', () => {
  const eventos = [];
  const fila = new FilaDeEntrada({ aoEsperar: (tipo) => eventos.push(tipo), aoRetomar: () => eventos.push('retoma') });
  let servida = false;
  fila.leLinha(10, () => {
    servida = true;
  });
  fila.fecha();
  fila.poeLinha(bytes('1\n'));
  fila.atende();
  fila.tecla(() => {
    servida = true;
  });
  assert.equal(servida, false);
  assert.deepEqual(eventos, ['linha']);
  assert.equal(fila.esperando(), null);
});

test('what the queue is handed is checked as it comes', () => {
  const fila = new FilaDeEntrada({ aoEsperar() {}, aoRetomar() {} });
  assert.throws(() => fila.poeLinha(bytes('')), /an empty line entry/);
  assert.throws(() => fila.poeLinha(bytes('1\n2\n')), /an LF before its end/);
  assert.throws(() => fila.poeTecla(bytes('')), /an empty key entry/);
});
