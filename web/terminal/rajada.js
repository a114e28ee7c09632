// Rajada: what the program writes to the screen between two of its waits,
// gathered and handed to the terminal at once, cut to what the terminal
// keeps.
//
//   var rajada = new Rajada(terminal);
//   rajada.junta(bytes, esc); // a write of the program, and where its first
//                             // ESC is (-1: none; found here if not given)
//   rajada.descarrega();      // at the wait: to the terminal
//
// A program runs from one wait to the next without the page's getting a
// word in, so nothing is shown earlier by writing earlier. The terminal
// keeps its rows and its scrollback, rows + scrollback in all: of a burst
// longer than that (tracequeue's longest trace is 4 MB, some 98000 lines)
// only the tail can be seen, and the terminal is given only that tail. The
// rows the terminal keeps are then the very rows it keeps of the whole
// burst:
//
// - every kept row is one that the tail's line feeds make at the foot of
//   the screen, and holds only the tail's text: the tail has as many line
//   feeds as the terminal keeps rows, and as many again as the screen has
//   rows, for a cursor that starts at the top;
// - the attributes in force at the cut (the colours, which a new row is
//   cleared with, and the cursor's visibility) are given first;
// - the programs move the cursor only with the clear and home of a new
//   screen: where the tail does anything else than text, colours and the
//   cursor's visibility, or the part cut away anything else than those and
//   the clear and home, nothing is cut.

var ESC = 0x1b;
// The terminal's synchronized update (DEC private mode 2026): what is
// written between the two is drawn at once, at the end.
var SINCRONIZA = '\x1b[?2026h';
var SOLTA = '\x1b[?2026l';
var LF = 0x0a;

function Rajada(terminal) {
  this.terminal = terminal;
  this.partes = [];
  // Where each part's first ESC is (-1: none): a part without one (the
  // long trace's blocks) is not searched again at the wait.
  this.escapes = [];
}

Rajada.prototype.junta = function (bytes, esc) {
  if (bytes.length > 0) {
    this.partes.push(bytes);
    this.escapes.push(esc === undefined ? bytes.indexOf(ESC) : esc);
  }
};

Rajada.prototype.vazia = function () {
  return this.partes.length === 0;
};

Rajada.prototype.descarrega = function () {
  var partes = this.partes;
  var escapes = this.escapes;
  if (partes.length === 0) {
    return;
  }
  this.partes = [];
  this.escapes = [];
  var terminal = this.terminal;
  var corte = acha_corte(partes, terminal.options.scrollback + 2 * terminal.rows + 1);
  var inicio = 0;
  if (corte) {
    // Drawn once, when the terminal has parsed it all (a synchronized
    // update): not again after each of the parser's slices.
    terminal.write(SINCRONIZA);
    var estado = estado_antes(partes, escapes, corte);
    if (estado !== null && so_texto_depois(partes, escapes, corte)) {
      terminal.write(estado);
      terminal.write(partes[corte.parte].subarray(corte.byte));
      inicio = corte.parte + 1;
    }
  }
  for (var i = inicio; i < partes.length; i++) {
    terminal.write(partes[i]);
  }
  if (corte) {
    terminal.write(SOLTA);
  }
};

// Just after the line feed that has this many more after it and itself
// ({parte, byte}); null for a burst with fewer.
function acha_corte(partes, linhas) {
  var contadas = 0;
  for (var i = partes.length - 1; i >= 0; i--) {
    var parte = partes[i];
    var fim = parte.length - 1;
    while (fim >= 0) {
      var lf = parte.lastIndexOf(LF, fim);
      if (lf < 0) {
        break;
      }
      if (++contadas === linhas) {
        return { parte: i, byte: lf + 1 };
      }
      fim = lf - 1;
    }
  }
  return null;
}

// A control sequence, CSI parameters final, from the ESC at i: {fim,
// parametros, final}, or null for any other sequence or one cut by the end
// of the part.
function sequencia(parte, i) {
  if (i + 1 >= parte.length || parte[i + 1] !== 0x5b) {
    return null;
  }
  var j = i + 2;
  while (j < parte.length && parte[j] >= 0x20 && parte[j] <= 0x3f) {
    j++;
  }
  if (j >= parte.length || parte[j] < 0x40 || parte[j] > 0x7e) {
    return null;
  }
  var parametros = '';
  for (var k = i + 2; k < j; k++) {
    parametros += String.fromCharCode(parte[k]);
  }
  return { fim: j + 1, parametros: parametros, final: String.fromCharCode(parte[j]) };
}

function visibilidade(s) {
  return s.final !== null && (s.final === 'h' || s.final === 'l') && s.parametros === '?25';
}

function cores(s) {
  return s.final === 'm' && /^[0-9;]*$/.test(s.parametros);
}

// The attributes in force at the cut, as the sequences that set them; null
// where the part cut away does something that they would not give back.
function estado_antes(partes, escapes, corte) {
  var sgr = [];
  var cursor = '';
  for (var i = 0; i <= corte.parte; i++) {
    var parte = partes[i];
    var limite = i === corte.parte ? corte.byte : parte.length;
    var p = escapes[i];
    while (p >= 0 && p < limite) {
      var s = sequencia(parte, p);
      if (s === null || s.fim > limite) {
        return null;
      }
      var texto = '\x1b[' + s.parametros + s.final;
      if (cores(s)) {
        // A reset drops what came before it.
        if (/^(0*)$/.test(s.parametros)) {
          sgr = [];
        }
        sgr.push(texto);
      } else if (visibilidade(s)) {
        cursor = texto;
      } else if (!((s.final === 'J' && s.parametros === '2') ||
                   (s.final === 'H' && s.parametros === ''))) {
        return null;
      }
      p = parte.indexOf(ESC, s.fim);
    }
  }
  return sgr.join('') + cursor;
}

// Whether the tail holds only text, colours and the cursor's visibility.
function so_texto_depois(partes, escapes, corte) {
  for (var i = corte.parte; i < partes.length; i++) {
    var parte = partes[i];
    var p = escapes[i] < 0 ? -1 : parte.indexOf(ESC, i === corte.parte ? corte.byte : escapes[i]);
    while (p >= 0) {
      var s = sequencia(parte, p);
      if (s === null || !(cores(s) || visibilidade(s))) {
        return false;
      }
      p = parte.indexOf(ESC, s.fim);
    }
  }
  return true;
}

export { Rajada };
