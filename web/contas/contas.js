// "As contas desta simulação", under the study panel: at the end of each
// run, the program's steps in the order it computes them, each with its
// formula in the textbook's symbols and with the run's numbers (MathML,
// web/contas/mathml.js), the value as the program prints it, as it stores
// it (its type), and the exact value where the two differ in the sixth
// decimal, with the reason; a screen reader is given each formula in
// words, decimals with a comma. The values are the program's own, from its
// export (filas_<program>_contas, through the study's instance: the panel's
// worker, or the page's own instance where none starts); the formulas are
// the program's web/contas/formulas_<program>.js. Drawn, as the panel is,
// once the program waits and the browser is idle.
//
//   var secao = new SecaoDeContas(elemento, { programa, estudo });
//   secao.corrida(entradas) // a run's entries, from the program
//   secao.espera(estado)    // the page's state (web/pagina/filas.js)
//   secao.estado()          // what the tests read (exportacao: the last run's export)
import { escreve } from '../estudo/fala.js';
import { FORMULAS } from './formulas.js';
import { falado, mathml, valoresDe } from './mathml.js';
import { monta } from './monta.js';

function SecaoDeContas(elemento, opcoes) {
  this.elemento = elemento;
  this.programa = opcoes.programa;
  this.estudo = opcoes.estudo;
  this.formulas = Object.prototype.hasOwnProperty.call(FORMULAS, this.programa) ? FORMULAS[this.programa] : null;
  this.situacao = elemento.querySelector('.contas-estado');
  this.lugar = elemento.querySelector('.contas-passos');
  this.numero = 0;
  this.pendente = null;
  this.desenhando = false;
  this.feito = { corridas: 0, desenhadas: 0, numero: 0, entradas: null, passos: [], falta: null, erro: null,
    exportacao: null };
}

SecaoDeContas.prototype.corrida = function (entradas) {
  this.numero++;
  this.feito.corridas++;
  this.pendente = { numero: this.numero, entradas: entradas };
};

SecaoDeContas.prototype.espera = function (estado) {
  if (estado === 'carregando') {
    this.numero = 0;
  }
  if ((estado === 'linha' || estado === 'tecla' || estado === 'fim') && this.pendente && !this.desenhando) {
    var corrida = this.pendente;
    this.pendente = null;
    this.desenhando = true;
    var este = this;
    quandoOcioso(function () {
      este.desenha(corrida).catch(function (erro) {
        este.feito.erro = String(erro);
        este.situacao.textContent = 'Corrida ' + corrida.numero + ': não foi possível mostrar as contas (' +
          String(erro && erro.message || erro) + ').';
        console.error(erro);
      }).then(function () {
        este.desenhando = false;
        if (este.pendente) {
          este.espera(estado);
        }
      });
    });
  }
};

function quandoOcioso(faz) {
  if (window.requestIdleCallback) {
    requestIdleCallback(faz, { timeout: 300 });
  } else {
    setTimeout(faz, 0);
  }
}

function elementoCom(tipo, classe, texto) {
  var e = document.createElement(tipo);
  if (classe) {
    e.className = classe;
  }
  if (texto !== undefined && texto !== null) {
    escreve(e, texto);
  }
  return e;
}

SecaoDeContas.prototype.desenha = function (corrida) {
  var este = this;
  return this.estudo.contas(corrida.entradas).then(function (exportacao) {
    este.lugar.textContent = '';
    este.feito.numero = corrida.numero;
    este.feito.entradas = corrida.entradas;
    este.feito.exportacao = exportacao;
    if (!exportacao) {
      este.feito.falta = 'exportacao';
      este.feito.passos = [];
      este.situacao.textContent = 'As contas de ' + este.programa + ' ainda não estão nesta página: o ' +
        'programa compilado para ela não as dá.';
      este.feito.desenhadas++;
      return;
    }
    var passos = monta(exportacao, este.formulas);
    este.feito.falta = este.formulas ? null : 'formulas';
    este.feito.passos = passos.map(function (p) {
      return p.nome;
    });
    escreve(este.situacao, 'Corrida ' + corrida.numero + ': ' + (este.formulas ?
      'as contas do programa para as entradas desta corrida, na ordem em que ele as faz, com os ' +
      'valores que ele guarda e imprime.' :
      'os valores que o programa guarda e imprime, na ordem em que ele os calcula; esta página ainda ' +
      'não escreve as fórmulas de ' + este.programa + '.'));
    var valores = valoresDe(exportacao);
    passos.forEach(function (p) {
      este.lugar.appendChild(este.passo(p, valores));
    });
    este.feito.desenhadas++;
  });
};

