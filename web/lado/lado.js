// The runs of the current start side by side, under the study panel: a
// table with a column per run (web/lado/tabela.js, shown by
// web/lado/vista.js) of the lines that the program printed into its report
// for the run, its entries and its results, from the program's own values
// and printing (the export web/lado/resultados_<program>.cpp, called in the
// study panel's instance of the program: web/estudo/estudo.js, remoto.js);
// the table grows by a column at the end of each run, once the program
// waits, and downloads as CSV. "Guardar tabela" keeps it in the reports'
// storage (web/lado/guardadas.js), listed after the reports, where it can
// be read, downloaded as CSV or forgotten, also after a reload; the start's
// later runs go into the kept copy too. A new start begins a new table: the
// old one stays in that list if it was kept; if not, the section says so,
// and its runs are still in the report of its start, in the reports list.
//
//   var lado = new CorridasLadoALado(elemento, {
//     programa, estudo, guardadas, lista, vazia,
//     concluidas: function () {}, // the current start's finished runs (its report's)
//     depois: function (faz) {},  // faz once the wait's screen is drawn
//   });
//   lado.corrida(entradas)  // a run's entries, from the program
//   lado.espera(estado)     // the page's state (web/pagina/filas.js)
//   lado.pendente()         // a run's column still to come
//   lado.estado()           // what the tests read

import { baixa } from '../pagina/baixa.js';
import { quando } from '../relatorios/quando.js';
import { TabelaDeCorridas } from './tabela.js';
import { elementoDaTabela } from './vista.js';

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

function corridas(n) {
  return n === 1 ? '1 corrida' : n + ' corridas';
}

function CorridasLadoALado(elemento_, opcoes) {
  var eu = this;
  this.programa = opcoes.programa;
  this.estudo = opcoes.estudo;
  this.guardadas = opcoes.guardadas;
  this.lista = opcoes.lista;
  this.vazia = opcoes.vazia;
  this.situacao = elemento_.querySelector('.lado-estado');
  this.lugar = elemento_.querySelector('.lado-tabela');
  this.botoes = elemento_.querySelector('.lado-botoes');
  this.aviso = elemento_.querySelector('.lado-aviso');
  this.nome = this.programa + '-corridas.csv';
  this.concluidas = opcoes.concluidas;
  this.depois = opcoes.depois;
  this.agendados = 0; // looks at the finished runs to come
  this.atual = null;
  this.fila = [];
  this.trabalhando = false;
  this.erro = null;
  this.itens = new Map(); // the kept tables' items, by id
  elemento_.querySelector('[data-lado="csv"]').addEventListener('click', function () {
    eu.baixa(eu.atual.tabela);
  });
  elemento_.querySelector('[data-lado="guarda"]').addEventListener('click', function () {
    eu.guarda();
  });
  this.guardadas.aoMudar = function () {
    eu.desenhaGuardadas();
  };
  this.guardadas.pronto.then(function () {
    eu.desenhaGuardadas();
  });
}

CorridasLadoALado.prototype.baixa = function (tabela) {
  baixa(new Blob([tabela.csv()], { type: 'text/csv;charset=utf-8' }), this.nome);
};

// A new start: a new table, the old one left as the section says.
CorridasLadoALado.prototype.comeca = function () {
  var antes = this.atual;
  this.atual = {
    id: 'corridas-' + Date.now().toString(36) + '-' + Math.random().toString(36).slice(2),
    inicio: Date.now(),
    tabela: new TabelaDeCorridas(),
    numero: 0,
    guardada: false,
  };
  this.fila = [];
  this.lugar.textContent = '';
  this.botoes.hidden = true;
  // Said in the section, not in its live region: a new start's screen is
  // what a screen reader hears then.
  var n = antes ? antes.tabela.corridas.length : 0;
  var anterior = !n ? '' : antes.guardada
    ? ' A tabela do início anterior (' + corridas(n) + ') está nas tabelas guardadas, depois dos relatórios.'
    : ' A tabela do início anterior (' + corridas(n) + ') não foi guardada; as corridas dela estão no ' +
      'relatório daquele início, na lista de relatórios.';
  this.situacao.textContent = 'Ao fim de cada corrida deste início, as entradas e os resultados dela, ' +
    'como o programa os gravou no relatório, entram aqui numa coluna.' + anterior;
  this.aviso.textContent = '';
};

