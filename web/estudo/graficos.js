// The study panel's pictures, drawn by uPlot (a canvas; MIT licence, beside
// it in the site) from a figure of web/estudo/estudo.js: bars, lines, steps or
// points of the figure's series, its reference values as dashed lines, the
// run's point marked, a legend of the series, and the picture as a PNG. The
// picture follows the width of its place (a phone's too). What a screen
// reader reads is the figure's text and its table (web/estudo/painel.js): the
// canvas is one image, labelled by the figure.
//
//   bibliotecaLida()   // a promise: the chart library's script has run (or failed to)
//   var grafico = new GraficoDeEstudo(elemento, figura);
//   grafico.png()      // a promise of the picture, with its title and legend, as a PNG Blob
//   grafico.destroi()
// Colours on white of 4.5:1 at the least.

// The chart library is a script of its own (uplot/uPlot.iife.min.js, after
// the page's), read here only when a picture is drawn: one that fails to
// load or to start costs the pictures, not the page. It reads the browser's
// language as it starts, which the page has mended first (idioma.js).
import './idioma.js';
import { escreve } from './fala.js';

// The promise that the library's script has had its turn: it comes after the
// page's, and a run given by the teacher's link can reach its pictures while
// the page is still being read, before that script has come from the
// network. Once the page has been read (DOMContentLoaded), every script in
// it has run or failed to load.
function bibliotecaLida() {
  if (document.readyState !== 'loading') {
    return Promise.resolve();
  }
  return new Promise(function (pronto) {
    document.addEventListener('DOMContentLoaded', function () {
      pronto();
    }, { once: true });
  });
}

var CORES = ['#1f3a93', '#a14a00', '#1b6e20', '#6a1b9a', '#8b0000', '#3d3d3d'];
var ALTURA = 280;
var TEXTO = '#1a1a1a';
var GRADE = '#d0d0d0';
var FONTE = '12px system-ui, sans-serif';

function GraficoDeEstudo(elemento, figura, falha) {
  this.elemento = elemento;
  this.figura = figura;
  var lugar = document.createElement('div');
  lugar.className = 'grafico-lugar';
  elemento.appendChild(lugar);
  this.lugar = lugar;
  this.legenda(figura);
  this.todos = this.dados(figura);
  var largura = this.largura();
  this.colunas = colunasDe(largura);
  var desenhados = reduz(figura, this.todos, this.colunas);
  this.nota = null;
  this.anota(desenhados);
  // Drawn at once, inside this call (uPlot's batch), not in the library's
  // deferred commit: a failure of the library throws here, where the
  // panel catches it.
  this.plot = new window.uPlot(this.opcoes(figura, largura), desenhados, function (u, inicia) {
    lugar.appendChild(u.root);
    u.batch(inicia);
  });
  var este = this;
  if (window.ResizeObserver) {
    this.observador = new ResizeObserver(function () {
      var largura = este.largura();
      if (largura === este.plot.width) {
        return;
      }
      try {
        este.plot.batch(function (u) {
          // A wider picture has more columns to show: its points again.
          var colunas = colunasDe(largura);
          if (colunas > este.colunas) {
            este.colunas = colunas;
            var desenhados = reduz(figura, este.todos, colunas);
            este.anota(desenhados);
            u.setData(desenhados);
          }
          u.setSize({ width: largura, height: ALTURA });
        });
      } catch (erro) {
        este.destroi();
        if (falha) {
          falha(erro);
        }
      }
    });
    this.observador.observe(elemento);
  }
}

GraficoDeEstudo.prototype.largura = function () {
  return Math.max(200, Math.floor(this.elemento.clientWidth));
};

