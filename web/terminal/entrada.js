// The input queue of the page's terminal and the program's waits on it: what
// the line editor (web/terminal/linha.js) has handed over and the program has not yet
// read, and the one read the program is suspended in, if any. The program
// reads standard input a line at a time (its read of descriptor 0, in
// web/programa/pre.js) and keys a byte at a time (web/programa/terminal.js); a read that finds
// nothing to take records its wait, and the queue resumes it, through the
// callback it was given, once the input holds what it waits for.
//
//   var fila = new FilaDeEntrada({ aoEsperar: function (tipo) {}, aoRetomar: function () {} });
//   fila.poeLinha(bytes); fila.poeTecla(bytes); fila.poeFim(); // from the editor
//   fila.atende();              // after each input event: serves the wait
//   fila.leLinha(maximo, pronto); fila.tecla(pronto); fila.resto(); // the program's reads
//   fila.descarta();            // drops what has not been read
//   fila.esperando();           // 'linha', 'tecla' or null
//   fila.fecha();               // the end of the program: no wait served again
//
// aoEsperar(tipo) is told when a read has to wait, aoRetomar() just before a
// wait is served, with the program resumed.

function confere(condicao, texto) {
  if (!condicao) {
    throw new Error('fila de entrada: ' + texto);
  }
}

function FilaDeEntrada(ganchos) {
  this.aoEsperar = ganchos.aoEsperar;
  this.aoRetomar = ganchos.aoRetomar;
  // The entries handed over and not yet read, oldest first:
  // {tipo: 'linha'|'tecla'|'fim', bytes, pos}.
  this.entradas = [];
  this.espera = null; // the program's wait: {tipo: 'linha'|'tecla', maximo, pronto}
  this.restoDaTecla = false; // entradas[0] holds more bytes of the last key
  this.aberta = true;
}

// --- Filled by the line editor ------------------------------------------
//
// What the program relies on, and the queue keeps:
//
// - A line entry ends at its LF: it holds an LF only as its last byte (a
//   line that Ctrl-D hands over unfinished has none). The read of a line
//   stops there, so one read gives at most one line, and the C library's
//   buffer never holds input past the line being read: what the program
//   has not asked for stays here, where a key wait finds it and a discard
//   drops it.
// - Only key entries are incomplete: a line wait is served once a whole
//   line is there, a line entry, the end of the input, or an LF in a key
//   entry (a key's input event that goes on past the key with a line, as
//   a paste of s5 and Enter at tracequeue's continue question does). The
//   bytes of a key entry before it (left by a key wait) are read first, as
//   part of the line.
// - Every key wait in a question is followed by a discard (console's
//   pergunta), which drops the rest of the key's input event and anything
//   typed after it, so a question's answer never reaches the entry after
//   it. A key wait that is not pergunta's (tracequeue's two getch, its
//   continue question among them) leaves the rest of its event for the
//   next read, as a terminal would.
// - A wait is served after a whole input event is in the queue (the page
//   calls atende then), or at once when it begins: the program, resumed,
//   may change the editor's mode, which must not happen in the middle of
//   an event.
//
// The first is checked as the entries come in; the second holds by their
// kinds, since only poeTecla makes an entry that a line wait does not take
// as whole (and the line editor hands over the line being edited, when the
// key mode begins, through it).

FilaDeEntrada.prototype.poeLinha = function (bytes) {
  var lf = bytes.indexOf(0x0a);
  confere(bytes.length > 0, 'an empty line entry');
  confere(lf === -1 || lf === bytes.length - 1, 'a line entry with an LF before its end');
  this.entradas.push({ tipo: 'linha', bytes: bytes, pos: 0 });
};

FilaDeEntrada.prototype.poeTecla = function (bytes) {
  confere(bytes.length > 0, 'an empty key entry');
  this.entradas.push({ tipo: 'tecla', bytes: bytes, pos: 0 });
};

FilaDeEntrada.prototype.poeFim = function () {
  this.entradas.push({ tipo: 'fim', bytes: null, pos: 0 });
};

// --- The program's reads --------------------------------------------------

// Serves the program's wait, when the input holds what it waits for.
FilaDeEntrada.prototype.atende = function () {
  var espera = this.espera;
  if (!espera || !this.aberta) {
    return;
  }
  if (espera.tipo === 'tecla') {
    if (this.entradas.length === 0) {
      return;
    }
    this.espera = null;
    this.aoRetomar();
    espera.pronto(this.proximoByte());
    return;
  }
  // A line: only when a whole one is there (or the end of the input).
  var inteira = this.entradas.some(function (e) {
    return e.tipo !== 'tecla' || e.bytes.indexOf(0x0a, e.pos) !== -1;
  });
  if (!inteira) {
    return;
  }
  this.espera = null;
  this.aoRetomar();
  if (this.entradas[0].tipo === 'fim') {
    this.entradas.shift();
    espera.pronto(new Uint8Array(0));
    return;
  }
  var saida = [];
  while (saida.length < espera.maximo && this.entradas.length > 0 && this.entradas[0].tipo !== 'fim') {
    var entrada = this.entradas[0];
    var byte = entrada.bytes[entrada.pos++];
    saida.push(byte);
    var acabou = entrada.pos === entrada.bytes.length;
    if (acabou) {
      this.entradas.shift();
    }
    if (byte === 0x0a || (acabou && entrada.tipo === 'linha')) {
      break;
    }
  }
  this.restoDaTecla = false;
  espera.pronto(new Uint8Array(saida));
};

// The next byte for a key, -1 at the end of the input.
FilaDeEntrada.prototype.proximoByte = function () {
  var entrada = this.entradas[0];
  var byte = entrada.tipo === 'fim' ? -1 : entrada.bytes[entrada.pos++];
  this.restoDaTecla = entrada.tipo !== 'fim' && entrada.pos < entrada.bytes.length;
  if (!this.restoDaTecla) {
    this.entradas.shift();
  }
  return byte;
};

FilaDeEntrada.prototype.espere = function (espera) {
  if (!this.aberta) {
    return; // the program has ended: its read is never resumed
  }
  this.espera = espera;
  this.atende();
  if (this.espera) {
    this.aoEsperar(espera.tipo);
  }
};

// A line: at most maximo bytes, up to its LF. pronto(bytes) gets them; no
// bytes at the end of the input.
FilaDeEntrada.prototype.leLinha = function (maximo, pronto) {
  this.espere({ tipo: 'linha', maximo: maximo, pronto: pronto });
};

// A key's first byte; pronto(byte) gets it, -1 at the end of the input.
FilaDeEntrada.prototype.tecla = function (pronto) {
  this.espere({ tipo: 'tecla', pronto: pronto });
};

// The next byte of the key's input event, or -1: never waits.
FilaDeEntrada.prototype.resto = function () {
  if (!this.restoDaTecla) {
    return -1;
  }
  return this.proximoByte();
};

FilaDeEntrada.prototype.descarta = function () {
  this.entradas = [];
  this.restoDaTecla = false;
};

FilaDeEntrada.prototype.esperando = function () {
  return this.espera && this.aberta ? this.espera.tipo : null;
};

FilaDeEntrada.prototype.fecha = function () {
  this.aberta = false;
  this.espera = null;
};

export { FilaDeEntrada };
