// tracequeue's steps (a simulated M/M/1 queue), in the order the program
// computes them: the run's five totals as the sums of its trace's terms,
// the five results as those totals over the number of arrivals, then the
// M/M/1 model's formulas at the same rates. The values are those of the
// export (web/contas/texto_tracequeue.cpp), the program's own: the terms of
// each sum are the export's lists (all of a list of 50 or fewer, else its
// first and last five with "…" between), so each sum has one alternative
// per length of its list, chosen by that length (quando), and the page
// decides nothing numeric.
import { fracao, id, indice, linha, num, op, parenteses, potencia, soma, texto, valor } from './mathml.js';

var MAIS_CURTA = 50; // the longest list that the export gives whole
var PONTAS = 5; // the items at each end of a longer one

var menos = function (a, b) {
  return linha(a, op('−'), b);
};
var n = id('n');
var s = function (i) {
  return indice(id('s'), i);
};
var piso = function (x) {
  return linha(op('⌊'), x, op('⌋'));
};
var de1a = function (variavel, ate, corpo) {
  return soma(linha(id(variavel), op('='), num('1')), ate, corpo);
};
var F = indice(id('N'), id('f'));
var No = indice(id('N'), id('o'));
var lq = indice(id('L'), id('q'));
var wq = indice(id('W'), id('q'));

// Whether the export's list has k items whole (k of 0 to 50), or is a long
// one (k null).
function comprimento(nome, k) {
  return function (valores) {
    var lista = valores[nome];
    if (k === null) {
      return Boolean(lista) && !Array.isArray(lista);
    }
    return Array.isArray(lista) && lista.length === k;
  };
}

// The places in the export's list of the items a formula shows: 0 to k - 1,
// or for a long list the first and last five.
function lugares(k) {
  var l = [];
  var total = k === null ? 2 * PONTAS : k;
  for (var i = 0; i < total; i++) {
    l.push(i);
  }
  return l;
}

// The terms termo(i) of the list's items joined by separador; "…" where a
// long list leaves items out; vazio for an empty list.
function juntos(k, termo, separador, vazio) {
  var l = lugares(k);
  if (!l.length) {
    return vazio;
  }
  var filhos = [];
  l.forEach(function (i, j) {
    if (j > 0) {
      filhos.push(op(separador));
    }
    if (k === null && j === PONTAS) {
      filhos.push(op('…'), op(separador));
    }
    filhos.push(termo(i));
  });
  return filhos.length === 1 ? filhos[0] : linha.apply(null, filhos);
}

// One step for each length of the list nome.
function porComprimento(nome, passo) {
  var alternativas = [];
  for (var k = 0; k <= MAIS_CURTA; k++) {
    alternativas.push(passo(k, comprimento(nome, k)));
  }
  alternativas.push(passo(null, comprimento(nome, null)));
  return alternativas;
}

function item(nome) {
  return function (i) {
    return valor(nome, i);
  };
}

// A result: its total over the number of arrivals; where the total's
// variable overflowed its type (the export gives <total>_formato), the
// run's sum in the extended format, which the program divides instead.
function media(nome, titulo, rotulo, simbolo, total, tipo) {
  var largo = total + '_formato';
  var transbordou = function (valores) {
    return Object.prototype.hasOwnProperty.call(valores, largo);
  };
  var comum = { nome: nome, titulo: titulo, simbolo: texto(rotulo), formula: fracao(simbolo, n) };
  return [
    Object.assign({}, comum, {
      condicao: 'a soma no formato estendido, pois ' + total + ' passou do maior ' + tipo,
      quando: transbordou,
      substituida: fracao(valor(largo), valor('n')),
    }),
    Object.assign({}, comum, {
      substituida: fracao(valor(total), valor('n')),
    }),
  ];
}