// The picture's note of the points it draws, where they are fewer than
// the series has: under the legend, and the picture's description (a
// screen reader reads no text inside the picture itself).
var notas = 0;
GraficoDeEstudo.prototype.anota = function (desenhados) {
  var todos = this.todos[0].length;
  var pontos = desenhados[0].length;
  if (pontos === todos) {
    return;
  }
  if (!this.nota) {
    this.nota = document.createElement('p');
    this.nota.className = 'nota';
    this.nota.id = 'pontos-' + ++notas;
    this.elemento.appendChild(this.nota);
    this.elemento.setAttribute('aria-describedby', this.nota.id);
  }
  escreve(this.nota, 'A imagem desenha ' + pontos + ' dos ' + todos + ' pontos da série: os que a ' +
    'largura da imagem mostra, ' + (this.figura.tipo === 'pontos' ? 'um de cada valor' :
    'com o primeiro, o último, o menor e o maior') + ' em cada coluna da tela; a tabela e os dados ' +
    '(CSV) têm todos.');
};

// A series with more points than the picture's pixels can show is drawn
// from the points that they show: the picture is cut into COLUNAS columns
// for each of its device pixels across, and of each column only its first
// and last point and those of its least and greatest value are drawn (a
// series of points: one of each value in the column), in order. Every
// column then reaches as high and as low as with all the points, and the
// steps and lines between columns are the same; the table and the data
// (CSV) keep every value. Below this many points in a column, all.
var COLUNAS = 2;
var POR_COLUNA = 4;

function colunasDe(largura) {
  return Math.ceil(largura * COLUNAS * (window.devicePixelRatio || 1));
}

// The figure's data (dados) with only the points that the columns show, in
// every series the same (the x values are shared).
function reduz(figura, dados, colunas) {
  var x = dados[0];
  var n = x.length;
  if (n <= POR_COLUNA * colunas || !(x[n - 1] > x[0])) {
    return dados;
  }
  var series = dados.slice(1, 1 + figura.series.length);
  var pontos = figura.tipo === 'pontos';
  var guarda = new Uint8Array(n);
  var escala = colunas / (x[n - 1] - x[0]);
  series.forEach(function (y) {
    var coluna = -1;
    var menor = -1;
    var maior = -1;
    var vistos = null;
    var fecha = function (ultimo) {
      if (coluna >= 0) {
        guarda[ultimo] = 1;
        if (menor >= 0) {
          guarda[menor] = 1;
          guarda[maior] = 1;
        }
      }
    };
    for (var i = 0; i < n; i++) {
      var c = Math.min(colunas - 1, Math.floor((x[i] - x[0]) * escala));
      if (c !== coluna) {
        fecha(i - 1);
        coluna = c;
        menor = -1;
        maior = -1;
        guarda[i] = 1;
        vistos = pontos ? new Set() : null;
      }
      var v = y[i];
      if (v === null) {
        // A gap stays where it is.
        guarda[i] = 1;
      } else if (pontos) {
        if (!vistos.has(v)) {
          vistos.add(v);
          guarda[i] = 1;
        }
      } else {
        if (menor < 0 || v < y[menor]) {
          menor = i;
        }
        if (maior < 0 || v > y[maior]) {
          maior = i;
        }
      }
    }
    fecha(n - 1);
  });
  var indices = [];
  for (var j = 0; j < n; j++) {
    if (guarda[j]) {
      indices.push(j);
    }
  }
  return dados.map(function (valores, k) {
    if (k > figura.series.length) {
      // A reference line: the same value all along.
      return valores.slice(0, indices.length);
    }
    var escolhidos = valores instanceof Float64Array ? new Float64Array(indices.length) : new Array(indices.length);
    for (var i = 0; i < indices.length; i++) {
      escolhidos[i] = valores[indices[i]];
    }
    return escolhidos;
  });
}

