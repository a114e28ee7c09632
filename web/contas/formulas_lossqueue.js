// lossqueue's steps (M/M/c/c, Erlang B), in the order the program computes
// them, in the textbook's symbols and with the run's numbers: the values are
// those of the export (web/contas/contas_lossqueue.cpp), the program's own,
// each intermediate as stored (the terms and running sums of s, u^c, c!, n
// in float). The program works each measure out by the textbook's formulas
// and checks it against the exact one, which takes Erlang B by its
// recursion; where the formulas do not run (formulas 0: c > 170) or give no
// B below 1 (bigb_abaixo_de_1 0), the exact measures are shown.
import { fracao, id, indice, linha, num, op, parenteses, potencia, soma, texto, valor } from './mathml.js';

function flag(nome, sim) {
  return function (valores) {
    return Boolean(valores[nome]) && valores[nome].guardado === (sim ? '1' : '0');
  };
}

function servidores(quantos) {
  return function (valores) {
    var c = valores.c ? valores.c.guardado : '';
    return quantos === 'muitos' ? c !== '1' && c !== '2' : c === quantos;
  };
}

function todas() {
  var condicoes = Array.prototype.slice.call(arguments);
  return function (valores) {
    return condicoes.every(function (c) {
      return c(valores);
    });
  };
}

var formulas = flag('formulas', true);
var exatas = flag('formulas', false);
var abaixo = flag('bigb_abaixo_de_1', true);
var semB = flag('bigb_abaixo_de_1', false);

var vezes = op('\u2062'); // invisible times
var x = op('×');
var menos = function (a, b) {
  return linha(a, op('−'), b);
};
var fatorial = function (n) {
  return linha(n, op('!'));
};
var p0 = indice(id('p'), num('0'));
var la = indice(id('λ'), id('a'));
var B = linha(id('B'), parenteses(linha(id('c'), op(','), id('u'))));
var umMenosB = parenteses(menos(num('1'), B));
var umMenosBV = parenteses(menos(num('1'), valor('bigb_f')));
var uV = parenteses(fracao(valor('lambda'), valor('mi')));
var livre = linha(menos(num('1'), B), op('='), fracao(id('c'),
  linha(id('c'), op('+'), id('u'), vezes, id('B'), parenteses(linha(id('c'), op('−'), num('1'))))));

function termo(i) {
  return fracao(valor('potencias', i), valor('fatoriais', i));
}

function mais() {
  var termos = Array.prototype.slice.call(arguments);
  var r = [termos[0]];
  for (var i = 1; i < termos.length; i++) {
    r.push(op('+'), termos[i]);
  }
  return linha.apply(null, r);
}

var passosDaSoma = [
  { quantos: '1', termos: function () {
    return mais(termo(0), termo(-1));
  } },
  { quantos: '2', termos: function () {
    return mais(termo(0), termo(1), termo(-1));
  } },
  { quantos: 'muitos', termos: function () {
    return mais(termo(0), termo(1), op('…'), termo(-2), termo(-1));
  } },
].map(function (s) {
  return {
    nome: 's', titulo: 'Soma dos termos da distribuição de Poisson truncada (guardada em double a cada termo)',
    quando: todas(formulas, servidores(s.quantos)),
    lista: { nome: 'somas', titulo: 's depois do termo i, em double', indice: 'i' },
    simbolo: id('s'),
    formula: soma(linha(id('i'), op('='), num('0')), id('c'), fracao(potencia(id('u'), id('i')), fatorial(id('i')))),
    substituida: s.termos(),
  };
});

// B(c) from B(c − 1), the recursion's last step; every term is in its table.
var recursao = linha(id('B'), parenteses(valor('c')), op('='),
  fracao(linha(uV, x, valor('recursao', -2)), linha(valor('c'), op('+'), uV, x, valor('recursao', -2))));

var passoDaRecursao = {
  nome: 'erlang_b', titulo: 'Erlang B pela sua recursão, o valor exato com que o programa confere as fórmulas',
  condicao: 'u = λ/μ sem arredondar',
  lista: { nome: 'recursao', titulo: 'B(k) da recursão, de k = 0 a c', indice: 'k' },
  simbolo: B,
  formula: linha(fracao(linha(id('u'), vezes, id('B'), parenteses(linha(id('c'), op('−'), num('1')))),
    linha(id('c'), op('+'), id('u'), vezes, id('B'), parenteses(linha(id('c'), op('−'), num('1'))))),
  op(','), texto(' com B(0) = 1')),
  substituida: recursao,
};

