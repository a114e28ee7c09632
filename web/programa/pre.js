// Linked into each program with --pre-js: the program's standard input,
// output and error are the page's terminal (Module.terminal, the device that
// web/pagina/filas.js makes of its line editor and input queue), its report stays
// in the program's own file system for the page to download, and the end of
// main ends the program as exit() does.

// The page's terminal takes the place of /dev/tty and /dev/tty1, which the
// runtime opens as descriptors 0, 1 and 2.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  var terminal = Module['terminal'];
  // The line handed over by the page, kept between the suspension of a read
  // and its resumption, when the read is entered again.
  var lida = null;
  var operacoes = {
    read: function (stream, buffer, offset, length) {
      if (length === 0) {
        return 0;
      }
      // The read of descriptor 0 (fd_read, in ASYNCIFY_IMPORTS) waits for a
      // line typed at the page, and gets at most that line (web/terminal/entrada.js),
      // so the C library's buffer holds nothing past it: a key wait, which
      // reads the page's queue itself, and a discard find the rest there.
      // handleSleep is entered on every call: while
      // the program is being resumed it ends the resumption, and only then
      // is the line there to copy. The programs read standard input a byte
      // at a time through the C library's buffer, whose readv asks for
      // nothing in its first part (the zero length above) and fills the
      // buffer with its second: the wait is the whole read's, never that of
      // a part after another one has been filled.
      Asyncify.handleSleep(function (acorda) {
        terminal.leLinha(length, function (bytes) {
          lida = bytes;
          acorda(0);
        });
      });
      if (Asyncify.state !== Asyncify.State.Normal || lida === null) {
        return 0; // suspended: nothing is read now
      }
      var bytes = lida;
      lida = null;
      buffer.set(bytes, offset);
      return bytes.length;
    },
    write: function (stream, buffer, offset, length) {
      terminal.escreve(new Uint8Array(buffer.buffer, buffer.byteOffset + offset, length).slice());
      return length;
    },
  };
  // The report lives in the program's memory file system, which grows a file
  // by an eighth at a time past its first megabyte: tracequeue's longest
  // report (4 MB) would be copied a dozen times over. Doubled, it is copied
  // twice.
  var amplia = MEMFS.expandFileStorage;
  MEMFS.expandFileStorage = function (no, capacidade) {
    var atual = no.contents ? no.contents.length : 0;
    if (capacidade > atual) {
      amplia.call(MEMFS, no, Math.max(capacidade, 2 * atual));
    }
  };
  var dispositivo = FS.makedev(64, 0);
  FS.registerDevice(dispositivo, operacoes);
  FS.unlink('/dev/tty');
  FS.mkdev('/dev/tty', dispositivo);
  FS.unlink('/dev/tty1');
  FS.mkdev('/dev/tty1', dispositivo);
});

// After the first suspension, main's return reaches no one: the program is
// ended then as exit(status) ends it (the C library's streams flushed and
// closed, the atexit functions run, Module.onExit told). An exit() inside the
// program, or a failure, arrives here as the rejection.
Module['postRun'] = [].concat(Module['postRun'] || [], function () {
  if (!Asyncify.currData) {
    return; // main has returned without a suspension: the runtime has ended
  }
  Asyncify.whenDone()
    .then(function (status) {
      exit(status);
    })
    .catch(function (e) {
      if (!(e instanceof ExitStatus)) {
        Module['terminal'].falhou(e);
      }
    });
});

// The report as the program has written it so far (everything written
// before a wait for input has been flushed), or null when there is none.
Module['relatorio'] = function (nome) {
  try {
    return FS.readFile(nome);
  } catch (e) {
    return null;
  }
};

// The WebAssembly is inside this script (SINGLE_FILE): decoded here, it is
// compiled without asking the browser for anything, not even for a data:
// address, which a page's content security policy may refuse.
Module['instantiateWasm'] = function (importacoes, recebe) {
  WebAssembly.instantiate(tryParseAsDataURI(wasmBinaryFile), importacoes).then(
    function (resultado) {
      recebe(resultado.instance, resultado.module);
    },
    function (erro) {
      abort('WebAssembly: ' + erro);
    },
  );
  return {};
};
