// The line editor of the page's terminal: the line discipline that a POSIX
// terminal's driver gives a program, as an xterm.js addon. It takes what is
// typed (entrada, one input event of the terminal at a time), echoes it on
// the terminal and hands it over to the input queue (web/terminal/entrada.js) as
// entries: a line, a key, the end of the input.
//
// In the line mode (a terminal's canonical mode) the typed text is echoed,
// Backspace erases the last character (all the bytes of a UTF-8 one; a
// control character shows as ^X and erases as such, a tab as the blanks up
// to its tab stop, a wide character as its two columns; the editor knows
// where the terminal wrapped the echo, and erases back across the wrap),
// Ctrl-U erases the line, Ctrl-W a word, Enter hands the line over with an
// LF (a carriage return is a line break), Ctrl-D hands it over as it is, or
// ends the input at the start of a line. In the key mode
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

var codifica = new TextEncoder();

function EditorDeLinha(fila, ganchos) {
  this.fila = fila;
  this.aoSinal = ganchos.sinal;
  this.terminal = null;
  // The line being edited, one entry a character: its bytes, the cells
  // that its echo took (pecas) and where the cursor stood after it (fim).
  this.linha = [];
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

// The columns that the terminal gives a character: two for the wide ones
// of East Asia, none for a combining mark (which joins the cell before).
var largos = [
  [0x1100, 0x115f], [0x2329, 0x232a], [0x2e80, 0x303e], [0x3040, 0xa4cf],
  [0xac00, 0xd7a3], [0xf900, 0xfaff], [0xfe10, 0xfe19], [0xfe30, 0xfe6f],
  [0xff00, 0xff60], [0xffe0, 0xffe6], [0x20000, 0x2fffd], [0x30000, 0x3fffd],
];
var juntos = [[0x0300, 0x036f], [0x200b, 0x200f], [0x20d0, 0x20ff], [0xfe00, 0xfe0f]];
function dentro(codigo, faixas) {
  return faixas.some(function (f) {
    return codigo >= f[0] && codigo <= f[1];
  });
}
function largura(codigo) {
  return dentro(codigo, juntos) ? 0 : dentro(codigo, largos) ? 2 : 1;
}

// Where the cursor stands after the line's echo, as the terminal puts it:
// linha counts the rows from the one where the line began; a coluna equal
// to the terminal's width is the cursor past the last column, which the
// next character wraps.
EditorDeLinha.prototype.fimDaLinha = function () {
  var ultimo = this.linha[this.linha.length - 1];
  return ultimo ? ultimo.fim : { linha: 0, coluna: this.colunaInicial };
};

// The echo of ch and where it goes: the pieces of text it writes, each at
// its row and column, the way the terminal wraps them at the last column
// (a wide character that does not fit there goes whole to the next row).
EditorDeLinha.prototype.pecasDoEco = function (ch) {
  var colunas = this.terminal.cols;
  var fim = this.fimDaLinha();
  var linha = fim.linha;
  var coluna = fim.coluna;
  var pecas = [];
  var codigo = ch.codePointAt(0);
  if (codigo === 0x09) {
    // To the next tab stop, within the row.
    coluna = Math.min(coluna, colunas - 1);
    var parada = Math.min(coluna - (coluna % 8) + 8, colunas - 1);
    pecas.push({ linha: linha, coluna: coluna, texto: ' '.repeat(parada - coluna), tab: true });
    coluna = parada;
  } else {
    var partes = codigo < 0x20 ? ['^', String.fromCharCode(codigo + 0x40)] : [ch];
    partes.forEach(function (texto) {
      var w = largura(texto.codePointAt(0));
      if (w > 0 && coluna + w > colunas) {
        linha++;
        coluna = 0;
      }
      pecas.push({ linha: linha, coluna: coluna, texto: texto, largura: w });
      coluna += w;
    });
  }
  return { pecas: pecas, fim: { linha: linha, coluna: coluna } };
};

// Erases the last n characters of the line (all of it when n is larger):
// blanks over the cells their echo took, on whichever rows, and the
// cursor back where the rest of the line leaves it. Returns how many went.
EditorDeLinha.prototype.apaga = function (n) {
  var colunas = this.terminal.cols;
  var cursor = this.fimDaLinha();
  var eco = '';
  // Moves relative to the cursor, as Backspace would: where the line's
  // first column was read before the terminal had taken all its writes
  // (typed ahead of a prompt), the erase still goes back from where the
  // cursor is. Past the last column, it is put back on the last one first.
  function vai(linha, coluna) {
    if (cursor.linha > linha) {
      eco += '\x1b[' + (cursor.linha - linha) + 'A';
    } else if (cursor.linha < linha) {
      eco += '\x1b[' + (linha - cursor.linha) + 'B';
    }
    var de = cursor.coluna;
    if (de >= colunas) {
      de = colunas - 1;
      eco += '\x1b[' + colunas + 'G';
    }
    if (coluna < de) {
      eco += '\x1b[' + (de - coluna) + 'D';
    } else if (coluna > de) {
      eco += '\x1b[' + (coluna - de) + 'C';
    }
    cursor = { linha: linha, coluna: coluna };
  }
  var apagados = 0;
  while (apagados < n && this.linha.length > 0) {
    var c = this.linha.pop();
    c.pecas.forEach(function (p) {
      var w = p.tab ? p.texto.length : p.largura;
      if (w > 0) {
        vai(p.linha, p.coluna);
        eco += ' '.repeat(w);
        cursor.coluna += w;
      }
    });
    apagados++;
  }
  if (apagados > 0) {
    var fim = this.fimDaLinha();
    var ultima = null;
    if (fim.coluna >= colunas) {
      this.linha.forEach(function (c) {
        c.pecas.forEach(function (p) {
          if (p.largura > 0) {
            ultima = p;
          }
        });
      });
    }
    if (ultima) {
      // Past the last column: only writing the last cell again puts the
      // cursor there.
      vai(ultima.linha, ultima.coluna);
      eco += ultima.texto;
    } else if (fim.coluna >= colunas) {
      // Past the last column of the prompt: where the next character
      // would go.
      vai(fim.linha + 1, 0);
    } else {
      vai(fim.linha, fim.coluna);
    }
    this.eco(eco);
  }
  return apagados;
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
    this.apaga(1);
  } else if (codigo === 0x15) {
    this.apaga(this.linha.length);
  } else if (codigo === 0x17) {
    var i = this.linha.length;
    while (i > 0 && espaco(this.linha[i - 1])) {
      i--;
    }
    while (i > 0 && !espaco(this.linha[i - 1])) {
      i--;
    }
    this.apaga(this.linha.length - i);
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
      this.colunaInicial = Math.min(this.terminal.buffer.active.cursorX, this.terminal.cols);
    }
    var eco = this.pecasDoEco(ch);
    this.eco(eco.pecas.map(function (p) {
      return p.tab ? '\t' : p.texto;
    }).join(''));
    this.linha.push({ bytes: codifica.encode(ch), pecas: eco.pecas, fim: eco.fim });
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

export { EditorDeLinha };