CorridasLadoALado.prototype.corrida = function (entradas) {
  this.atual.numero++;
  this.fila.push({ inicio: this.atual, numero: this.atual.numero, entradas: entradas });
};

// A run's column joins once the program has printed the run's results (its
// report holds their header: concluidas(), which the reports' list counts,
// read after the wait's screen is drawn, as the list reads it) and waits or
// has ended, so that the export never holds up the program's screen; a run
// whose results never came (a start ended during tracequeue's trace) gets
// none.
CorridasLadoALado.prototype.espera = function (estado) {
  var eu = this;
  if (estado === 'carregando') {
    this.comeca();
    return;
  }
  // A look at every wait, after the report's own read of that wait (a look
  // of an earlier wait may have come before the results).
  if ((estado === 'linha' || estado === 'tecla' || estado === 'fim') && this.fila.length) {
    this.agendados++;
    this.depois(function () {
      eu.agendados--;
      eu.proxima();
    });
  }
};

// The next run whose results the program has printed, if none is under way.
CorridasLadoALado.prototype.proxima = function () {
  if (!this.trabalhando && this.fila.length && this.fila[0].numero <= this.concluidas()) {
    this.trabalha();
  }
};

CorridasLadoALado.prototype.trabalha = function () {
  var eu = this;
  var pedido = this.fila.shift();
  this.trabalhando = true;
  this.estudo.resultados(pedido.entradas).then(function (linhas) {
    if (pedido.inicio !== eu.atual) {
      return undefined;
    }
    eu.atual.tabela.junta(pedido.numero, linhas);
    eu.desenha();
    if (eu.atual.guardada) {
      return eu.guardadas.guarda(eu.atual.id, eu.atual.inicio, eu.atual.tabela).then(function (ok) {
        eu.avisaGuardada(ok);
      });
    }
    return undefined;
  }).catch(function (erro) {
    eu.erro = String(erro);
    eu.aviso.textContent = 'A corrida ' + pedido.numero + ' não entrou na tabela: ' + erro;
    console.error(erro);
  }).then(function () {
    eu.trabalhando = false;
    eu.proxima();
  });
};

CorridasLadoALado.prototype.desenha = function () {
  var tabela = this.atual.tabela;
  var n = tabela.corridas.length;
  this.lugar.textContent = '';
  this.lugar.appendChild(elementoDaTabela(tabela, 'lado-atual', 'Corridas deste início, lado a lado'));
  this.botoes.hidden = false;
  this.situacao.textContent = corridas(n) + ' deste início: uma coluna por corrida, com as entradas e os ' +
    'resultados como o programa os gravou no relatório.';
};

CorridasLadoALado.prototype.avisaGuardada = function (ok) {
  var n = this.atual.tabela.corridas.length;
  if (ok) {
    this.aviso.textContent = 'Tabela guardada neste navegador (' + corridas(n) + '), nas tabelas ' +
      'guardadas, depois dos relatórios; as próximas corridas deste início também entram nela.';
  } else {
    this.atual.guardada = false;
    this.aviso.textContent = this.guardadas.disponivel()
      ? 'O navegador recusou guardar a tabela (sem espaço?): baixe-a (CSV).'
      : 'Este navegador não guarda tabelas: baixe-a (CSV) antes de sair.';
  }
};

CorridasLadoALado.prototype.guarda = function () {
  var eu = this;
  var atual = this.atual;
  if (!atual.tabela.corridas.length) {
    return Promise.resolve(false);
  }
  atual.guardada = true;
  return this.guardadas.guarda(atual.id, atual.inicio, atual.tabela).then(function (ok) {
    if (atual === eu.atual) {
      eu.avisaGuardada(ok);
    }
    return ok;
  });
};

