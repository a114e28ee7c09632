// The study panel under the terminal: at the end of each run, the pictures
// of the model behind the run's measures, for the run's entries as the
// program stored them (the program tells them through its device:
// Module.terminal.corrida, from web/programa/terminal.js). Each figure has a
// Portuguese title, its picture (web/estudo/graficos.js) with a text alternative,
// the words for what the picture leaves out, the values as a table (six
// decimals, as the programs print theirs), and the downloads of its data
// (CSV) and of its picture (PNG) (web/estudo/exporta.js). The values are the
// program's own (web/estudo/estudo.js). The panel draws after the program has
// reached its wait, when the browser is idle, so that it never holds up the
// program's screen or the typing.
//
//   var painel = new PainelDeEstudo(elemento, { programa, estudo });
//   painel.corrida(entradas) // a run's entries, from the program
//   painel.espera(estado)    // the page's state (web/pagina/filas.js)
//   painel.estado()          // what the tests and the benchmark read (inicio: when the
//                            // last run's drawing began, by performance.now())
// The rows that a table holds at the most; the CSV has them all.

import { baixa } from '../pagina/baixa.js';
import { quandoOcioso } from '../pagina/ocioso.js';
import * as Exporta from './exporta.js';
import { escreve, falado } from './fala.js';
import { GraficoDeEstudo, bibliotecaLida } from './graficos.js';

var TABELA = 1000;
// The rows of a table put in the page in one task: the first ones with
// its figure, then this many at a time.
var PRIMEIRAS = 50;
var LINHAS = 475;

function PainelDeEstudo(elemento, opcoes) {
  this.elemento = elemento;
  this.programa = opcoes.programa;
  this.estudo = opcoes.estudo;
  this.situacao = elemento.querySelector('.painel-estado');
  this.lugar = elemento.querySelector('.figuras');
  this.numero = 0;
  this.pendente = null;
  this.desenhando = false;
  this.graficos = [];
  this.feito = { corridas: 0, desenhadas: 0, numero: 0, entradas: null, tempos: null, erro: null,
    inicio: null };
  var este = this;
  window.addEventListener('error', function (evento) {
    if (evento.filename && /\/uplot\//.test(evento.filename)) {
      evento.preventDefault();
      este.semImagens(evento.error || evento.message);
    }
  });
}

PainelDeEstudo.prototype.corrida = function (entradas) {
  this.numero++;
  this.feito.corridas++;
  this.pendente = { numero: this.numero, entradas: entradas };
};