// A formula as MathML, shown; a screen reader reads MathML by itself
// (Orca says each <mn> as it is, "0.5"), so it is hidden from it, and the
// box of the step's formulas is named by their words, decimals with a
// comma, as the panel's texts are spoken (web/estudo/fala.js).
function formula(f, valores) {
  var visto = elementoCom('div', 'conta-formula');
  visto.setAttribute('aria-hidden', 'true');
  // The markup is mathml's, every text in it escaped.
  visto.innerHTML = mathml(f, valores);
  return visto;
}

// One step: its title, its formulas (in a region of their own that scrolls
// sideways where a long one is wider than the page), its value.
SecaoDeContas.prototype.passo = function (p, valores) {
  var item = elementoCom('li', 'conta');
  item.dataset.nome = p.nome;
  var titulo = elementoCom('h3', 'conta-titulo', p.titulo + (p.condicao ? ', com ' + p.condicao : ''));
  titulo.id = 'conta-' + p.nome + '-titulo';
  item.appendChild(titulo);
  if (p.formula) {
    var formulas = elementoCom('div', 'conta-formulas');
    formulas.tabIndex = 0;
    formulas.setAttribute('role', 'group');
    formulas.setAttribute('aria-label', 'Fórmulas de ' + p.titulo + ': ' + falado(p.formula, valores) + '; ' +
      falado(p.substituida, valores));
    [p.formula, p.substituida].forEach(function (f) {
      formulas.appendChild(formula(f, valores));
    });
    item.appendChild(formulas);
  } else if (p.valor !== null) {
    item.appendChild(elementoCom('p', 'conta-valor', p.nome + ' = ' + p.valor));
  }
  [['conta-guardado', p.guardado], ['conta-exato', p.exato], ['conta-desvio', p.desvio]].forEach(function (par) {
    if (par[1]) {
      item.appendChild(elementoCom('p', par[0], par[1]));
    }
  });
  if (p.lista) {
    item.appendChild(this.tabela(p.nome, p.lista));
  }
  return item;
};

// A list the step rests on, as a table (in a region that scrolls, as the
// panel's tables do); a list cut by the export says how many it leaves out.
SecaoDeContas.prototype.tabela = function (nome, lista) {
  var id = 'conta-' + nome + '-lista';
  var rolagem = elementoCom('div', 'conta-lista');
  rolagem.tabIndex = 0;
  rolagem.setAttribute('role', 'region');
  rolagem.setAttribute('aria-labelledby', id);
  var tabela = elementoCom('table');
  var legenda = elementoCom('caption', null, lista.titulo);
  legenda.id = id;
  tabela.appendChild(legenda);
  var cabeca = elementoCom('thead');
  var linha = elementoCom('tr');
  [lista.indice, 'valor', 'guardado'].forEach(function (nomeDaColuna) {
    var th = elementoCom('th', null, nomeDaColuna);
    th.scope = 'col';
    linha.appendChild(th);
  });
  cabeca.appendChild(linha);
  tabela.appendChild(cabeca);
  var corpo = elementoCom('tbody');
  lista.linhas.forEach(function (l, i) {
    if (i === lista.depoisDe) {
      var tr = elementoCom('tr');
      var td = elementoCom('td', null, '… ' + lista.omitidos + (lista.omitidos === 1 ? ' valor omitido' :
        ' valores omitidos') + ' …');
      td.colSpan = 3;
      tr.appendChild(td);
      corpo.appendChild(tr);
    }
    var tr2 = elementoCom('tr');
    [l.indice, l.texto, l.tipo + ': ' + l.guardado].forEach(function (t) {
      tr2.appendChild(elementoCom('td', null, t));
    });
    corpo.appendChild(tr2);
  });
  tabela.appendChild(corpo);
  rolagem.appendChild(tabela);
  return rolagem;
};

SecaoDeContas.prototype.estado = function () {
  return Object.assign({ desenhando: this.desenhando || this.pendente !== null }, this.feito);
};

export { SecaoDeContas };
