// What the program shows, for a screen reader: at every wait for input and
// at the end, the spoken copy of what is new (web/terminal/falado.js) in a
// live region of the page, which a screen reader reads out once; and the
// screen's lines, as spoken, in a list after the terminal, which browse
// mode reads again line by line. The terminal's own rows, drawn a
// character at a time, are not what it reads.
//
//   var anuncio = new Anuncio(regiao, lista); // role="status", aria-live="polite"; an <ol>
//   anuncio.anuncia(texto);                   // the spoken copy's text
//   anuncio.mostra(linhas);                   // the screen's lines, for browse mode

function Anuncio(regiao, lista) {
  this.regiao = regiao;
  this.lista = lista || null;
}

// Each text in an element of its own, so that a text said again (a second
// refused entry) is a new one in the region, and read again.
Anuncio.prototype.anuncia = function (texto) {
  if (texto === '') {
    return;
  }
  var documento = this.regiao.ownerDocument;
  var paragrafo = documento.createElement('p');
  paragrafo.textContent = texto;
  this.regiao.replaceChildren(paragrafo);
};

Anuncio.prototype.mostra = function (linhas) {
  if (!this.lista) {
    return;
  }
  var documento = this.lista.ownerDocument;
  this.lista.replaceChildren.apply(this.lista, linhas.map(function (linha) {
    var item = documento.createElement('li');
    item.textContent = linha;
    return item;
  }));
};

export { Anuncio };
