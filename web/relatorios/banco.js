// The reports' storage in the browser: one IndexedDB database of the site,
// one record per start in the list and its text beside it. A browser gives
// an origin a share of its disk (a large one in Chromium and Firefox), far
// above tracequeue's longest trace, 4 MB. The list's logic
// (web/relatorios/relatorios.js) sees only this interface, which the tests
// give it in memory:
//
//   var armazem = new BancoDeRelatorios();
//   armazem.aberto                  // a promise: false when the browser keeps nothing
//   armazem.registros()             // a promise of the list's records, or undefined
//   armazem.texto(id)               // a promise of a text's record ({id, bytes}), or undefined
//   armazem.guarda(registro, bytes, falha) // a promise, true once the record and
//                                   // the text are written; with bytes null only
//                                   // the record's baixado and parcial, over the
//                                   // record kept: false when there is none
//   armazem.apaga(id)               // a promise, true once both are gone
//   armazem.aoMudar(f)              // f() when another page may have changed it
//
// A write or a removal that fails keeps its promise with undefined, the
// reason (when there is one) given to falha. A record is never written
// without its text: one that another page has removed stays removed.
//
// The site's other tabs and windows hear of each write and removal on a
// BroadcastChannel; in a browser without one, a page reads the storage
// again when it is shown or takes the focus.

var BANCO = 'filas';
// The list's records ({id, programa, nome, inicio, tamanho, execucoes,
// baixado}), read whole when a page opens, and the texts ({id, bytes}),
// read one at a time, when one is downloaded or opened: a page holds in
// memory only the texts of its own starts.
var TABELA = 'relatorios';
var TEXTOS = 'textos';
var CANAL = 'filas-relatorios';

// A promise of the database, or of null when the browser keeps nothing.
function abreBanco() {
  return new Promise(function (pronto) {
    var pedido;
    try {
      pedido = indexedDB.open(BANCO, 2);
    } catch (erro) {
      pronto(null);
      return;
    }
    // The first layout kept the texts in the list's records: it starts
    // anew.
    pedido.onupgradeneeded = function () {
      var db = pedido.result;
      [TABELA, TEXTOS].forEach(function (nome) {
        if (db.objectStoreNames.contains(nome)) {
          db.deleteObjectStore(nome);
        }
        db.createObjectStore(nome, { keyPath: 'id' });
      });
    };
    pedido.onsuccess = function () {
      pronto(pedido.result);
    };
    pedido.onerror = function (evento) {
      evento.preventDefault();
      pronto(null);
    };
    pedido.onblocked = function () {
      pronto(null);
    };
  });
}

// One transaction on both stores: faz(tx) makes its requests; the
// promise is kept with the value of the request faz returns once the
// transaction has committed, or with undefined when it failed (the reason
// in falha, when there is one).
function transacao(banco, modo, faz, falha) {
  return banco.then(function (db) {
    if (!db) {
      return undefined;
    }
    return new Promise(function (pronto) {
      var valor;
      var tx;
      try {
        tx = db.transaction([TABELA, TEXTOS], modo);
        var pedido = faz(tx);
        pedido.onsuccess = function () {
          valor = pedido.result === undefined ? true : pedido.result;
        };
      } catch (erro) {
        if (falha) {
          falha(erro);
        }
        pronto(undefined);
        return;
      }
      tx.oncomplete = function () {
        pronto(valor);
      };
      tx.onabort = tx.onerror = function (evento) {
        evento.preventDefault();
        if (falha) {
          falha(tx.error || evento.target.error);
        }
        pronto(undefined);
      };
    });
  });
}

function BancoDeRelatorios() {
  this.banco = typeof indexedDB === 'undefined' ? Promise.resolve(null) : abreBanco();
  this.aberto = this.banco.then(function (db) {
    return !!db;
  });
  this.canal = null;
  try {
    this.canal = typeof BroadcastChannel === 'undefined' ? null : new BroadcastChannel(CANAL);
  } catch (erro) {
    this.canal = null;
  }
}

// What another page did, as its channel says, or as a page shown again
// finds it.
BancoDeRelatorios.prototype.aoMudar = function (f) {
  if (this.canal) {
    this.canal.addEventListener('message', function () {
      f();
    });
    return;
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'visible') {
      f();
    }
  });
  window.addEventListener('focus', function () {
    f();
  });
};

// The other pages told of a change that has been committed.
BancoDeRelatorios.prototype.conta = function (feito) {
  var canal = this.canal;
  return feito.then(function (ok) {
    if (ok && canal) {
      canal.postMessage('mudou');
    }
    return ok;
  });
};

BancoDeRelatorios.prototype.registros = function () {
  return transacao(this.banco, 'readonly', function (tx) {
    return tx.objectStore(TABELA).getAll();
  });
};

BancoDeRelatorios.prototype.texto = function (id) {
  return transacao(this.banco, 'readonly', function (tx) {
    return tx.objectStore(TEXTOS).get(id);
  });
};

BancoDeRelatorios.prototype.guarda = function (registro, bytes, falha) {
  var feito = bytes
    ? transacao(this.banco, 'readwrite', function (tx) {
        tx.objectStore(TEXTOS).put({ id: registro.id, bytes: bytes });
        return tx.objectStore(TABELA).put(registro);
      }, falha)
    : transacao(this.banco, 'readwrite', function (tx) {
        // Over the record kept, in the same transaction: none, none written.
        var tabela = tx.objectStore(TABELA);
        var pedido = tabela.get(registro.id);
        var resposta = { onsuccess: null, result: undefined };
        pedido.onsuccess = function () {
          var guardado = pedido.result;
          if (!guardado) {
            resposta.result = false;
            resposta.onsuccess();
            return;
          }
          guardado.baixado = registro.baixado;
          guardado.parcial = registro.parcial;
          var poe = tabela.put(guardado);
          poe.onsuccess = function () {
            resposta.result = true;
            resposta.onsuccess();
          };
        };
        return resposta;
      }, falha);
  return this.conta(feito);
};

BancoDeRelatorios.prototype.apaga = function (id) {
  return this.conta(transacao(this.banco, 'readwrite', function (tx) {
    tx.objectStore(TEXTOS).delete(id);
    return tx.objectStore(TABELA).delete(id);
  }));
};

export { BancoDeRelatorios };