// The series, then each reference value as a series of its own. A point
// whose x is not a finite number is left out; a value that is not finite
// is a gap (null) in its series.
GraficoDeEstudo.prototype.dados = function (figura) {
  var x = figura.x.valores;
  var indices = null;
  if (!Array.prototype.every.call(x, Number.isFinite)) {
    indices = [];
    for (var i = 0; i < x.length; i++) {
      if (Number.isFinite(x[i])) {
        indices.push(i);
      }
    }
  }
  var escolhe = function (valores) {
    return indices ? indices.map(function (i) {
      return valores[i];
    }) : valores;
  };
  var finitos = function (valores) {
    var v = escolhe(valores);
    if (Array.prototype.every.call(v, Number.isFinite)) {
      return v;
    }
    return Array.prototype.map.call(v, function (y) {
      return Number.isFinite(y) ? y : null;
    });
  };
  var n = indices ? indices.length : x.length;
  var dados = [escolhe(x)];
  figura.series.forEach(function (s) {
    dados.push(finitos(s.valores));
  });
  figura.referencias.forEach(function (r) {
    dados.push(Number.isFinite(r.valor) ? new Float64Array(n).fill(r.valor) : new Array(n).fill(null));
  });
  return dados;
};

// A scale's range for the values from min to max: that of the library
// (uPlot.rangeNum, with its margin), except where there is nothing to
// range. Values all alike, or alike to a part in a million (W at every
// lambda with K = 1, equal but for the last digit of a float), get a range
// around them that the axis can divide; no finite value, [0, 1]. The x
// axis (justo) spans its values exactly, as the library's own does.
var IGUAIS = 1e-6;
function intervalo(min, max, justo) {
  if (min === null || max === null || !Number.isFinite(min) || !Number.isFinite(max)) {
    return [0, 1];
  }
  var maior = Math.max(Math.abs(min), Math.abs(max));
  if (max - min <= maior * IGUAIS) {
    var meio = min / 2 + max / 2;
    var margem = Math.abs(meio) > 0 ? Math.abs(meio) / 10 : 1;
    return [meio - margem, meio + margem];
  }
  return justo ? [min, max] : window.uPlot.rangeNum(min, max, 0.1, true);
}

// The steps between an axis's ticks: the library's own (1, 2, 2.5 and 5
// times a power of ten) from 1e-32, and on up to the largest doubles.
var PASSOS = (function () {
  var passos = [];
  for (var e = -32; e <= 307; e++) {
    [1, 2, 2.5, 5].forEach(function (m) {
      passos.push(Number(m + 'e' + e));
    });
  }
  return passos;
}());

// The ticks from min to max at the step, each a multiple of it, at most a
// few hundred: none where the step does not divide the range.
var MARCAS = 400;
function marcas(u, eixo, min, max, passo) {
  if (!(passo > 0) || !Number.isFinite(min) || !Number.isFinite(max) || (max - min) / passo > MARCAS) {
    return [];
  }
  var primeira = Math.ceil(min / passo);
  var lista = [];
  for (var i = primeira; i * passo <= max + passo * 1e-9 && lista.length < MARCAS; i++) {
    lista.push(Number((i * passo).toPrecision(12)));
  }
  return lista;
}

// The ticks' texts: the library's (in the page's language) between a
// thousandth and a billion; beyond, as a power of ten ("2,5e-30").
function rotulos(u, lista, eixo, espaco, passo) {
  var grandes = lista.some(function (v) {
    return Math.abs(v) >= 1e9;
  });
  if (passo >= 1e-3 && !grandes) {
    return lista.map(function (v) {
      return window.uPlot.fmtNum(v);
    });
  }
  var virgula = window.uPlot.fmtNum(1.5).charAt(1);
  var maior = Math.max.apply(null, lista.map(Math.abs));
  var algarismos = Math.min(15, Math.max(0, Math.ceil(Math.log10(maior / passo) - 1e-9)));
  return lista.map(function (v) {
    return v === 0 ? '0' : v.toExponential(algarismos).replace(/\.?0+e/, 'e').replace('.', virgula);
  });
}

// Bars more than this many, narrower than a pixel, are drawn as the steps
// of their tops, filled, which looks the same at a fraction of the cost.
var BARRAS = 2000;

