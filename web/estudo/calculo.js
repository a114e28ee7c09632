// The study panel's worker (the site's calculo.js, this module bundled): the
// values of the panel computed off the page's thread, by the same program's
// model as in the page (web/estudo/estudo.js), in an instance of the program
// of the worker's own. The first message names the program, whose script
// (emcc's, beside this one) gives its factory; every later one is a call of
// EstudoDoPrograma's, answered with its result or its error:
//
//   {programa}                          -> (loads <programa>.js)
//   {id, metodo, argumentos}            -> {id, resultado} or {id, erro}
//
// A program's script that cannot be loaded is an error of the worker
// itself, which the page sees as such (web/estudo/remoto.js) and then
// computes the values in its own instance.
import { EstudoDoPrograma } from './estudo.js';

var estudo = null;

self.onmessage = function (evento) {
  var pedido = evento.data;
  if (!estudo) {
    self.importScripts(pedido.programa + '.js');
    estudo = new EstudoDoPrograma(pedido.programa, self['filas_' + pedido.programa]);
    // Its instance made now, while the page's program runs.
    estudo.modelo();
    return;
  }
  Promise.resolve().then(function () {
    return estudo[pedido.metodo].apply(estudo, pedido.argumentos);
  }).then(function (resultado) {
    self.postMessage({ id: pedido.id, resultado: resultado });
  }, function (erro) {
    self.postMessage({ id: pedido.id, erro: String(erro && erro.message || erro) });
  });
};
