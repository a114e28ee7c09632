// The study panel's data as CSV: a header of the columns' names, then one
// row per value, each number as "%.17g", which reads back as the value
// itself (web/pagina/baixa.js downloads it).
//
//   Exporta.csv(nomes, colunas) // a Blob: nomes the header, colunas the texts of each column

function campo(texto) {
  return '"' + String(texto).replace(/"/g, '""') + '"';
}

function csv(nomes, colunas) {
  var linhas = [nomes.map(campo).join(',')];
  var n = colunas.length ? colunas[0].length : 0;
  for (var i = 0; i < n; i++) {
    var linha = [];
    for (var j = 0; j < colunas.length; j++) {
      linha.push(colunas[j][i]);
    }
    linhas.push(linha.join(','));
  }
  return new Blob([linhas.join('\n') + '\n'], { type: 'text/csv;charset=utf-8' });
}

export { csv };
