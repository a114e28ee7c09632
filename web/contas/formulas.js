// The programs whose steps the page can write out: each program's
// web/contas/formulas_<program>.js, by the program's name. A program
// missing here has its section say so.
import * as finqueue from './formulas_finqueue.js';

var FORMULAS = {
  finqueue: finqueue,
};

export { FORMULAS };
