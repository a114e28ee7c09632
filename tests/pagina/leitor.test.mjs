// A screen reader's own keys (web/terminal/leitor.js): on the terminal's
// element, before the terminal's own listener, a function key and, while a
// screen reader's modifier is held, every key are kept from the terminal,
// so they answer no program; every other key reaches it.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { TeclasDoLeitor } from '../../web/terminal/leitor.js';

// A terminal whose element records the keys that reach its own listener,
// which comes after the addon's, as the terminal's does.
function terminal() {
  const element = new EventTarget();
  const recebidas = [];
  const terminal = { element };
  new TeclasDoLeitor().activate(terminal);
  for (const tipo of ['keydown', 'keypress', 'keyup']) {
    element.addEventListener(tipo, (e) => recebidas.push(`${tipo}:${e.key}`));
  }
  return {
    recebidas,
    tecla(tipo, key, mods = {}) {
      const evento = Object.assign(new Event(tipo, { cancelable: true }), { key, ...mods });
      element.dispatchEvent(evento);
      return evento.defaultPrevented;
    },
    solta() {
      element.dispatchEvent(new Event('focusout'));
    },
  };
}

test('which keys reach the terminal', () => {
  const casos = [
    { nome: 'a letter, Enter, an arrow', teclas: [['keydown', 'n'], ['keydown', 'Enter'], ['keydown', 'ArrowUp']],
      recebidas: ['keydown:n', 'keydown:Enter', 'keydown:ArrowUp'] },
    { nome: 'F1 alone, as Orca hands it over from Insert+F1, and F12', teclas: [['keydown', 'F1'], ['keyup', 'F1'], ['keydown', 'F12']],
      recebidas: [] },
    { nome: 'Ctrl+F5 stays the browser\'s and the terminal\'s', teclas: [['keydown', 'F5', { ctrlKey: true }]],
      recebidas: ['keydown:F5'] },
    { nome: 'Insert held with n, then n alone', teclas: [['keydown', 'Insert'], ['keydown', 'n'], ['keypress', 'n'], ['keyup', 'n'],
      ['keyup', 'Insert'], ['keydown', 'n']], recebidas: ['keydown:n'] },
    { nome: 'Shift+Insert, the paste, and Ctrl+Insert, the copy, with n after them',
      teclas: [['keydown', 'Insert', { shiftKey: true }], ['keyup', 'Insert', { shiftKey: true }],
        ['keydown', 'Insert', { ctrlKey: true }], ['keyup', 'Insert', { ctrlKey: true }], ['keydown', 'n']],
      recebidas: ['keydown:Insert', 'keyup:Insert', 'keydown:Insert', 'keyup:Insert', 'keydown:n'] },
    { nome: 'CapsLock, locked, keeps nothing', teclas: [['keydown', 'CapsLock'], ['keydown', 's']],
      recebidas: ['keydown:CapsLock', 'keydown:s'] },
  ];
  for (const caso of casos) {
    const t = terminal();
    for (const [tipo, key, mods] of caso.teclas) {
      t.tecla(tipo, key, mods);
    }
    assert.deepEqual(t.recebidas, caso.recebidas, caso.nome);
  }
});

test("a kept key does nothing in the browser either; the modifier let go outside the terminal is let go", () => {
  const t = terminal();
  assert.equal(t.tecla('keydown', 'F1'), true, "F1 would open the browser's help");
  assert.equal(t.tecla('keydown', 'n'), false);
  t.tecla('keydown', 'Insert');
  t.solta();
  t.tecla('keydown', 's');
  assert.deepEqual(t.recebidas, ['keydown:n', 'keydown:s']);
});