function traco(figura, tipo, cor) {
  var s = { stroke: cor, width: 2, points: { show: false } };
  if (tipo === 'barras' && figura.x.valores.length > BARRAS) {
    s.paths = window.uPlot.paths.stepped({ align: 1 });
    s.fill = cor;
    s.width = 0;
  } else if (tipo === 'barras') {
    s.paths = window.uPlot.paths.bars({ size: [0.8, Infinity], align: 0 });
    s.fill = cor;
    s.width = 0;
  } else if (tipo === 'degraus') {
    s.paths = window.uPlot.paths.stepped({ align: 1 });
    s.width = 1.5;
  } else if (tipo === 'pontos') {
    s.paths = function () {
      return null;
    };
    s.points = { show: true, size: 7, width: 1, stroke: cor, fill: cor };
  }
  return s;
}

GraficoDeEstudo.prototype.opcoes = function (figura, largura) {
  var series = [{}];
  var escalas = { x: { time: false } };
  var eixos = [
    { label: figura.x.nome, stroke: TEXTO, font: FONTE, labelFont: FONTE, grid: { stroke: GRADE, width: 1 },
      incrs: PASSOS, splits: marcas, values: rotulos },
  ];
  escalas.x.range = function (u, min, max) {
    return figura.tipo === 'barras' ? [min - 0.5, max + 0.5] : intervalo(min, max, true);
  };
  var usadas = {};
  figura.series.forEach(function (s, i) {
    var escala = s.escala || 'y';
    series.push(Object.assign({ label: s.nome, scale: escala }, traco(figura, figura.tipo, CORES[i])));
    if (!usadas[escala]) {
      usadas[escala] = true;
      escalas[escala] = { auto: true };
      escalas[escala].range = function (u, min, max) {
        if (figura.tipo === 'barras') {
          return [0, max > 0 && Number.isFinite(max) ? max * 1.05 : 1];
        }
        return intervalo(min, max);
      };
      eixos.push({
        scale: escala,
        label: s.nome,
        side: Object.keys(usadas).length === 1 ? 3 : 1,
        stroke: CORES[i],
        font: FONTE,
        labelFont: FONTE,
        grid: { show: Object.keys(usadas).length === 1, stroke: GRADE, width: 1 },
        size: 56,
        incrs: PASSOS,
        splits: marcas,
        values: rotulos,
      });
    }
  });
  var base = figura.series[0].escala || 'y';
  figura.referencias.forEach(function (r, i) {
    series.push({
      label: r.nome,
      scale: base,
      stroke: CORES[figura.series.length + i],
      width: 2,
      dash: [8, 5],
      points: { show: false },
    });
  });
  var marca = figura.marca;
  var elemento = this.elemento;
  return {
    width: largura,
    height: ALTURA,
    legend: { show: false },
    cursor: { show: false },
    scales: escalas,
    axes: eixos,
    series: series,
    hooks: {
      draw: [
        function (u) {
          // The picture has been drawn (what the tests read).
          elemento.dataset.desenhada = 'sim';
          if (!marca) {
            return;
          }
          var ctx = u.ctx;
          var px = u.valToPos(marca.x, 'x', true);
          marca.y.forEach(function (y, i) {
            var py = u.valToPos(y, figura.series[i].escala || 'y', true);
            ctx.save();
            ctx.beginPath();
            ctx.arc(px, py, 6 * window.uPlot.pxRatio, 0, 2 * Math.PI);
            ctx.fillStyle = '#ffffff';
            ctx.fill();
            ctx.lineWidth = 3 * window.uPlot.pxRatio;
            ctx.strokeStyle = CORES[i];
            ctx.stroke();
            ctx.restore();
          });
        },
      ],
    },
  };
};

// The legend's items: each series and reference line, in its colour, and
// the mark; in the page under the picture, and in its PNG.
function itensDaLegenda(figura) {
  var itens = figura.series.map(function (s, i) {
    return { nome: s.nome, cor: CORES[i],
      tipo: figura.tipo === 'barras' || figura.tipo === 'pontos' ? 'cheia' : 'linha' };
  });
  figura.referencias.forEach(function (r, i) {
    itens.push({ nome: r.nome, cor: CORES[figura.series.length + i], tipo: 'tracejada' });
  });
  if (figura.marca) {
    itens.push({ nome: 'ponto da corrida', cor: CORES[0], tipo: 'marca' });
  }
  return itens;
}