// A new start numbers its runs from 1 again; a run's pictures are drawn
// once the program waits or has ended.
PainelDeEstudo.prototype.espera = function (estado) {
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

function elementoCom(tipo, classe, texto) {
  var e = document.createElement(tipo);
  if (classe) {
    e.className = classe;
  }
  if (texto !== undefined) {
    escreve(e, texto);
  }
  return e;
}

// The run's values in one task, then each figure's texts and the first
// rows of its table in a task of its own, its picture in the next, and the
// rest of its rows LINHAS at a time in the tasks after, so that no one task
// holds the page long.
PainelDeEstudo.prototype.desenha = function (corrida) {
  var este = this;
  var inicio = performance.now();
  this.feito.inicio = inicio;
  var valores;
  return this.estudo
    .figuras(corrida.entradas)
    .then(function (figuras) {
      valores = performance.now();
      este.graficos.forEach(function (g) {
        g.destroi();
      });
      este.graficos = [];
      este.lugar.textContent = '';
      este.situacao.textContent = 'Corrida ' + corrida.numero + ': ' + figuras.length +
        (figuras.length === 1 ? ' gráfico' : ' gráficos') + ' do modelo para as entradas desta corrida.';
      var cadeia = Promise.resolve();
      figuras.forEach(function (figura) {
        cadeia = cadeia.then(outraTarefa).then(function () {
          return este.estudo.textosDaTabela(figura, TABELA);
        }).then(function (textos) {
          return este.figura(corrida, figura, textos);
        }).then(outraTarefa).then(function (feita) {
          return bibliotecaLida().then(feita.imagem).then(feita.linhas);
        });
      });
      return cadeia;
    })
    .then(function () {
      var desenho = performance.now();
      return new Promise(function (pronto) {
        requestAnimationFrame(function () {
          este.feito.desenhadas++;
          este.feito.numero = corrida.numero;
          este.feito.entradas = corrida.entradas;
          este.feito.tempos = {
            valores: valores - inicio,
            desenho: desenho - valores,
            total: performance.now() - inicio,
          };
          pronto();
        });
      });
    });
};

// A promise of valor kept in a later task, after the page has drawn a
// frame and had its turn (its timers, its input).
function outraTarefa(valor) {
  return new Promise(function (pronto) {
    requestAnimationFrame(function () {
      setTimeout(function () {
        pronto(valor);
      }, 0);
    });
  });
}

// A figure's place, words and the first rows of its table in the page;
// returns {imagem, linhas}: the functions that draw its picture and put the
// rest of its rows in the page (a promise).
PainelDeEstudo.prototype.figura = function (corrida, figura, textos) {
  var este = this;
  var id = 'figura-' + figura.id;
  var caixa = elementoCom('figure', 'figura');
  caixa.id = id;
  caixa.setAttribute('aria-labelledby', id + '-titulo');
  var titulo = elementoCom('h3', 'figura-titulo', figura.titulo);
  titulo.id = id + '-titulo';
  caixa.appendChild(titulo);

  var corpo = elementoCom('div', 'figura-corpo');
  var imagem = elementoCom('div', 'grafico');
  imagem.setAttribute('role', 'img');
  imagem.setAttribute('aria-label', falado(figura.alternativa));
  corpo.appendChild(imagem);

  var lado = elementoCom('div', 'figura-lado');
  figura.notas.forEach(function (nota) {
    lado.appendChild(elementoCom('p', 'nota', nota));
  });
  if (figura.referencias.length) {
    lado.appendChild(elementoCom('p', 'nota', 'Linhas tracejadas: ' + figura.referencias.map(function (r, i) {
      return r.nome + ' = ' + textos.referencias[i];
    }).join('; ') + '.'));
  }
  if (figura.marca) {
    lado.appendChild(elementoCom('p', 'nota', 'Ponto da corrida: ' + figura.x.nome + ' = ' + textos.marca.x +
      '; ' + figura.series.map(function (s, i) {
      return s.nome + ' = ' + textos.marca.y[i];
    }).join('; ') + '.'));
  }

  var botoes = elementoCom('div', 'figura-botoes');
  var base = this.programa + '-corrida' + corrida.numero + '-' + figura.id;
  var csv = elementoCom('button', null, 'Baixar dados (CSV)');
  csv.type = 'button';
  csv.setAttribute('aria-describedby', titulo.id);
  csv.dataset.baixa = 'csv';
  csv.addEventListener('click', function () {
    var dados = figura.dados || { x: figura.x.valores, series: figura.series.map(function (s) {
      return s.valores;
    }) };
    Promise.all([dados.x].concat(dados.series).map(function (v) {
      return este.estudo.textos(v, true);
    })).then(function (colunas) {
      var nomes = [figura.x.nome].concat(figura.series.map(function (s) {
        return s.nome;
      }));
      baixa(Exporta.csv(nomes, colunas), base + '.csv');
    });
  });
  var png = elementoCom('button', null, 'Baixar imagem (PNG)');
  png.type = 'button';
  png.setAttribute('aria-describedby', titulo.id);
  png.dataset.baixa = 'png';
  botoes.appendChild(csv);
  botoes.appendChild(png);
  lado.appendChild(botoes);

  // The table: what a screen reader reads of the picture.
  var rolagem = elementoCom('div', 'tabela');
  rolagem.tabIndex = 0;
  rolagem.setAttribute('role', 'region');
  rolagem.setAttribute('aria-labelledby', id + '-legenda');
  var tabela = elementoCom('table');
  var legenda = elementoCom('caption', null, 'Valores: ' + figura.titulo);
  legenda.id = id + '-legenda';
  tabela.appendChild(legenda);
  var cabeca = elementoCom('thead');
  var linha = elementoCom('tr');
  [figura.x].concat(figura.series).forEach(function (coluna) {
    var th = elementoCom('th', null, coluna.nome);
    th.scope = 'col';
    linha.appendChild(th);
  });
  cabeca.appendChild(linha);
  tabela.appendChild(cabeca);
  var corpoTabela = elementoCom('tbody');
  var linhas = textos.colunas[0].length;
  var poeLinhas = function (de, ate) {
    for (var i = de; i < ate; i++) {
      var tr = elementoCom('tr');
      for (var j = 0; j < textos.colunas.length; j++) {
        tr.appendChild(elementoCom('td', null, textos.colunas[j][i]));
      }
      corpoTabela.appendChild(tr);
    }
  };
  poeLinhas(0, Math.min(linhas, PRIMEIRAS));
  var restantes = function (de) {
    if (de >= linhas) {
      return Promise.resolve();
    }
    return outraTarefa().then(function () {
      poeLinhas(de, Math.min(linhas, de + LINHAS));
      return restantes(de + LINHAS);
    });
  };
  tabela.appendChild(corpoTabela);
  rolagem.appendChild(tabela);
  lado.appendChild(rolagem);
  var total = figura.x.valores.length;
  if (total > linhas) {
    lado.appendChild(elementoCom('p', 'nota', 'A tabela mostra as primeiras ' + linhas + ' de ' + total +
      ' linhas; os dados (CSV) têm todas.'));
  }
  corpo.appendChild(lado);
  caixa.appendChild(corpo);
  this.lugar.appendChild(caixa);

  // A picture the browser cannot draw leaves its text, its table and its
  // data in the page, and says so in its place: whether the chart library
  // fails as the picture is made, at a later size, or anywhere else
  // (semImagens).
  var semImagem = function (erro) {
    este.registra(erro);
    imagem.removeAttribute('role');
    imagem.removeAttribute('aria-label');
    delete imagem.dataset.desenhada;
    imagem.textContent = '';
    imagem.appendChild(elementoCom('p', 'nota', 'Este navegador não desenhou a imagem: ' +
      figura.alternativa));
    png.remove();
  };
  var desenha = function () {
    var grafico;
    try {
      grafico = new GraficoDeEstudo(imagem, figura, function (erro) {
        este.graficos = este.graficos.filter(function (g) {
          return g !== grafico;
        });
        semImagem(erro);
      });
    } catch (erro) {
      semImagem(erro);
      return;
    }
    grafico.semImagem = semImagem;
    este.graficos.push(grafico);
    png.addEventListener('click', function () {
      grafico.png().then(function (blob) {
        baixa(blob, base + '.png');
      });
    });
  };
  return {
    imagem: desenha,
    linhas: function () {
      return restantes(PRIMEIRAS);
    },
  };
};

// The first failure is what the panel reports; each is in the console.
PainelDeEstudo.prototype.registra = function (erro) {
  if (this.feito.erro === null) {
    this.feito.erro = String(erro);
  }
  console.error(erro);
};

// A failure of the chart library raised outside the panel's own calls
// (its script's error, seen by the window): the pictures drawn give way to
// their words.
PainelDeEstudo.prototype.semImagens = function (erro) {
  var graficos = this.graficos;
  this.graficos = [];
  graficos.forEach(function (g) {
    try {
      g.destroi();
    } catch (e) {
      // What is left of it goes with its place.
    }
    g.semImagem(erro);
  });
};

PainelDeEstudo.prototype.estado = function () {
  return Object.assign({ desenhando: this.desenhando || this.pendente !== null }, this.feito);
};

export { PainelDeEstudo };
