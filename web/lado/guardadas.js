// The tables of runs kept beside the reports: in the reports' storage
// (web/relatorios/banco.js), one record per start whose table was kept,
// under the program's name with ":corridas" (so the reports list, which
// takes its program's records only, never shows one), the table itself as
// its text (TabelaDeCorridas's JSON). Kept through a reload or a closed tab
// until forgotten; the site's other tabs see what one keeps or forgets. A
// start's kept table follows its start: each later run of that start writes
// it again. Pure logic over the storage's interface, node-tested
// (tests/pagina/lado.test.mjs) over a storage in memory.
//
//   var g = new TabelasGuardadas({ programa, armazem, aoMudar: function () {} });
//   g.pronto                   // a promise, kept once the storage's tables are read
//   g.guarda(id, inicio, tabela) // a promise: true once kept, false when refused
//   g.todas()                  // [{id, inicio, corridas}], the newest first
//   g.tabela(id)               // a promise of its TabelaDeCorridas, or null when gone
//   g.esquece(id)              // a promise, true once forgotten
//   g.disponivel()             // false where the browser keeps nothing
import { TabelaDeCorridas } from './tabela.js';

var codifica = new TextEncoder();
var decodifica = new TextDecoder();

function TabelasGuardadas(opcoes) {
  var eu = this;
  this.programa = opcoes.programa;
  this.chave = opcoes.programa + ':corridas';
  this.armazem = opcoes.armazem;
  this.aoMudar = opcoes.aoMudar || function () {};
  this.registros = [];
  this.semBanco = false;
  this.pronto = this.armazem.aberto.then(function (aberto) {
    eu.semBanco = !aberto;
    return eu.le();
  });
  if (this.armazem.aoMudar) {
    this.armazem.aoMudar(function () {
      eu.le();
    });
  }
}

// The storage's kept tables of this program, read again.
TabelasGuardadas.prototype.le = function () {
  var eu = this;
  return this.armazem.registros().then(function (registros) {
    if (registros) {
      eu.registros = registros.filter(function (r) {
        return r.programa === eu.chave;
      }).sort(function (a, b) {
        return b.inicio - a.inicio;
      });
    }
    eu.aoMudar();
  });
};

TabelasGuardadas.prototype.disponivel = function () {
  return !this.semBanco;
};

TabelasGuardadas.prototype.todas = function () {
  return this.registros.map(function (r) {
    return { id: r.id, inicio: r.inicio, corridas: r.corridas };
  });
};

TabelasGuardadas.prototype.guarda = function (id, inicio, tabela) {
  var eu = this;
  var registro = {
    id: id,
    programa: this.chave,
    nome: this.programa + '-corridas.csv',
    inicio: inicio,
    corridas: tabela.corridas.length,
  };
  return this.armazem.guarda(registro, codifica.encode(tabela.json())).then(function (ok) {
    return eu.le().then(function () {
      return !!ok;
    });
  });
};

TabelasGuardadas.prototype.tabela = function (id) {
  return this.armazem.texto(id).then(function (registro) {
    return registro && registro.bytes ? TabelaDeCorridas.de(decodifica.decode(registro.bytes)) : null;
  });
};

TabelasGuardadas.prototype.esquece = function (id) {
  var eu = this;
  return this.armazem.apaga(id).then(function (ok) {
    return eu.le().then(function () {
      return !!ok;
    });
  });
};

export { TabelasGuardadas };
