// A table of runs (web/lado/tabela.js) as the page shows it: a caption, a
// column per run, a row per printed line (the entries' rows, then the
// results'), each row named by the line's label; a cell a run printed
// nothing for says so to a screen reader. Inside a focusable, labelled
// region that scrolls sideways by itself where the table is wider than the
// page, so that the page never does. A value is spoken with a comma for its
// decimal point, as the study panel's are (web/estudo/fala.js).
//
//   elementoDaTabela(tabela, id, legenda) // the region, with the table in it

import { escreve } from '../estudo/fala.js';

function elemento(tipo, classe, texto) {
  var e = document.createElement(tipo);
  if (classe) {
    e.className = classe;
  }
  if (texto !== undefined) {
    e.textContent = texto;
  }
  return e;
}

function elementoDaTabela(tabela, id, legenda) {
  var regiao = elemento('div', 'lado-rolagem');
  regiao.tabIndex = 0;
  regiao.setAttribute('role', 'region');
  regiao.setAttribute('aria-labelledby', id + '-legenda');
  var t = elemento('table');
  var titulo = elemento('caption', null, legenda);
  titulo.id = id + '-legenda';
  t.appendChild(titulo);
  var cabeca = elemento('thead');
  var linha = elemento('tr');
  var canto = elemento('th', null, 'Linha do relatório');
  canto.scope = 'col';
  linha.appendChild(canto);
  tabela.corridas.forEach(function (c) {
    var th = elemento('th', null, 'Corrida ' + c.numero);
    th.scope = 'col';
    linha.appendChild(th);
  });
  cabeca.appendChild(linha);
  t.appendChild(cabeca);
  var corpos = {};
  tabela.linhas().forEach(function (fila) {
    var corpo = corpos[fila.parte];
    if (!corpo) {
      corpo = corpos[fila.parte] = elemento('tbody');
      var tr = elemento('tr', 'lado-parte');
      var th = elemento('th', null, fila.parte === 'entradas' ? 'Entradas' : 'Resultados');
      th.scope = 'rowgroup';
      th.colSpan = tabela.corridas.length + 1;
      tr.appendChild(th);
      corpo.appendChild(tr);
      t.appendChild(corpo);
    }
    var tr = elemento('tr');
    var nome = elemento('th');
    escreve(nome, fila.rotulo);
    nome.scope = 'row';
    tr.appendChild(nome);
    fila.valores.forEach(function (valor) {
      var td = elemento('td');
      if (valor === null) {
        td.dataset.ausente = '';
        td.appendChild(elemento('span', 'para-leitor', 'não impresso nesta corrida'));
        var traco = elemento('span', null, '—');
        traco.setAttribute('aria-hidden', 'true');
        td.appendChild(traco);
      } else {
        escreve(td, valor);
      }
      tr.appendChild(td);
    });
    corpo.appendChild(tr);
  });
  regiao.appendChild(t);
  return regiao;
}

export { elementoDaTabela };