GraficoDeEstudo.prototype.legenda = function (figura) {
  var lista = document.createElement('ul');
  lista.className = 'legenda';
  itensDaLegenda(figura).forEach(function (item) {
    var li = document.createElement('li');
    var amostra = document.createElement('span');
    amostra.className = 'amostra amostra-' + item.tipo;
    amostra.style.borderColor = item.cor;
    if (item.tipo === 'cheia') {
      amostra.style.background = item.cor;
    }
    amostra.setAttribute('aria-hidden', 'true');
    li.appendChild(amostra);
    var nome = document.createElement('span');
    escreve(nome, item.nome);
    li.appendChild(nome);
    lista.appendChild(li);
  });
  this.elemento.appendChild(lista);
};

// The legend drawn under the picture from its top at y, its items in rows
// as wide as the picture; returns the height it takes. With desenha false
// it only measures.
function desenhaLegenda(ctx, itens, largura, y, escala, desenha) {
  var margem = 8 * escala;
  var amostra = 18 * escala;
  var linha = 20 * escala;
  ctx.font = 12 * escala + 'px system-ui, sans-serif';
  ctx.textBaseline = 'middle';
  var x = margem;
  var topo = y;
  itens.forEach(function (item) {
    var texto = ctx.measureText(item.nome).width;
    var ocupa = amostra + 6 * escala + texto + 16 * escala;
    if (x > margem && x + ocupa > largura - margem) {
      x = margem;
      y += linha;
    }
    if (desenha) {
      var meio = y + linha / 2;
      ctx.save();
      ctx.strokeStyle = item.cor;
      ctx.fillStyle = item.cor;
      ctx.lineWidth = 2 * escala;
      if (item.tipo === 'cheia') {
        ctx.fillRect(x, meio - 5 * escala, amostra, 10 * escala);
      } else if (item.tipo === 'marca') {
        ctx.beginPath();
        ctx.arc(x + amostra / 2, meio, 5 * escala, 0, 2 * Math.PI);
        ctx.stroke();
      } else {
        if (item.tipo === 'tracejada') {
          ctx.setLineDash([5 * escala, 4 * escala]);
        }
        ctx.beginPath();
        ctx.moveTo(x, meio);
        ctx.lineTo(x + amostra, meio);
        ctx.stroke();
      }
      ctx.restore();
      ctx.fillStyle = TEXTO;
      ctx.fillText(item.nome, x + amostra + 6 * escala, meio);
    }
    x += ocupa;
  });
  return y + linha - topo + 4 * escala;
}

// The picture on white under its title and over its legend, at the
// canvas's own resolution.
GraficoDeEstudo.prototype.png = function () {
  var origem = this.plot.ctx.canvas;
  var escala = window.uPlot.pxRatio;
  var titulo = 28 * escala;
  var itens = itensDaLegenda(this.figura);
  var tela = document.createElement('canvas');
  var ctx = tela.getContext('2d');
  var legenda = desenhaLegenda(ctx, itens, origem.width, 0, escala, false);
  tela.width = origem.width;
  tela.height = titulo + origem.height + legenda;
  ctx = tela.getContext('2d');
  ctx.fillStyle = '#ffffff';
  ctx.fillRect(0, 0, tela.width, tela.height);
  ctx.fillStyle = TEXTO;
  ctx.font = 'bold ' + 14 * escala + 'px system-ui, sans-serif';
  ctx.textBaseline = 'middle';
  ctx.fillText(this.figura.titulo, 8 * escala, titulo / 2, tela.width - 16 * escala);
  ctx.drawImage(origem, 0, titulo);
  desenhaLegenda(ctx, itens, tela.width, titulo + origem.height, escala, true);
  return new Promise(function (pronto) {
    tela.toBlob(pronto, 'image/png');
  });
};

GraficoDeEstudo.prototype.destroi = function () {
  if (this.observador) {
    this.observador.disconnect();
  }
  this.plot.destroy();
};

export { GraficoDeEstudo, bibliotecaLida };
