// The script of a program's page (the site's filas.js, this module bundled
// with all it imports): the page started for the program that its script
// element names (data-programa, data-relatorio, the report's name, and
// data-resultado, the header of a finished run's results in it), with the
// factory that the program's own script, emcc's, loaded before this one,
// leaves on window (filas_<program>); then the service worker's
// registration.

import { registra } from '../site/instalavel.js';
import { inicia } from './filas.js';

var dados = document.currentScript.dataset;
inicia({
  programa: dados.programa,
  relatorio: dados.relatorio,
  resultado: dados.resultado,
  fabrica: window['filas_' + dados.programa],
});
registra();
