// When a report's start began, as the reports list says it
// (web/relatorios/quando.js): the date in words, the time as the clock
// shows it, and the <time> element's datetime; Intl's words where it
// writes Portuguese, the page's own where it refuses or writes another
// language.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { quando } from '../../web/relatorios/quando.js';

const momentos = [
  [[2027, 0, 3, 8, 7, 11], '3 de janeiro de 2027, 08:07:11', '2027-01-03T08:07:11'],
  [[2026, 11, 31, 23, 59, 59], '31 de dezembro de 2026, 23:59:59', '2026-12-31T23:59:59'],
  [[2027, 2, 10, 0, 0, 0], '10 de março de 2027, 00:00:00', '2027-03-10T00:00:00'],
];

const recusa = { DateTimeFormat: function () {
  throw new RangeError('Incorrect locale information provided');
} };
// An engine without Portuguese data: its default language.
const outra = { DateTimeFormat: function () {
  return new Intl.DateTimeFormat('en-US', { dateStyle: 'long' });
} };
// An engine that ignores dateStyle: digits.
const digitos = { DateTimeFormat: function () {
  return new Intl.DateTimeFormat('pt-BR');
} };

test('the date in words, the time, the datetime, whatever Intl does', () => {
  for (const [partes, texto, datetime] of momentos) {
    const ms = new Date(...partes).getTime();
    for (const [nome, intl] of [['Intl', undefined], ['refused', recusa], ['English', outra], ['digits', digitos],
      ['no Intl', null]]) {
      assert.deepEqual(quando(ms, intl), { texto, datetime }, `${texto} (${nome})`);
    }
  }
});
