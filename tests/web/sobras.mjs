// After the browser tests: what they left. Every process that they started
// carries the mark of the run in its environment (FILAS_WEB_RODADA, set on
// each test) or works in the tests' folder, where ctest starts them (a
// browser that writes over its environment, as Chromium does to name its
// processes, keeps that folder); their temporary folders are in the run's
// own (TMPDIR):
//
//   node sobras.mjs --rodada VALUE --pasta DIR --temporario DIR
//
// A process of theirs still running, or a mount in that folder, fails the
// check; it says which, and ends them (so that they do not pile up from run
// to run). This process and those that started it (ctest, make, a shell)
// are not the tests'.
import fs from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';

import { encerra, montagensEm, processos } from './barramento.mjs';

const { values: opcoes } = parseArgs({
  options: {
    rodada: { type: 'string' },
    pasta: { type: 'string' },
    temporario: { type: 'string' },
  },
});

const antepassados = new Set();
for (let pid = process.pid; pid > 1;) {
  antepassados.add(pid);
  const estado = fs.readFileSync(`/proc/${pid}/stat`, 'latin1');
  pid = Number(estado.slice(estado.lastIndexOf(')') + 2).split(' ')[1]);
}
const marca = `FILAS_WEB_RODADA=${opcoes.rodada}`;
const pasta = path.resolve(opcoes.pasta);
const dos = (p) => !antepassados.has(p.pid) &&
  (p.ambiente.includes(marca) || p.pasta === pasta || p.pasta.startsWith(pasta + path.sep));

const deixados = processos(dos);
const montagens = montagensEm(opcoes.temporario);
if (!deixados.length && !montagens.length) {
  console.log(`nothing left by the browser tests: no process with ${marca} or in ${pasta}, ` +
    `no mount in ${opcoes.temporario}`);
  process.exit(0);
}
for (const { pid, comando } of deixados) {
  console.error(`processo deixado pelos testes: ${pid} ${comando}`);
}
for (const ponto of montagens) {
  console.error(`montagem deixada pelos testes: ${ponto}`);
}
encerra(dos, opcoes.temporario);
process.exit(1);
