// The programs whose steps the page can write out: each program's
// web/contas/formulas_<program>.js, by the program's name. A program
// missing here has its section say so.
import * as finqueue from './formulas_finqueue.js';
import * as lossqueue from './formulas_lossqueue.js';
import * as multiqueue from './formulas_multiqueue.js';
import * as tracequeue from './formulas_tracequeue.js';

var FORMULAS = {
  finqueue: finqueue,
  tracequeue: tracequeue,
  multiqueue: multiqueue,
  lossqueue: lossqueue,
};

export { FORMULAS };
