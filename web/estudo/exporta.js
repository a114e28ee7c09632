// The study panel's downloads: a figure's data as CSV (a header of the
// columns' names, then one row per value, each number as "%.17g", which reads
// back as the value itself) and any Blob under a name, as the browser saves a
// download.
//
//   Exporta.csv(nomes, colunas) // a Blob: nomes the header, colunas the texts of each column
//   Exporta.baixa(blob, nome)
'use strict';

(function () {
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

  function baixa(blob, nome) {
    var endereco = URL.createObjectURL(blob);
    var a = document.createElement('a');
    a.href = endereco;
    a.download = nome;
    a.hidden = true;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () {
      URL.revokeObjectURL(endereco);
    }, 60000);
  }

  window.Exporta = { csv: csv, baixa: baixa };
})();
