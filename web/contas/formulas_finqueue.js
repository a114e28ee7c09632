// finqueue's steps (M/M/1/K), in the order the program computes them, in
// the textbook's symbols and with the run's numbers: the values are those
// of the export (web/contas/contas_finqueue.cpp), the program's own, each
// intermediate as stored (u^K, u^(K+1), L's numerator and denominator).
// Where the two rates are equal as floats (the export's iguais), the
// program takes the u = 1 formulas.
import { fracao, id, indice, linha, num, op, parenteses, potencia, valor } from './mathml.js';

function iguais(valores) {
  return Boolean(valores.iguais) && valores.iguais.guardado === '1';
}

function diferentes(valores) {
  return !iguais(valores);
}

var K1 = linha(id('K'), op('+'), num('1'));
var menos = function (a, b) {
  return linha(a, op('−'), b);
};
var vezes = op('\u2062'); // invisible times
var pK = indice(id('p'), id('K'));
var p0 = indice(id('p'), num('0'));
var la = indice(id('λ'), id('a'));
var lq = indice(id('L'), id('q'));
var wq = indice(id('W'), id('q'));

var passos = [
  {
    nome: 'u', titulo: 'Intensidade do tráfego',
    simbolo: id('u'),
    formula: fracao(id('λ'), id('μ')),
    substituida: fracao(valor('lambda'), valor('mi')),
  },
  {
    nome: 'p0', titulo: 'Probabilidade de o sistema estar vazio (servidor ocioso)',
    condicao: 'u ≠ 1 (λ ≠ μ)', quando: diferentes,
    simbolo: p0,
    formula: fracao(menos(num('1'), id('u')), menos(num('1'), potencia(id('u'), K1))),
    substituida: linha(fracao(menos(num('1'), valor('u')), menos(num('1'), potencia(valor('u'), valor('k1')))),
      op('='), fracao(menos(num('1'), valor('u')), menos(num('1'), valor('uk1')))),
  },
  {
    nome: 'p0', titulo: 'Probabilidade de o sistema estar vazio (servidor ocioso)',
    condicao: 'u = 1 (λ = μ)', quando: iguais,
    simbolo: p0,
    formula: fracao(num('1'), K1),
    substituida: fracao(num('1'), valor('k1')),
  },
  {
    nome: 'pk', titulo: 'Probabilidade de bloqueio (sistema cheio)',
    condicao: 'u ≠ 1 (λ ≠ μ)', quando: diferentes,
    simbolo: pK,
    formula: fracao(linha(parenteses(menos(num('1'), id('u'))), vezes, potencia(id('u'), id('K'))),
      menos(num('1'), potencia(id('u'), K1))),
    substituida: fracao(linha(parenteses(menos(num('1'), valor('u'))), op('×'), valor('uk')),
      menos(num('1'), valor('uk1'))),
  },
  {
    nome: 'pk', titulo: 'Probabilidade de bloqueio (sistema cheio)',
    condicao: 'u = 1 (λ = μ)', quando: iguais,
    simbolo: pK,
    formula: fracao(num('1'), K1),
    substituida: fracao(num('1'), valor('k1')),
  },
  {
    nome: 'rho', titulo: 'Utilização do servidor',
    simbolo: id('ρ'),
    formula: linha(parenteses(menos(num('1'), pK)), vezes, id('u')),
    substituida: linha(parenteses(menos(num('1'), valor('pk'))), op('×'), valor('u')),
  },
  {
    nome: 'lambda_a', titulo: 'Taxa de chegada de clientes que entram no sistema',
    simbolo: la,
    formula: linha(parenteses(menos(num('1'), pK)), vezes, id('λ')),
    substituida: linha(parenteses(menos(num('1'), valor('pk'))), op('×'), valor('lambda')),
  },
  {
    nome: 'l', titulo: 'Número médio de clientes no sistema',
    condicao: 'u ≠ 1 (λ ≠ μ)', quando: diferentes,
    simbolo: id('L'),
    formula: fracao(
      linha(id('u'), vezes, parenteses(linha(num('1'), op('−'), parenteses(K1), vezes, potencia(id('u'), id('K')),
        op('+'), id('K'), vezes, potencia(id('u'), K1)))),
      linha(parenteses(menos(num('1'), potencia(id('u'), K1))), vezes, parenteses(menos(num('1'), id('u'))))),
    substituida: linha(
      fracao(
        linha(valor('u'), op('×'), parenteses(linha(num('1'), op('−'), valor('k1'), op('×'), valor('uk'),
          op('+'), valor('k'), op('×'), valor('uk1')))),
        linha(parenteses(menos(num('1'), valor('uk1'))), op('×'), parenteses(menos(num('1'), valor('u'))))),
      op('='), fracao(valor('l_n'), valor('l_d'))),
  },
  {
    nome: 'l', titulo: 'Número médio de clientes no sistema',
    condicao: 'u = 1 (λ = μ)', quando: iguais,
    simbolo: id('L'),
    formula: fracao(id('K'), num('2')),
    substituida: fracao(valor('k'), num('2')),
  },
  {
    nome: 'lq', titulo: 'Número médio de clientes na fila',
    simbolo: lq,
    formula: linha(id('L'), op('−'), parenteses(menos(num('1'), p0))),
    substituida: linha(valor('l'), op('−'), parenteses(menos(num('1'), valor('p0')))),
  },
  {
    nome: 'w', titulo: 'Tempo médio no sistema',
    simbolo: id('W'),
    formula: fracao(id('L'), la),
    substituida: fracao(valor('l'), valor('lambda_a')),
  },
  {
    nome: 'wq', titulo: 'Tempo médio de espera na fila',
    simbolo: wq,
    formula: fracao(lq, la),
    substituida: fracao(valor('lq'), valor('lambda_a')),
  },
];

export { passos };
