// What the program shows, for a screen reader: at every wait for input the
// screen's text as it stands then (the prompt and what came before it on the
// cleared screen, or the results and the question), in a live region of the
// page, which a screen reader reads out once. The terminal's own rows, drawn
// a character at a time, are not what it reads.
//
//   var anuncio = new Anuncio(elemento); // role="status", aria-live="polite"
//   anuncio.anuncia(linhas);             // the screen's lines, as text

function Anuncio(regiao) {
  this.regiao = regiao;
  this.ultimo = null;
}

Anuncio.prototype.anuncia = function (linhas) {
  var texto = linhas
    .map(function (linha) {
      return linha.replace(/\s+$/, '');
    })
    .filter(function (linha) {
      return linha !== '';
    })
    .join('\n');
  if (texto === this.ultimo) {
    return;
  }
  this.ultimo = texto;
  this.regiao.textContent = texto;
};

export { Anuncio };
