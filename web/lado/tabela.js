// The table of a start's runs, side by side: one column per run, one row
// per line that the program printed into its report for a run, its
// entries' echo first, then its results; each cell the value as printed,
// or nothing where that run printed no such line (multiqueue says that a
// system is unstable only for such a run). The lines are the program's own,
// from its export (web/lado/resultados_<program>.cpp): nothing here is
// computed, only laid out. Pure, node-tested (tests/pagina/lado.test.mjs).
//
//   var t = new TabelaDeCorridas();
//   t.junta(numero, { entradas: [{rotulo, valor}], resultados: [...] }); // a run's column
//   t.corridas                // [{numero, entradas, resultados}], in order
//   t.linhas()                // [{parte: 'entradas' | 'resultados', rotulo, valores: [texto | null]}]
//   t.csv()                   // the table as CSV text
//   t.json(); TabelaDeCorridas.de(json)  // kept and read back

var PARTES = ['entradas', 'resultados'];
var NOMES = { entradas: 'Entrada', resultados: 'Resultado' };

function TabelaDeCorridas(corridas) {
  this.corridas = corridas ? corridas.slice() : [];
}

TabelaDeCorridas.prototype.junta = function (numero, linhas) {
  this.corridas.push({ numero: numero, entradas: linhas.entradas, resultados: linhas.resultados });
};

// A row's name: the label as printed, without the space before its value.
function nome(rotulo) {
  return rotulo.replace(/\s+$/, '');
}

TabelaDeCorridas.prototype.linhas = function () {
  var corridas = this.corridas;
  var todas = [];
  PARTES.forEach(function (parte) {
    var porRotulo = new Map();
    corridas.forEach(function (corrida, j) {
      corrida[parte].forEach(function (linha) {
        var fila = porRotulo.get(linha.rotulo);
        if (!fila) {
          fila = { parte: parte, rotulo: nome(linha.rotulo), valores: corridas.map(function () {
            return null;
          }) };
          porRotulo.set(linha.rotulo, fila);
          todas.push(fila);
        }
        fila.valores[j] = linha.valor;
      });
    });
  });
  return todas;
};

// A CSV field: quoted where it holds a quote, a comma or a line break.
function campo(texto) {
  texto = String(texto);
  return /[",\r\n]/.test(texto) ? '"' + texto.replace(/"/g, '""') + '"' : texto;
}

TabelaDeCorridas.prototype.csv = function () {
  var cabecalho = ['Parte', 'Linha'].concat(this.corridas.map(function (c) {
    return 'Corrida ' + c.numero;
  }));
  var linhas = [cabecalho.map(campo).join(',')];
  this.linhas().forEach(function (fila) {
    linhas.push([NOMES[fila.parte], fila.rotulo].concat(fila.valores.map(function (v) {
      return v === null ? '' : v;
    })).map(campo).join(','));
  });
  return linhas.join('\n') + '\n';
};

TabelaDeCorridas.prototype.json = function () {
  return JSON.stringify({ corridas: this.corridas });
};

TabelaDeCorridas.de = function (json) {
  return new TabelaDeCorridas(JSON.parse(json).corridas);
};

TabelaDeCorridas.NOMES = NOMES;

export { TabelaDeCorridas };
