// What the section "As contas desta simulação" shows of a run, from the
// export's JSON (its values and the order of its steps) and the program's
// formulas (web/contas/formulas_<program>.js), as words and formula trees,
// before any page: pure. The page decides nothing numeric: a step's
// alternative is chosen only by its quando, which reads a flag of the
// export, and every number is the export's text.
//
//   monta(exportacao, formulas)  // [{nome, titulo, condicao, formula, substituida,
//                                //   valor, guardado, exato, desvio, lista}] (formulas may be null)
// A step of the formulas may name a list of the export it rests on (lista:
// {nome, titulo, indice, inicio}): its rows are shown under it.
import { linha, num, op, valoresDe } from './mathml.js';

// The step of that name whose quando holds (or that has none).
function escolhe(lista, nome, valores) {
  for (var i = 0; i < lista.length; i++) {
    var p = lista[i];
    if (p.nome === nome && (!p.quando || p.quando(valores))) {
      return p;
    }
  }
  return null;
}

var TIPOS = { float: 'float', double: 'double', 'long double': 'long double', int: 'int', short: 'short' };

// A list of the export that a step rests on (its lista: {nome, titulo,
// indice}, indice the name of its index column, the first element's index
// inicio, 0 unless given), as rows of index and text: a list that the
// export cut to its ends gives them with the count left out between.
function listaDoPasso(valores, pedido) {
  var dados = valores[pedido.nome];
  if (!dados) {
    return null;
  }
  var itens = Array.isArray(dados) ? dados : dados.itens || [];
  var omitidos = Array.isArray(dados) ? 0 : dados.omitidos || 0;
  var inicio = pedido.inicio || 0;
  var metade = omitidos ? itens.length / 2 : itens.length;
  return {
    nome: pedido.nome,
    titulo: pedido.titulo || pedido.nome,
    indice: pedido.indice || 'n',
    linhas: itens.map(function (v, i) {
      var texto = v.impresso !== null && v.impresso !== undefined ? v.impresso : v.guardado;
      return { indice: String(inicio + (i < metade ? i : i + omitidos)), texto: texto, tipo: v.tipo,
        guardado: v.guardado };
    }),
    omitidos: omitidos,
    depoisDe: omitidos ? metade : null,
  };
}

function monta(exportacao, formulas) {
  var valores = valoresDe(exportacao);
  var lista = formulas && Array.isArray(formulas.passos) ? formulas.passos : [];
  return (exportacao.passos || []).map(function (nome) {
    var v = valores[nome] || null;
    var p = escolhe(lista, nome, valores);
    var mostrado = v ? (v.impresso !== null && v.impresso !== undefined ? v.impresso : v.guardado) : null;
    var passo = {
      nome: nome,
      titulo: p ? p.titulo : nome,
      condicao: p && p.condicao ? p.condicao : null,
      formula: null,
      substituida: null,
      valor: mostrado,
      guardado: v ? 'guardado como ' + (TIPOS[v.tipo] || v.tipo) + ': ' + v.guardado : null,
      exato: v && v.exato ? 'Valor exato: ' + v.exato + (v.nota ? '. ' + v.nota : '.') : null,
      desvio: v && v.formula ? 'A fórmula, com os valores guardados, dá ' + v.formula + ': fora da ' +
        'tolerância do programa ou dos limites da medida, e por isso o programa guarda o valor exato.' : null,
    };
    passo.lista = p && p.lista ? listaDoPasso(valores, p.lista) : null;
    if (p) {
      passo.formula = linha(p.simbolo, op('='), p.formula);
      passo.substituida = mostrado === null ? linha(p.simbolo, op('='), p.substituida) :
        linha(p.simbolo, op('='), p.substituida, op('='), num(mostrado));
    }
    return passo;
  });
}

export { escolhe, monta };
