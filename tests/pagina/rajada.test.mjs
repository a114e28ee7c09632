// The burst's cut (web/terminal/rajada.js): what a terminal that keeps
// rows + scrollback rows is given of the program's screen output between
// two waits. The browser test (tests/web/rajada.mjs) compares the rows an
// xterm.js terminal keeps; here, what is written to it.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { Rajada } from '../../web/terminal/rajada.js';

const codifica = (texto) => new TextEncoder().encode(texto);
const decodifica = new TextDecoder();

// A terminal of 3 rows and 4 of scrollback: of a burst of more than
// 4 + 2 * 3 = 10 line feeds, the tail after the 10th from its end.
function terminal() {
  return {
    rows: 3,
    options: { scrollback: 4 },
    escrito: [],
    write(dados) {
      this.escrito.push(typeof dados === 'string' ? dados : decodifica.decode(dados));
    },
  };
}

function linhas(de, ate) {
  let texto = '';
  for (let i = de; i <= ate; i++) {
    texto += `linha ${i}\n`;
  }
  return texto;
}

// A burst longer than the tail is given as one synchronized update of the
// terminal (drawn once it is all parsed), whether it is cut or not.
const sincronizada = (texto) => `\x1b[?2026h${texto}\x1b[?2026l`;

test('what the terminal is given of a burst', () => {
  const casos = [
    { nome: 'a short burst, whole', partes: ['Taxa: ', '3\n'], escrito: 'Taxa: 3\n' },
    { nome: 'as many line feeds as the tail has, whole', partes: [linhas(1, 10)], escrito: linhas(1, 10) },
    { nome: 'one more: the tail', partes: [linhas(1, 11)], escrito: sincronizada(linhas(2, 11)) },
    { nome: 'the tail across parts', partes: [linhas(1, 10), linhas(11, 20)], escrito: sincronizada(linhas(11, 20)) },
    {
      nome: 'the colours in force at the cut first; a reset drops those before it',
      partes: ['\x1b[1m\x1b[0m\x1b[36m\x1b[?25l', linhas(1, 20)],
      escrito: sincronizada('\x1b[0m\x1b[36m\x1b[?25l' + linhas(11, 20)),
    },
    {
      nome: 'a clear and home in the part cut away',
      partes: ['\x1b[2J\x1b[H' + linhas(1, 20)],
      escrito: sincronizada(linhas(11, 20)),
    },
    {
      nome: 'a cursor move in the part cut away: nothing cut',
      partes: ['\x1b[5A' + linhas(1, 20)],
      escrito: sincronizada('\x1b[5A' + linhas(1, 20)),
    },
    {
      nome: 'a cursor move in the tail: nothing cut',
      partes: [linhas(1, 20) + '\x1b[2J\x1b[H'],
      escrito: sincronizada(linhas(1, 20) + '\x1b[2J\x1b[H'),
    },
    {
      nome: 'colours in the tail: cut',
      partes: [linhas(1, 20) + '\x1b[31mfim\x1b[0m'],
      escrito: sincronizada(linhas(11, 20) + '\x1b[31mfim\x1b[0m'),
    },
  ];
  // Each part's first ESC found by the burst, or given by the device.
  for (const caso of casos.flatMap((c) => [c, { ...c, nome: `${c.nome} (ESC given)`, dado: true }])) {
    const t = terminal();
    const rajada = new Rajada(t);
    caso.partes.forEach((parte) => {
      const bytes = codifica(parte);
      rajada.junta(bytes, caso.dado ? bytes.indexOf(0x1b) : undefined);
    });
    assert.equal(rajada.vazia(), false, caso.nome);
    rajada.descarrega();
    assert.equal(t.escrito.join(''), caso.escrito, caso.nome);
    assert.equal(rajada.vazia(), true, caso.nome);
    rajada.descarrega();
    assert.equal(t.escrito.join(''), caso.escrito, `${caso.nome}: given once`);
  }
});
