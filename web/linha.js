// The line editor of the page's terminal: the line discipline that a POSIX
// terminal's driver gives a program, as an xterm.js addon. It takes what is
// typed (entrada, one input event of the terminal at a time), echoes it on
// the terminal and hands it over to the input queue (web/entrada.js) as
// entries: a line, a key, the end of the input.
//
// In the line mode (a terminal's canonical mode) the typed text is echoed,
// Backspace erases the last character (all the bytes of a UTF-8 one; a
// control character shows as ^X and erases as such, a tab as the blanks up
// to its tab stop), Ctrl-U erases the line, Ctrl-W a word, Enter hands the
// line over with an LF (a carriage return is a line break), Ctrl-D hands it
// over as it is, or ends the input at the start of a line. In the key mode
// (the program waits for a key: a terminal's raw mode) nothing is echoed and
// the characters of one input event are the bytes of one key (an arrow is
// ESC [ A), a carriage return as an LF. In both, Ctrl-C and Ctrl-\ are the
// interrupt and quit signals, which end the program; Ctrl-Z does nothing,
// as a page has no job control.
//
//   var editor = new EditorDeLinha(fila, { sinal: function (numero) {} });
//   terminal.loadAddon(editor);   // the terminal it echoes on
//   editor.entrada(texto);        // one input event
//   editor.modoTecla(true/false); // the program's key mode, or line mode
//   editor.descarta();            // drops the line being edited
//   editor.dispose();             // no more input taken, nothing echoed
//
// fila is what the entries go to: poeLinha(bytes), poeTecla(bytes),
// poeFim(). The editor hands over nothing else; what the queue holds and how
// the program reads it is the queue's part.
'use strict';

(function () {
  var codifica = new TextEncoder();

  function EditorDeLinha(fila, ganchos) {
    this.fila = fila;
    this.aoSinal = ganchos.sinal;
    this.terminal = null;
    this.linha = []; // the line being edited: {bytes, largura}
    this.colunaInicial = 0; // the screen column where the line began
    this.modoDeTecla = false;
  }

  EditorDeLinha.prototype.activate = function (terminal) {
    this.terminal = terminal;
  };

  EditorDeLinha.prototype.dispose = function () {
    this.terminal = null;
    this.linha = [];
  };

  EditorDeLinha.prototype.eco = function (texto) {
    this.terminal.write(texto);
  };

  // The line's bytes, and the line emptied.
  EditorDeLinha.prototype.tiraLinha = function () {
    var total = 0;
    this.linha.forEach(function (c) {
      total += c.bytes.length;
    });
    var bytes = new Uint8Array(total);
    var i = 0;
    this.linha.forEach(function (c) {
      bytes.set(c.bytes, i);
      i += c.bytes.length;
    });
    this.linha = [];
    return bytes;
  };

  EditorDeLinha.prototype.larguraDaLinha = function () {
    return this.linha.reduce(function (soma, c) {
      return soma + c.largura;
    }, 0);
  };

  EditorDeLinha.prototype.apaga = function () {
    var c = this.linha.pop();
    if (c) {
      this.eco('\b \b'.repeat(c.largura));
    }
    return c;
  };

  function espaco(c) {
    return c && c.bytes.length === 1 && (c.bytes[0] === 0x20 || c.bytes[0] === 0x09);
  }

  // One character typed in the line mode.
  EditorDeLinha.prototype.caractereDeLinha = function (ch) {
    var codigo = ch.codePointAt(0);
    if (ch === '\r' || ch === '\n') {
      this.eco('\r\n');
      var linha = this.tiraLinha();
      var comFim = new Uint8Array(linha.length + 1);
      comFim.set(linha);
      comFim[linha.length] = 0x0a;
      this.fila.poeLinha(comFim);
    } else if (codigo === 0x7f || codigo === 0x08) {
      this.apaga();
    } else if (codigo === 0x15) {
      while (this.apaga()) {}
    } else if (codigo === 0x17) {
      while (espaco(this.linha[this.linha.length - 1])) {
        this.apaga();
      }
      while (this.linha.length > 0 && !espaco(this.linha[this.linha.length - 1])) {
        this.apaga();
      }
    } else if (codigo === 0x04) {
      // The end of the input at the start of a line; elsewhere the line is
      // handed over as it is.
      if (this.linha.length > 0) {
        this.fila.poeLinha(this.tiraLinha());
      } else {
        this.fila.poeFim();
      }
    } else if (codigo === 0x1a) {
      // No job control in a page: Ctrl-Z does nothing.
    } else {
      if (this.linha.length === 0) {
        this.colunaInicial = this.terminal.buffer.active.cursorX;
      }
      var largura = 1;
      var eco = ch;
      if (codigo === 0x09) {
        largura = 8 - ((this.colunaInicial + this.larguraDaLinha()) % 8);
      } else if (codigo < 0x20) {
        eco = '^' + String.fromCharCode(codigo + 0x40);
        largura = 2;
      }
      this.eco(eco);
      this.linha.push({ bytes: codifica.encode(ch), largura: largura });
    }
  };

  // One input event of the terminal: a key, or a paste (xterm.js gives each
  // as one onData).
  EditorDeLinha.prototype.entrada = function (texto) {
    if (!this.terminal) {
      return;
    }
    var tecla = [];
    for (var ch of texto) {
      if (ch === '\x03' || ch === '\x1c') {
        if (!this.modoDeTecla) {
          this.eco(ch === '\x03' ? '^C' : '^\\');
        }
        this.aoSinal(ch === '\x03' ? 2 : 3);
        return;
      }
      if (this.modoDeTecla) {
        tecla.push(ch === '\r' ? '\n' : ch);
      } else {
        this.caractereDeLinha(ch);
      }
    }
    if (tecla.length > 0) {
      this.fila.poeTecla(codifica.encode(tecla.join('')));
    }
  };

  // Leaving the line mode hands over the line being edited, as a terminal
  // does when its canonical mode is switched off: its bytes are read as
  // those of a key.
  EditorDeLinha.prototype.modoTecla = function (tecla) {
    if (tecla && !this.modoDeTecla && this.linha.length > 0) {
      this.fila.poeTecla(this.tiraLinha());
    }
    this.modoDeTecla = tecla;
  };

  EditorDeLinha.prototype.descarta = function () {
    this.linha = [];
  };

  window.EditorDeLinha = EditorDeLinha;
})();
