// The study panel's values computed off the page's thread: the calls of
// EstudoDoPrograma (web/estudo/estudo.js) sent to the panel's worker
// (web/estudo/calculo.js, the site's calculo.js), which runs the same
// program's model, so that a long run's values (tracequeue's 65,534 events)
// never hold the page's thread. Where no worker can start (a page opened
// from disk: a browser may refuse a worker of a file's address) or the
// worker fails, the values are computed as before, in the page's own
// instance of the program: the same model, the same values, and nothing
// to tell the user.
//
//   var estudo = new EstudoForaDaPagina(programa, fabrica, 'calculo.js');  // starts the worker
//   // the interface of EstudoDoPrograma: figuras, textos, entrada,
//   // textosDaTabela, contas, each a promise
//   estudo.onde()                   // 'trabalhador' or 'pagina'
import { EstudoDoPrograma } from './estudo.js';

function EstudoForaDaPagina(programa, fabrica, endereco) {
  this.local = new EstudoDoPrograma(programa, fabrica);
  this.programa = programa;
  this.endereco = endereco;
  this.trabalhador = undefined; // not yet started; null: none (the page's own)
  this.pendentes = new Map();
  this.proximo = 0;
  // Started now, so that its instance is ready by the end of the first run.
  this.inicia();
}

// The worker, started at the first call; null if it cannot start.
EstudoForaDaPagina.prototype.inicia = function () {
  if (this.trabalhador !== undefined) {
    return this.trabalhador;
  }
  var este = this;
  try {
    var trabalhador = new Worker(this.endereco);
    trabalhador.onmessage = function (evento) {
      var resposta = evento.data;
      var pendente = este.pendentes.get(resposta.id);
      if (!pendente) {
        return;
      }
      este.pendentes.delete(resposta.id);
      if ('erro' in resposta) {
        pendente.rejeita(new Error(resposta.erro));
      } else {
        pendente.resolve(resposta.resultado);
      }
    };
    trabalhador.onerror = function (evento) {
      evento.preventDefault();
      este.abandona();
    };
    trabalhador.onmessageerror = function () {
      este.abandona();
    };
    trabalhador.postMessage({ programa: this.programa });
    this.trabalhador = trabalhador;
  } catch (erro) {
    this.trabalhador = null;
  }
  return this.trabalhador;
};

// The worker failed: it ends, and its calls, the pending ones and all
// later, are the page's own instance's.
EstudoForaDaPagina.prototype.abandona = function () {
  if (this.trabalhador) {
    this.trabalhador.terminate();
  }
  this.trabalhador = null;
  var pendentes = Array.from(this.pendentes.values());
  this.pendentes.clear();
  var local = this.local;
  pendentes.forEach(function (pendente) {
    local[pendente.metodo].apply(local, pendente.argumentos).then(pendente.resolve, pendente.rejeita);
  });
};

// Where the calls are computed: 'trabalhador' or 'pagina'.
EstudoForaDaPagina.prototype.onde = function () {
  return this.trabalhador ? 'trabalhador' : 'pagina';
};

EstudoForaDaPagina.prototype.chama = function (metodo, argumentos) {
  var trabalhador = this.inicia();
  if (!trabalhador) {
    return this.local[metodo].apply(this.local, argumentos);
  }
  var id = this.proximo++;
  var pendentes = this.pendentes;
  return new Promise(function (resolve, rejeita) {
    pendentes.set(id, { metodo: metodo, argumentos: argumentos, resolve: resolve, rejeita: rejeita });
    trabalhador.postMessage({ id: id, metodo: metodo, argumentos: argumentos });
  });
};

['figuras', 'textos', 'entrada', 'textosDaTabela', 'contas'].forEach(function (metodo) {
  EstudoForaDaPagina.prototype[metodo] = function () {
    return this.chama(metodo, Array.prototype.slice.call(arguments));
  };
});

export { EstudoForaDaPagina };
