// The entry bar under the terminal: what a phone or a tablet types with, and
// a mouse, a screen reader's form mode or voice control as well. At a wait
// for a line it holds a field labelled with the program's prompt, which
// offers a phone's numeric keyboard with a decimal point (inputmode
// "decimal") and a key to send (enterkeyhint); at a wait for a key, the keys
// that the question takes, to touch: S and N where it asks whether to go on,
// one key (Enter) where any key goes on; at the program's end, Enter, which
// starts it again. An xterm.js addon: whatever the bar sends goes into the
// terminal's own input (its onData), as typed there, so the line editor
// echoes it and the program reads the bytes of the same keys on a hardware
// keyboard: the field's line and Enter, the letter s or n, Enter.
//
//   var barra = new BarraDeEntrada(document.getElementById('barra'));
//   terminal.loadAddon(barra);  // the terminal it types into and reads
//   barra.espera(estado);       // the page's state: linha, tecla, fim, ...
//
// Which keys a question takes, and the prompt that labels the field, are
// read from the screen's text, for the bar's looks only: the program's
// texts decide nothing else here. A comma typed in the field becomes a
// point, as it shows there, since the programs read a decimal point and the
// decimal keyboard of a phone set to Portuguese has only a comma.
//
// The bar's element holds a form with a part for each kind of wait
// ([data-parte="linha"], [data-parte="tecla"]); in the second, the buttons
// [data-tecla] s, n, continua (Enter) and recomeca (Enter at the end).

var BYTES = { s: 's', n: 'n', continua: '\r', recomeca: '\r' };
var ROTULO = 'Entrada';
var PERGUNTA = 'Responda com uma tecla';
var QUALQUER = 'Uma tecla continua';
var FIM = 'O programa terminou';

function BarraDeEntrada(elemento) {
  this.elemento = elemento;
  this.terminal = null;
  this.linha = elemento.querySelector('[data-parte="linha"]');
  this.teclas = elemento.querySelector('[data-parte="tecla"]');
  this.campo = elemento.querySelector('input');
  this.rotulo = this.linha.querySelector('.barra-rotulo');
  this.pergunta = this.teclas.querySelector('.barra-rotulo');
  this.botoes = Array.prototype.slice.call(elemento.querySelectorAll('[data-tecla]'));
  this.ouvintes = [];
}

BarraDeEntrada.prototype.ouve = function (alvo, tipo, trata) {
  alvo.addEventListener(tipo, trata);
  this.ouvintes.push([alvo, tipo, trata]);
};

BarraDeEntrada.prototype.activate = function (terminal) {
  var barra = this;
  this.terminal = terminal;
  this.ouve(this.elemento, 'submit', function (evento) {
    evento.preventDefault();
    var texto = barra.campo.value;
    barra.campo.value = '';
    barra.digita(texto + '\r');
  });
  this.ouve(this.campo, 'input', function () {
    var campo = barra.campo;
    if (campo.value.indexOf(',') !== -1) {
      var cursor = campo.selectionStart;
      campo.value = campo.value.replace(/,/g, '.');
      campo.setSelectionRange(cursor, cursor);
    }
  });
  this.botoes.forEach(function (botao) {
    barra.ouve(botao, 'click', function () {
      barra.digita(BYTES[botao.getAttribute('data-tecla')]);
    });
  });
};

BarraDeEntrada.prototype.dispose = function () {
  this.ouvintes.forEach(function (o) {
    o[0].removeEventListener(o[1], o[2]);
  });
  this.ouvintes = [];
  this.terminal = null;
};

BarraDeEntrada.prototype.digita = function (texto) {
  if (this.terminal) {
    this.terminal.input(texto);
  }
};

// The screen's rows, as text.
BarraDeEntrada.prototype.linhas = function () {
  var buffer = this.terminal.buffer.active;
  var linhas = [];
  for (var y = 0; y < this.terminal.rows; y++) {
    var linha = buffer.getLine(buffer.baseY + y);
    linhas.push(linha ? linha.translateToString(true) : '');
  }
  return linhas;
};

// The prompt: the text before the cursor, on its row and on the rows that
// it wrapped from, without its colon.
BarraDeEntrada.prototype.prompt = function () {
  var buffer = this.terminal.buffer.active;
  var y = buffer.baseY + buffer.cursorY;
  var linha = buffer.getLine(y);
  if (!linha) {
    return '';
  }
  var texto = linha.translateToString(false, 0, buffer.cursorX);
  while (linha.isWrapped && y > 0) {
    y--;
    linha = buffer.getLine(y);
    texto = linha.translateToString(false) + texto;
  }
  return texto.trim().replace(/\s*:$/, '');
};

// The question on the screen, from its last rows: the keys it takes, s
// and n where it names them ("(S)" and "(N)"), else the one that goes on;
// and its text, the row that asks.
BarraDeEntrada.prototype.perguntaDaTela = function () {
  var fim = this.linhas().map(function (l) {
    return l.trim();
  }).filter(function (l) {
    return l !== '';
  }).slice(-3);
  var texto = fim.join('\n');
  if (/\(s\)/i.test(texto) && /\(n\)/i.test(texto)) {
    var pergunta = fim.filter(function (l) {
      return /\?$/.test(l);
    })[0];
    return { teclas: ['s', 'n'], texto: pergunta || PERGUNTA };
  }
  return { teclas: ['continua'], texto: QUALQUER };
};

// Shows the part for the page's state; the focus, when it was in the bar,
// goes to the part shown. Other states (the program running, loading)
// leave the bar as it is, so that nothing moves between two waits.
BarraDeEntrada.prototype.espera = function (estado) {
  if (!this.terminal || (estado !== 'linha' && estado !== 'tecla' && estado !== 'fim')) {
    return;
  }
  var tinhaFoco = this.elemento.contains(document.activeElement);
  var teclas = [];
  if (estado === 'linha') {
    var prompt = this.prompt();
    if (prompt !== '') {
      this.rotulo.textContent = prompt;
    } else if (this.linha.hidden) {
      this.rotulo.textContent = ROTULO;
    }
  } else {
    var pergunta = estado === 'fim' ? { teclas: ['recomeca'], texto: FIM } : this.perguntaDaTela();
    teclas = pergunta.teclas;
    this.pergunta.textContent = pergunta.texto;
  }
  this.linha.hidden = estado !== 'linha';
  this.teclas.hidden = estado === 'linha';
  this.botoes.forEach(function (botao) {
    botao.hidden = teclas.indexOf(botao.getAttribute('data-tecla')) === -1;
  });
  var foco = document.activeElement;
  if (tinhaFoco && (!this.elemento.contains(foco) || foco.closest('[hidden]'))) {
    var primeiro = estado === 'linha' ? this.campo : this.botoes.filter(function (b) {
      return !b.hidden;
    })[0];
    if (primeiro) {
      primeiro.focus();
    }
  }
};

export { BarraDeEntrada };
