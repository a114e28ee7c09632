// What the teacher's link's address says and the address of a run
// (web/estudo/ligacao.js): per program, the names of its entries in the
// address; the steps an address asks the page to type; a start's runs that
// a run's address carries, and the address itself.
//
//   plano(PROGRAMAS.finqueue, new URLSearchParams('?lambda=7&mi=1&k=9'))
//     // [{tipo: 'linha', texto: '7\r'}, ...]
//   corridasAte(p, anteriores, entradas) // the runs the address of this one carries
//   par(p, i, texto)                     // 'lambda=7', the i-th entry's
//   endereco(href, pares)                // the page's address with them

// Per program, the address's names of its entries (after its prompts), in
// the order it asks for them; which are floats; the keys between two runs;
// whether a run depends on the runs before it.

var PROGRAMAS = {
  finqueue: { nomes: ['lambda', 'mi', 'k'], floats: [true, true, false], teclas: ['s'] },
  multiqueue: { nomes: ['lambda', 'mi', 'c'], floats: [true, true, false], teclas: ['s'] },
  lossqueue: { nomes: ['lambda', 'mi', 'c'], floats: [false, false, false], teclas: ['s'] },
  // The key that goes on after the trace, then the continue question's.
  tracequeue: { nomes: ['chegadas', 'lambda', 'mi'], floats: [false, false, false], teclas: ['\r', 's'], encadeadas: true },
};

function semControles(texto) {
  return texto.replace(/[\u0000-\u001f\u007f-\u009f]/g, '');
}

// A decimal comma, as a Portuguese teacher writes 7,5, is the program's
// point, as the entry bar under the terminal makes it.
function comPonto(texto) {
  return texto.replace(/,/g, '.');
}

// The steps that the address asks for: each entry a line, the keys
// between two runs; up to the first entry it lacks.
function plano(p, parametros) {
  var listas = p.nomes.map(function (nome) {
    return parametros.getAll(nome);
  });
  var passos = [];
  var corridas = Math.max.apply(null, listas.map(function (l) {
    return l.length;
  }));
  for (var r = 0; r < corridas; r++) {
    if (r > 0) {
      p.teclas.forEach(function (tecla) {
        passos.push({ tipo: 'tecla', texto: tecla });
      });
    }
    for (var i = 0; i < listas.length; i++) {
      if (listas[i][r] === undefined) {
        return passos;
      }
      passos.push({ tipo: 'linha', texto: comPonto(semControles(listas[i][r])) + '\r' });
    }
  }
  return passos;
}

// A run's entries as the program stored them (after them, what it adds),
// and the runs before it when they lead to it (tracequeue's generator).
function corridasAte(p, anteriores, entradas) {
  var valores = entradas.slice(0, p.nomes.length);
  return p.encadeadas ? anteriores.concat([valores]) : [valores];
}

function par(p, i, texto) {
  return encodeURIComponent(p.nomes[i]) + '=' + encodeURIComponent(texto);
}

function endereco(href, pares) {
  return href.split(/[?#]/)[0] + '?' + pares.join('&');
}

export { corridasAte, endereco, par, plano, PROGRAMAS };
