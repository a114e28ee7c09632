// The study panel's pictures, drawn by uPlot (a canvas; MIT licence, beside
// it in the site) from a figure of web/estudo/estudo.js: bars, lines, steps or
// points of the figure's series, its reference values as dashed lines, the
// run's point marked, a legend of the series, and the picture as a PNG. The
// picture follows the width of its place (a phone's too). What a screen
// reader reads is the figure's text and its table (web/estudo/painel.js): the
// canvas is one image, labelled by the figure.
//
//   var grafico = new GraficoDeEstudo(elemento, figura);
//   grafico.png()      // a promise of the picture, with its title and legend, as a PNG Blob
//   grafico.destroi()
// Colours on white of 4.5:1 at the least.

// The chart library is a script of its own (uplot/uPlot.iife.min.js, after
// the page's), read here only when a picture is drawn: one that fails to
// load or to start costs the pictures, not the page. It reads the browser's
// language as it starts, which the page has mended first (idioma.js).
import './idioma.js';

var CORES = ['#1f3a93', '#a14a00', '#1b6e20', '#6a1b9a', '#8b0000', '#3d3d3d'];
var ALTURA = 280;
var TEXTO = '#1a1a1a';
var GRADE = '#d0d0d0';
var FONTE = '12px system-ui, sans-serif';

function GraficoDeEstudo(elemento, figura) {
  this.elemento = elemento;
  this.figura = figura;
  var lugar = document.createElement('div');
  lugar.className = 'grafico-lugar';
  elemento.appendChild(lugar);
  this.lugar = lugar;
  this.legenda(figura);
  this.plot = new window.uPlot(this.opcoes(figura, this.largura()), this.dados(figura), lugar);
  var este = this;
  if (window.ResizeObserver) {
    this.observador = new ResizeObserver(function () {
      var largura = este.largura();
      if (largura !== este.plot.width) {
        este.plot.setSize({ width: largura, height: ALTURA });
      }
    });
    this.observador.observe(elemento);
  }
}

GraficoDeEstudo.prototype.largura = function () {
  return Math.max(200, Math.floor(this.elemento.clientWidth));
};

// The series, then each reference value as a series of its own.
GraficoDeEstudo.prototype.dados = function (figura) {
  var n = figura.x.valores.length;
  var dados = [figura.x.valores];
  figura.series.forEach(function (s) {
    dados.push(s.valores);
  });
  figura.referencias.forEach(function (r) {
    dados.push(new Float64Array(n).fill(r.valor));
  });
  return dados;
};

function traco(figura, tipo, cor) {
  var s = { stroke: cor, width: 2, points: { show: false } };
  if (tipo === 'barras') {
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
    { label: figura.x.nome, stroke: TEXTO, font: FONTE, labelFont: FONTE, grid: { stroke: GRADE, width: 1 } },
  ];
  if (figura.tipo === 'barras') {
    escalas.x.range = function (u, min, max) {
      return [min - 0.5, max + 0.5];
    };
  }
  var usadas = {};
  figura.series.forEach(function (s, i) {
    var escala = s.escala || 'y';
    series.push(Object.assign({ label: s.nome, scale: escala }, traco(figura, figura.tipo, CORES[i])));
    if (!usadas[escala]) {
      usadas[escala] = true;
      escalas[escala] = { auto: true };
      if (figura.tipo === 'barras') {
        escalas[escala].range = function (u, min, max) {
          return [0, max > 0 ? max * 1.05 : 1];
        };
      }
      eixos.push({
        scale: escala,
        label: s.nome,
        side: Object.keys(usadas).length === 1 ? 3 : 1,
        stroke: CORES[i],
        font: FONTE,
        labelFont: FONTE,
        grid: { show: Object.keys(usadas).length === 1, stroke: GRADE, width: 1 },
        size: 56,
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
    li.appendChild(document.createTextNode(item.nome));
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

export { GraficoDeEstudo };
