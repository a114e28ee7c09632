// After the browser tests: what they left. Every process that they started
// carries the mark of the run in its environment (FILAS_WEB_RODADA, set on
// each test), and their temporary folders are in the run's own (TMPDIR):
//
//   node sobras.mjs --rodada VALUE --temporario DIR
//
// A process with the mark still running, or a mount in that folder, fails
// the check; it says which, and ends them (so that they do not pile up from
// run to run).
import { parseArgs } from 'node:util';

import { encerraMarcados, montagensEm, processosCom } from './barramento.mjs';

const { values: opcoes } = parseArgs({
  options: {
    rodada: { type: 'string' },
    temporario: { type: 'string' },
  },
});

const processos = processosCom('FILAS_WEB_RODADA', opcoes.rodada).filter((p) => p.pid !== process.pid);
const montagens = montagensEm(opcoes.temporario);
if (!processos.length && !montagens.length) {
  console.log(`nothing left by the browser tests: no process with FILAS_WEB_RODADA=${opcoes.rodada}, ` +
    `no mount in ${opcoes.temporario}`);
  process.exit(0);
}
for (const { pid, comando } of processos) {
  console.error(`processo deixado pelos testes: ${pid} ${comando}`);
}
for (const ponto of montagens) {
  console.error(`montagem deixada pelos testes: ${ponto}`);
}
encerraMarcados('FILAS_WEB_RODADA', opcoes.rodada, opcoes.temporario);
process.exit(1);