var passos = [
  {
    nome: 'u', titulo: 'Intensidade do tráfego (tráfego oferecido)',
    simbolo: id('u'),
    formula: fracao(id('λ'), id('μ')),
    substituida: fracao(valor('lambda'), valor('mi')),
  },
].concat(passosDaSoma, [
  {
    nome: 'p0', titulo: 'Probabilidade de todos os servidores estarem ociosos',
    quando: formulas,
    simbolo: p0,
    formula: fracao(num('1'), id('s')),
    substituida: fracao(num('1'), valor('s')),
  },
  {
    nome: 'p0', titulo: 'Probabilidade de todos os servidores estarem ociosos',
    condicao: 's tomada pelo seu logaritmo, ln s = c ln u − ln c! − ln B',
    quando: exatas,
    simbolo: p0,
    formula: linha(fracao(num('1'), id('s')), op('='), fracao(linha(B, vezes, fatorial(id('c'))), potencia(id('u'), id('c')))),
    substituida: fracao(linha(valor('erlang_b'), x, fatorial(valor('c'))), potencia(uV, valor('c'))),
  },
  {
    nome: 'n', titulo: 'O último termo, formado à parte e guardado em float',
    simbolo: id('n'),
    formula: fracao(potencia(id('u'), id('c')), fatorial(id('c'))),
    substituida: fracao(valor('uc'), valor('fc')),
  },
  {
    nome: 'bigb', titulo: 'Probabilidade de todos os servidores estarem ocupados (Erlang B)',
    quando: formulas,
    simbolo: B,
    formula: fracao(id('n'), id('s')),
    substituida: fracao(valor('n'), valor('s')),
  },
  {
    nome: 'bigb', titulo: 'Probabilidade de todos os servidores estarem ocupados (Erlang B)',
    condicao: 'B pela recursão',
    quando: exatas,
    simbolo: B,
    formula: B,
    substituida: valor('erlang_b'),
  },
  {
    nome: 'lambda_a', titulo: 'Taxa de chegada de clientes que entram no sistema',
    quando: abaixo,
    simbolo: la,
    formula: linha(umMenosB, vezes, id('λ')),
    substituida: linha(umMenosBV, x, valor('lambda')),
  },
  {
    nome: 'lambda_a', titulo: 'Taxa de chegada de clientes que entram no sistema',
    condicao: '1 − B = c/(c + u B(c − 1))',
    quando: semB,
    simbolo: la,
    formula: linha(umMenosB, vezes, id('λ')),
    substituida: linha(valor('livre'), x, valor('lambda')),
  },
  {
    nome: 'l', titulo: 'Número médio de clientes no sistema',
    quando: abaixo,
    simbolo: id('L'),
    formula: linha(umMenosB, vezes, id('u')),
    substituida: linha(umMenosBV, x, valor('u_f')),
  },
  {
    nome: 'l', titulo: 'Número médio de clientes no sistema',
    quando: semB,
    simbolo: id('L'),
    formula: linha(umMenosB, vezes, id('u')),
    substituida: linha(valor('livre'), x, uV),
  },
  {
    nome: 'w', titulo: 'Tempo médio que o cliente fica no sistema',
    quando: abaixo,
    simbolo: id('W'),
    formula: fracao(id('L'), la),
    substituida: fracao(valor('l_f'), valor('lambda_a_f')),
  },
  {
    nome: 'w', titulo: 'Tempo médio que o cliente fica no sistema',
    quando: semB,
    simbolo: id('W'),
    formula: linha(fracao(id('L'), la), op('='), fracao(num('1'), id('μ'))),
    substituida: fracao(num('1'), valor('mi')),
  },
  {
    nome: 'rho', titulo: 'Utilização de cada servidor',
    quando: abaixo,
    simbolo: id('ρ'),
    formula: fracao(linha(umMenosB, vezes, id('u')), id('c')),
    substituida: fracao(linha(umMenosBV, x, valor('u_f')), valor('c')),
  },
  {
    nome: 'rho', titulo: 'Utilização de cada servidor',
    quando: semB,
    simbolo: id('ρ'),
    formula: fracao(linha(umMenosB, vezes, id('u')), id('c')),
    substituida: fracao(linha(valor('livre'), x, uV), valor('c')),
  },
], [passoDaRecursao]);

export { passos };
