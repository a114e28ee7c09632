// The key wait of the web backend (console/terminal_web.cpp), linked into
// each program with --js-library. The page's terminal (Module.terminal, from
// web/pagina/filas.js) holds the typed input in its queue (web/terminal/entrada.js); a wait
// for a key suspends the program (Asyncify) until the queue has one, and
// resumes it with that byte. The key mode is the line editor's
// (web/terminal/linha.js). A run's entries go to the page's study panel.
mergeInto(LibraryManager.library, {
  filas_modo_tecla: function (tecla) {
    Module['terminal'].modoTecla(tecla !== 0);
  },

  // Listed in ASYNCIFY_IMPORTS. handleSleep is called on every entry, also
  // while the program is being resumed: that call ends the resumption and
  // returns the byte, so it must not return before it.
  filas_tecla__deps: ['$Asyncify'],
  filas_tecla: function () {
    return Asyncify.handleSleep(function (acorda) {
      Module['terminal'].tecla(acorda);
    });
  },

  filas_resto_da_tecla: function () {
    return Module['terminal'].resto();
  },

  filas_descarta: function () {
    Module['terminal'].descarta();
  },

  // A run's entries as the program stores them (doubles), for the page's
  // study panel (web/estudo/painel.js).
  filas_corrida: function (entradas, n) {
    Module['terminal'].corrida(Array.prototype.slice.call(HEAPF64.subarray(entradas >> 3, (entradas >> 3) + n)));
  },
});