// The kept tables, after the reports: each with its start, its runs, its
// table when opened, its download and its button that forgets it. A kept
// table of this start forgotten (here or in another tab) is kept no more.
CorridasLadoALado.prototype.desenhaGuardadas = function () {
  var eu = this;
  var todas = this.guardadas.todas();
  // Only a kept copy once seen in the storage and gone from it was forgotten
  // (a read before its first write is done does not count).
  var atual = this.atual;
  var vista = !!atual && todas.some(function (g) {
    return g.id === atual.id;
  });
  if (atual && atual.guardada && atual.vista && !vista) {
    atual.guardada = false;
    this.aviso.textContent = 'A tabela guardada deste início foi esquecida.';
  }
  if (atual) {
    atual.vista = vista;
  }
  var ids = new Set(todas.map(function (g) {
    return g.id;
  }));
  this.itens.forEach(function (item, id) {
    if (!ids.has(id)) {
      item.li.remove();
      eu.itens.delete(id);
    }
  });
  todas.forEach(function (g, i) {
    var item = eu.itens.get(g.id);
    if (!item) {
      item = eu.item(g);
      eu.itens.set(g.id, item);
    }
    if (eu.lista.children[i] !== item.li) {
      eu.lista.insertBefore(item.li, eu.lista.children[i] || null);
    }
    if (item.corridas !== g.corridas) {
      item.corridas = g.corridas;
      item.tabela = null;
      eu.resumo(item, g);
      if (item.detalhes.open) {
        eu.abre(item);
      }
    }
  });
  this.vazia.hidden = todas.length > 0;
};

CorridasLadoALado.prototype.resumo = function (item, g) {
  var momento = quando(g.inicio);
  var tempo = elemento('time', null, momento.texto);
  tempo.dateTime = momento.datetime;
  item.resumo.textContent = '';
  item.resumo.appendChild(document.createTextNode('Tabela do início de '));
  item.resumo.appendChild(tempo);
  item.resumo.appendChild(document.createTextNode(': ' + corridas(g.corridas)));
  item.baixa.setAttribute('aria-label', 'Baixar ' + this.nome + ' do início de ' + momento.texto);
  item.esquece.setAttribute('aria-label', 'Esquecer a tabela do início de ' + momento.texto);
};

// Its table, read from the storage when it is opened.
CorridasLadoALado.prototype.abre = function (item) {
  var eu = this;
  this.guardadas.tabela(item.id).then(function (tabela) {
    item.corpo.textContent = '';
    if (!tabela) {
      item.corpo.appendChild(elemento('p', null, 'Esta tabela foi esquecida em outra aba ou janela.'));
      return;
    }
    item.tabela = tabela;
    item.corpo.appendChild(elementoDaTabela(tabela, 'lado-' + item.id, 'Corridas do início de ' +
      quando(item.inicio).texto));
  });
};

CorridasLadoALado.prototype.item = function (g) {
  var eu = this;
  var li = elemento('li', 'relatorio tabela-guardada');
  var detalhes = elemento('details');
  var resumo = elemento('summary');
  var corpo = elemento('div', 'tabela-guardada-corpo');
  detalhes.appendChild(resumo);
  detalhes.appendChild(corpo);
  var botoes = elemento('div', 'botoes');
  var baixar = elemento('button', null, 'Baixar ' + this.nome);
  baixar.type = 'button';
  var esquece = elemento('button', null, 'Esquecer');
  esquece.type = 'button';
  botoes.appendChild(baixar);
  botoes.appendChild(esquece);
  li.appendChild(detalhes);
  li.appendChild(botoes);
  var item = { id: g.id, inicio: g.inicio, li: li, detalhes: detalhes, resumo: resumo, corpo: corpo,
    baixa: baixar, esquece: esquece, corridas: null, tabela: null };
  detalhes.addEventListener('toggle', function () {
    if (detalhes.open) {
      eu.abre(item);
    }
  });
  baixar.addEventListener('click', function () {
    eu.guardadas.tabela(g.id).then(function (tabela) {
      if (tabela) {
        eu.baixa(tabela);
      }
    });
  });
  esquece.addEventListener('click', function () {
    eu.guardadas.esquece(g.id);
  });
  return item;
};

// A column still to come: a look at the finished runs scheduled, or a
// finished run's column on its way (not a run whose results the program
// has yet to print).
CorridasLadoALado.prototype.pendente = function () {
  return this.agendados > 0 || this.trabalhando || (this.fila.length > 0 && this.fila[0].numero <= this.concluidas());
};

CorridasLadoALado.prototype.estado = function () {
  var atual = this.atual;
  return {
    corridas: atual ? atual.tabela.corridas.length : 0,
    pendente: this.pendente(),
    guardada: !!(atual && atual.guardada),
    tabela: atual ? JSON.parse(atual.tabela.json()) : null,
    csv: atual ? atual.tabela.csv() : '',
    guardadas: this.guardadas.todas(),
    erro: this.erro,
  };
};

export { CorridasLadoALado };
