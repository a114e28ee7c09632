// The columns the room allows: the terminal takes as many columns as its
// place on the page has room for, 80 where there is room and fewer on a
// narrow screen (a phone, a window at 200 % zoom), where the programs'
// longer lines wrap as they do in a terminal of that width (the programs
// move the cursor only by clearing the screen); it follows a resize or a
// rotation. Below 80 columns the letters go from 16 to 13 px, so that more
// of a line fits and it stays readable. An xterm.js addon, on the fit
// addon's measure of the room (@xterm/addon-fit).

import { FitAddon } from '@xterm/addon-fit';

var MAXIMO = 80;
var MINIMO = 20;
var LINHAS = 25;
var GRANDE = 16;
var PEQUENA = 13;

function AjusteDeLargura() {
  this._fit = new FitAddon();
  this._terminal = null;
  this._ouvinte = null;
}

AjusteDeLargura.prototype.activate = function (terminal) {
  var ajuste = this;
  this._terminal = terminal;
  terminal.loadAddon(this._fit);
  this._ouvinte = function () {
    ajuste.ajusta();
  };
  window.addEventListener('resize', this._ouvinte);
  this.ajusta();
};

// The columns that fit at a letter size, as the fit addon measures them.
AjusteDeLargura.prototype._colunas = function (tamanho) {
  if (this._terminal.options.fontSize !== tamanho) {
    this._terminal.options.fontSize = tamanho;
  }
  var medida = this._fit.proposeDimensions();
  return medida && medida.cols > 0 ? medida.cols : MAXIMO;
};

AjusteDeLargura.prototype.ajusta = function () {
  var terminal = this._terminal;
  if (!terminal || !terminal.element) {
    return;
  }
  var colunas = this._colunas(GRANDE);
  if (colunas < MAXIMO) {
    colunas = this._colunas(PEQUENA);
  }
  colunas = Math.max(MINIMO, Math.min(MAXIMO, colunas));
  if (colunas !== terminal.cols || terminal.rows !== LINHAS) {
    terminal.resize(colunas, LINHAS);
  }
};

AjusteDeLargura.prototype.dispose = function () {
  window.removeEventListener('resize', this._ouvinte);
  this._fit.dispose();
};

export { AjusteDeLargura };
