// multiqueue's steps (M/M/c, Erlang C), in the order the program computes
// them, in the textbook's symbols and with the run's numbers: the values are
// those of the export (web/contas/contas_multiqueue.cpp), the program's own,
// each intermediate as stored (a, the powers, factorials and running sums of
// p0's denominator, x^c, 10 C and its logarithm). The export's flags choose
// the formulas: without a steady state (estavel 0) only ρ; where the float
// formulas ran (formulas 1) with c ≤ 34 (fatorial_finito 1), p0 and C from
// the sum; elsewhere from Erlang B by its recursion, and where the float ρ is
// 1 (formulas 0) every measure is the exact one (ρ and C there in long
// double, rho_x and bigc_x).
import { fracao, id, indice, linha, num, op, parenteses, potencia, soma, texto, valor } from './mathml.js';

function flag(nome, sim) {
  return function (valores) {
    return Boolean(valores[nome]) && valores[nome].guardado === (sim ? '1' : '0');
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

function servidores(quantos) {
  return function (valores) {
    var c = valores.c ? valores.c.guardado : '';
    return quantos === 'muitos' ? c !== '1' && c !== '2' : c === quantos;
  };
}

var estavel = flag('estavel', true);
var instavel = flag('estavel', false);
var formulas = flag('formulas', true);
var daSoma = todas(estavel, formulas, flag('fatorial_finito', true));
var doErlangB = function (valores) {
  return estavel(valores) && !daSoma(valores);
};
var exatas = todas(estavel, flag('formulas', false));
var cortado = todas(formulas, flag('piq_cortado', true));
var inteiro = todas(formulas, flag('piq_cortado', false));

var vezes = op('\u2062'); // invisible times
var x = op('×');
var menos = function (a, b) {
  return linha(a, op('−'), b);
};
var mais = function () {
  var termos = Array.prototype.slice.call(arguments);
  var r = [termos[0]];
  for (var i = 1; i < termos.length; i++) {
    r.push(op('+'), termos[i]);
  }
  return linha.apply(null, r);
};
var p0 = indice(id('p'), num('0'));
var C = linha(id('C'), parenteses(linha(id('c'), op(','), id('a'))));
var B = linha(id('B'), parenteses(linha(id('c'), op(','), id('a'))));
var lq = indice(id('L'), id('q'));
var wq = indice(id('W'), id('q'));
var t = indice(id('t'), num('90'));
// The names of functions, upright and said as they are written.
var ln = texto('ln');
var maior = function (f) {
  return linha(texto('máx'), parenteses(linha(num('0'), op(','), f)));
};
var umMenosRho = parenteses(menos(num('1'), id('ρ')));
var umMenosRhoF = parenteses(menos(num('1'), valor('rho_f')));
var umMenosRhoX = parenteses(menos(num('1'), valor('rho_x')));
var cMi = linha(id('c'), vezes, id('μ'));
var cMiV = linha(valor('c'), x, valor('mi'));
var fatorial = function (n) {
  return linha(n, op('!'));
};
var aV = parenteses(fracao(valor('lambda'), valor('mi')));

// a^i / i! of the i-th stored power and factorial.
function termo(i) {
  return fracao(valor('potencias', i), valor('fatoriais', i));
}
var ultimo = fracao(valor('potencias', -1), linha(valor('fatoriais', -1), x, umMenosRhoF));

// p0's denominator: the terms below c, then a^c / (c! (1 − ρ)), as many as
// the run has (the first two, the last two, and an ellipsis between).
var somaDoLivro = linha(
  soma(linha(id('i'), op('='), num('0')), linha(id('c'), op('−'), num('1')),
    fracao(potencia(id('a'), id('i')), fatorial(id('i')))),
  op('+'), fracao(potencia(id('a'), id('c')), linha(fatorial(id('c')), vezes, umMenosRho)));

var tituloSoma = 'Denominador de p0: a soma dos termos de Erlang C (guardada em float a cada termo)';

// B(c) from B(c − 1), the recursion's last step; every term is in its table.
var recursao = linha(id('B'), parenteses(valor('c')), op('='),
  fracao(linha(aV, x, valor('recursao', -2)), linha(valor('c'), op('+'), aV, x, valor('recursao', -2))));

var passoDaRecursao = {
  nome: 'erlang_b', titulo: 'Probabilidade de bloqueio de Erlang B, B(c, a), pela sua recursão',
  condicao: 'a = λ/μ sem arredondar', quando: doErlangB,
  lista: { nome: 'recursao', titulo: 'B(k) da recursão, de k = 0 a c', indice: 'k' },
  simbolo: B,
  formula: linha(fracao(linha(id('a'), vezes, id('B'), parenteses(linha(id('c'), op('−'), num('1')))),
    linha(id('c'), op('+'), id('a'), vezes, id('B'), parenteses(linha(id('c'), op('−'), num('1'))))),
  op(','), texto(' com B(0) = 1')),
  substituida: recursao,
};

var passosDaSoma = [
  { quantos: '1', termos: function () {
    return mais(termo(0), ultimo);
  } },
  { quantos: '2', termos: function () {
    return mais(termo(0), termo(1), ultimo);
  } },
  { quantos: 'muitos', termos: function () {
    return mais(termo(0), termo(1), op('…'), termo(-2), ultimo);
  } },
].map(function (s) {
  return {
    nome: 'soma', titulo: tituloSoma, quando: todas(daSoma, servidores(s.quantos)),
    lista: { nome: 'somas', titulo: 'S depois do termo i, em float', indice: 'i' },
    simbolo: id('S'),
    formula: somaDoLivro,
    substituida: s.termos(),
  };
});

var passos = [
  {
    nome: 'rho', titulo: 'Utilização dos servidores',
    quando: estavel,
    simbolo: id('ρ'),
    formula: fracao(id('λ'), cMi),
    substituida: fracao(valor('lambda'), cMiV),
  },
  {
    nome: 'rho', titulo: 'Utilização dos servidores',
    condicao: 'λ ≥ cμ: sem estado estacionário, a fila cresce sem limite e o programa mostra as ' +
      'demais medidas como infinitas',
    quando: instavel,
    simbolo: id('ρ'),
    formula: fracao(id('λ'), cMi),
    substituida: fracao(valor('lambda'), cMiV),
  },
  {
    nome: 'a', titulo: 'Tráfego oferecido, guardado em float',
    simbolo: id('a'),
    formula: fracao(id('λ'), id('μ')),
    substituida: fracao(valor('lambda'), valor('mi')),
  },
].concat(passosDaSoma, [passoDaRecursao], [
  {
    nome: 'po', titulo: 'Probabilidade de o sistema estar vazio',
    quando: daSoma,
    simbolo: p0,
    formula: fracao(num('1'), id('S')),
    substituida: fracao(num('1'), valor('soma')),
  },
  {
    nome: 'po', titulo: 'Probabilidade de o sistema estar vazio',
    condicao: 'S = Σ aⁱ/i! de i = 0 a c, tomada pelo seu logaritmo',
    quando: doErlangB,
    simbolo: p0,
    formula: fracao(num('1'), linha(id('S'), vezes, parenteses(linha(num('1'), op('+'),
      fracao(linha(B, vezes, id('ρ')), menos(num('1'), id('ρ'))))))),
    substituida: fracao(num('1'), linha(id('S'), x, parenteses(linha(num('1'), op('+'),
      fracao(linha(valor('erlang_b'), x, valor('rho_x')), menos(num('1'), valor('rho_x'))))))),
  },
  {
    nome: 'bigc', titulo: 'Probabilidade de um cliente que chega ter de esperar (Erlang C)',
    condicao: 'aᶜ de λ/μ em double',
    quando: daSoma,
    simbolo: C,
    formula: fracao(linha(potencia(id('a'), id('c')), vezes, p0), linha(fatorial(id('c')), vezes, umMenosRho)),
    substituida: fracao(linha(valor('xc'), x, valor('po_f')), linha(valor('fatoriais', -1), x, umMenosRhoF)),
  },
  {
    nome: 'bigc', titulo: 'Probabilidade de um cliente que chega ter de esperar (Erlang C)',
    quando: doErlangB,
    simbolo: C,
    formula: fracao(B, linha(umMenosRho, op('+'), id('ρ'), vezes, B)),
    substituida: fracao(valor('erlang_b'), linha(umMenosRhoX, op('+'), valor('rho_x'), x, valor('erlang_b'))),
  },
  {
    nome: 'lq', titulo: 'Número médio de clientes na fila',
    quando: formulas,
    simbolo: lq,
    formula: linha(fracao(C, umMenosRho), vezes, id('ρ')),
    substituida: linha(fracao(valor('bigc_f'), umMenosRhoF), x, valor('rho_f')),
  },
  {
    nome: 'lq', titulo: 'Número médio de clientes na fila',
    quando: exatas,
    simbolo: lq,
    formula: fracao(linha(C, vezes, id('ρ')), menos(num('1'), id('ρ'))),
    substituida: fracao(linha(valor('bigc_x'), x, valor('rho_x')), menos(num('1'), valor('rho_x'))),
  },
  {
    nome: 'wq', titulo: 'Tempo médio de espera na fila',
    quando: formulas,
    simbolo: wq,
    formula: fracao(C, linha(cMi, vezes, umMenosRho)),
    substituida: fracao(valor('bigc_f'), linha(cMiV, x, umMenosRhoF)),
  },
  {
    nome: 'wq', titulo: 'Tempo médio de espera na fila',
    quando: exatas,
    simbolo: wq,
    formula: fracao(C, menos(cMi, id('λ'))),
    substituida: fracao(valor('bigc_x'), menos(cMiV, valor('lambda'))),
  },
  {
    nome: 'piq', titulo: 'Tempo de espera que só 10% dos clientes excedem',
    quando: inteiro,
    simbolo: t,
    formula: fracao(linha(ln, parenteses(linha(num('10'), vezes, C))), linha(cMi, vezes, umMenosRho)),
    substituida: linha(fracao(linha(ln, parenteses(valor('y'))), linha(cMiV, x, umMenosRhoF)), op('='),
      fracao(valor('ln_y'), linha(cMiV, x, umMenosRhoF))),
  },
  {
    nome: 'piq', titulo: 'Tempo de espera que só 10% dos clientes excedem',
    condicao: 'ln(10 C) < 0, que o programa troca por 0',
    quando: cortado,
    simbolo: t,
    formula: fracao(linha(ln, parenteses(linha(num('10'), vezes, C))), linha(cMi, vezes, umMenosRho)),
    substituida: linha(maior(fracao(valor('ln_y'), linha(cMiV, x, umMenosRhoF))), op('='),
      maior(valor('piq_f'))),
  },
  {
    nome: 'piq', titulo: 'Tempo de espera que só 10% dos clientes excedem',
    condicao: '0 quando 10 C ≤ 1',
    quando: exatas,
    simbolo: t,
    formula: fracao(linha(ln, parenteses(linha(num('10'), vezes, C))), menos(cMi, id('λ'))),
    substituida: fracao(linha(ln, parenteses(linha(num('10'), x, valor('bigc_x')))),
      menos(cMiV, valor('lambda'))),
  },
]);

export { passos };