var passos = [].concat(
  porComprimento('servicos', function (k, quando) {
    return {
      nome: 'tempo_atendimento', quando: quando,
      titulo: 'Soma dos tempos de atendimento (tempo_atendimento, um float arredondado a cada cliente)',
      simbolo: id('A'),
      formula: de1a('i', n, s(id('i'))),
      // The service times as the trace prints them, by customer.
      lista: { nome: 'servicos', titulo: 'Tempo de atendimento de cada cliente, como o traço o imprime',
        indice: 'cliente', inicio: 1 },
      substituida: juntos(k, item('servicos'), '+', num('0')),
    };
  }),
  porComprimento('clientes_espera', function (k, quando) {
    return {
      nome: 'tamanho', quando: quando,
      titulo: 'Clientes que entram na fila de espera (tamanho): as linhas “O cliente … entrara na fila de espera”',
      simbolo: F,
      formula: texto('número de clientes que encontram o servidor ocupado'),
      substituida: k === 0 ? texto('nenhum cliente') :
        linha(texto(k === 1 ? 'o cliente' : 'os clientes'), juntos(k, item('clientes_espera'), ',', null)),
    };
  }),
  porComprimento('esperas', function (k, quando) {
    return {
      nome: 'twt', quando: quando,
      titulo: 'Soma das esperas levadas (twt)',
      condicao: 'só a parte inteira de cada espera e que um cliente encontra, como o programa a leva ' +
        '(uma espera de 1.51 conta 1, uma de 0.79 conta 0)',
      simbolo: id('E'),
      formula: de1a('j', F, piso(indice(id('e'), id('j')))),
      substituida: k === 0 ? num('0') : linha(juntos(k, function (i) {
        return piso(valor('esperas', i));
      }, '+', null), op('='), juntos(k, item('wt'), '+', null)),
    };
  }),
  porComprimento('ociosos', function (k, quando) {
    return {
      nome: 'tidt', quando: quando,
      titulo: 'Soma dos tempos ociosos do servidor (tidt): as linhas “O servidor ficara ocioso ate o cliente … chegar”',
      simbolo: id('O'),
      formula: de1a('j', No, indice(id('o'), id('j'))),
      substituida: juntos(k, item('ociosos'), '+', num('0')),
    };
  }),
  porComprimento('twt_cliente', function (k, quando) {
    return {
      nome: 'tempo_resposta', quando: quando,
      titulo: 'Soma dos tempos de resposta (tempo_resposta, um float arredondado a cada cliente): cada ' +
        'atendimento mais, a cada cliente, a soma das esperas levadas até ele',
      simbolo: id('R'),
      formula: de1a('i', n, parenteses(linha(s(id('i')), op('+'), indice(id('E'), id('i'))))),
      substituida: linha(valor('tempo_atendimento'), op('+'), parenteses(juntos(k, item('twt_cliente'), '+',
        num('0')))),
    };
  }),
  [
    {
      nome: 'teste', titulo: 'O número de clientes que entram na fila, guardado num float (teste)',
      simbolo: texto('teste'),
      formula: F,
      substituida: valor('tamanho'),
    },
  ],
  media('espera', 'Tempo de espera estimado', 'Tempo de Espera Estimado', id('E'), 'twt', 'double'),
  [
    {
      nome: 'fila', titulo: 'Tamanho esperado da fila',
      simbolo: texto('Tamanho Esperado da Fila'),
      formula: fracao(texto('teste'), n),
      substituida: fracao(valor('teste'), valor('n')),
    },
  ],
  media('ocioso', 'Tempo ocioso esperado', 'Tempo Ocioso Esperado', id('O'), 'tidt', 'double'),
  media('atendimento', 'Tempo de atendimento médio', 'Tempo de Atendimento Medio', id('A'), 'tempo_atendimento',
    'float'),
  media('resposta', 'Tempo de resposta médio', 'Tempo de Resposta Medio', id('R'), 'tempo_resposta', 'float'),
  [
    {
      nome: 'rho', titulo: 'Modelo M/M/1 às mesmas taxas: intensidade do tráfego',
      simbolo: id('ρ'),
      formula: fracao(id('λ'), id('μ')),
      substituida: fracao(valor('lambda'), valor('mi')),
    },
    {
      nome: 'l', titulo: 'Modelo M/M/1: número médio de clientes no sistema',
      simbolo: id('L'),
      formula: fracao(id('ρ'), menos(num('1'), id('ρ'))),
      substituida: fracao(valor('rho'), menos(num('1'), valor('rho'))),
    },
    {
      nome: 'lq', titulo: 'Modelo M/M/1: número médio de clientes na fila',
      simbolo: lq,
      formula: fracao(potencia(id('ρ'), num('2')), menos(num('1'), id('ρ'))),
      substituida: fracao(potencia(valor('rho'), num('2')), menos(num('1'), valor('rho'))),
    },
    {
      nome: 'w', titulo: 'Modelo M/M/1: tempo médio no sistema',
      simbolo: id('W'),
      formula: fracao(num('1'), menos(id('μ'), id('λ'))),
      substituida: fracao(num('1'), menos(valor('mi'), valor('lambda'))),
    },
    {
      nome: 'wq', titulo: 'Modelo M/M/1: tempo médio de espera na fila',
      simbolo: wq,
      formula: fracao(id('ρ'), menos(id('μ'), id('λ'))),
      substituida: fracao(valor('rho'), menos(valor('mi'), valor('lambda'))),
    },
    {
      nome: 'instavel', titulo: 'Modelo M/M/1: instável, sem regime estacionário (a fila cresce sem limite), ' +
        'e sem L, Lq, W nem Wq para comparar',
      simbolo: id('ρ'),
      formula: linha(fracao(id('λ'), id('μ')), op('≥'), num('1')),
      substituida: linha(fracao(valor('lambda'), valor('mi')), op('='), valor('rho'), op('≥'), num('1')),
    },
  ]
);

export { passos };
