// The study panel's texts as shown and as spoken. A symbol with its index
// written the plain way, p_n, shows as p with a subscript n and is spoken
// "p de n" (a screen reader says "p sublinha n" of the plain text); a
// decimal point is spoken as a comma, as the terminal's spoken copy says
// it (web/terminal/falado.js), since a Portuguese voice reads 0.857143 as
// a number in thousands. The values shown stay as the programs print them.
//
//   partes('p_K = 0.5')  // [{ texto: 'p' }, { indice: 'K' }, { texto: ' = 0.5' }]
//   falado('p_K = 0.5')  // 'p de K = 0,5'
//   diferem(texto)       // whether the spoken form is not the text itself
//   escreve(elemento, texto) // the text in a page's element, shown and spoken

import { falada } from '../terminal/falado.js';

// A letter, its underscore and its index, not inside a word.
var INDICE = /(^|[^0-9A-Za-z_])([A-Za-z])_([0-9A-Za-z]+)/g;

function partes(texto) {
  var lista = [];
  var desde = 0;
  INDICE.lastIndex = 0;
  for (var m = INDICE.exec(texto); m; m = INDICE.exec(texto)) {
    var letra = m.index + m[1].length;
    if (letra + 1 > desde) {
      lista.push({ texto: texto.slice(desde, letra + 1) });
    }
    lista.push({ indice: m[3] });
    desde = m.index + m[0].length;
  }
  if (desde < texto.length || lista.length === 0) {
    lista.push({ texto: texto.slice(desde) });
  }
  return lista;
}

function falado(texto) {
  return falada(texto.replace(INDICE, '$1$2 de $3'));
}

function diferem(texto) {
  return falado(texto) !== texto;
}

// The text in the element: as it is, or, where it is spoken otherwise,
// shown with its indices as subscripts and hidden
// from a screen reader, beside its spoken form, shown to none.
function escreve(e, texto) {
  var lista = partes(texto);
  if (lista.length === 1 && !diferem(texto)) {
    e.textContent = texto;
    return;
  }
  var visto = document.createElement('span');
  visto.setAttribute('aria-hidden', 'true');
  lista.forEach(function (parte) {
    if (parte.indice === undefined) {
      visto.appendChild(document.createTextNode(parte.texto));
    } else {
      var sub = document.createElement('sub');
      sub.textContent = parte.indice;
      visto.appendChild(sub);
    }
  });
  var dito = document.createElement('span');
  dito.className = 'para-leitor';
  dito.textContent = falado(texto);
  e.textContent = '';
  e.appendChild(visto);
  e.appendChild(dito);
}

export { diferem, escreve, falado, partes };
