// The formulas of "As contas desta simulação": trees built by the functions
// below, rendered to MathML markup (which Chromium, Firefox and WebKit draw
// natively: mi, mn, mo, mtext, mrow, mfrac, msup, msub, munderover) and to
// the Portuguese words a screen reader is given, each decimal point there
// a comma ("7,5"), as the page's spoken copy says it. Pure: no page, no
// document; every text put into the markup is escaped.
//
//   id('λ')                  a symbol (mi)
//   num('1')                 a number (mn)
//   op('=')                  an operator (mo)
//   linha(a, b, ...)         a row (mrow)
//   fracao(a, b)             a over b (mfrac)
//   potencia(b, e)           b to the e (msup)
//   indice(b, s)             b with the index s (msub)
//   soma(inferior, superior, corpo)  the sum of corpo from inferior to superior
//   parenteses(f)            ( f )
//   texto('se ρ = 1')        words inside a formula (mtext)
//   valor('u')               the value of that name in the export, shown as its
//   valor('termos', 3)       stored text (guardado); an element of a list, by its
//                            place in the list as exported (-1 the last)
//   mathml(arvore, valores, rotulo)  '<math display="block" aria-label="…">…</math>'
//   falado(arvore, valores)  'u igual a lambda sobre mi'
//   valoresDe(exportacao)    the export's values and lists as one map of names,
//                            which valor reads
// A string where a tree is expected is a number if it reads as one, else a
// symbol. valores maps a name to its value object ({tipo, guardado, ...}) or,
// for a list, to {itens: [...], omitidos} or an array of value objects.

function no(x) {
  if (typeof x === 'string' || typeof x === 'number') {
    var s = String(x);
    return /^[0-9]+(\.[0-9]+)?$/.test(s) ? num(s) : id(s);
  }
  if (!x || typeof x.tipo !== 'string') {
    throw new TypeError('mathml: não é uma fórmula: ' + String(x));
  }
  return x;
}

function id(texto) {
  return { tipo: 'id', texto: String(texto) };
}

function num(texto) {
  return { tipo: 'num', texto: String(texto) };
}

function op(texto) {
  return { tipo: 'op', texto: String(texto) };
}

function linha() {
  return { tipo: 'linha', filhos: Array.prototype.map.call(arguments, no) };
}

function fracao(a, b) {
  return { tipo: 'fracao', a: no(a), b: no(b) };
}

function potencia(b, e) {
  return { tipo: 'potencia', b: no(b), e: no(e) };
}

function indice(b, s) {
  return { tipo: 'indice', b: no(b), s: no(s) };
}

function soma(inferior, superior, corpo) {
  return { tipo: 'soma', inferior: no(inferior), superior: no(superior), corpo: no(corpo) };
}

function parenteses(f) {
  return { tipo: 'parenteses', f: no(f) };
}

function texto(t) {
  return { tipo: 'texto', texto: String(t) };
}

function valor(nome, item) {
  return { tipo: 'valor', nome: String(nome), item: item === undefined ? null : item };
}

function valoresDe(exportacao) {
  var todos = {};
  var listas = (exportacao && exportacao.listas) || {};
  var valores = (exportacao && exportacao.valores) || {};
  Object.keys(listas).forEach(function (nome) {
    todos[nome] = listas[nome];
  });
  Object.keys(valores).forEach(function (nome) {
    todos[nome] = valores[nome];
  });
  return todos;
}

// The value object that valor names, or null.
function achaValor(v, valores) {
  var achado = valores && Object.prototype.hasOwnProperty.call(valores, v.nome) ? valores[v.nome] : null;
  if (!achado) {
    return null;
  }
  if (v.item === null) {
    return achado.guardado !== undefined ? achado : null;
  }
  var itens = Array.isArray(achado) ? achado : achado.itens;
  if (!Array.isArray(itens)) {
    return null;
  }
  var i = v.item < 0 ? itens.length + v.item : v.item;
  return i >= 0 && i < itens.length ? itens[i] : null;
}

function escapa(s) {
  return String(s).replace(/[&<>"']/g, function (c) {
    return { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' }[c];
  });
}

// A number's text as C prints it ("%g": 7, 0.125, 1.4e-45, -inf, nan) taken
// apart: sign, digits, exponent; null for what is not such a number.
function partesDoNumero(s) {
  var m = /^([+-]?)([0-9]+(?:\.[0-9]*)?)(?:e([+-]?)0*([0-9]+))?$/i.exec(s);
  if (m) {
    return { negativo: m[1] === '-', digitos: m[2], expoente: m[4] === undefined ? null :
      (m[3] === '-' ? '-' : '') + m[4] };
  }
  var e = /^([+-]?)(inf|infinity)$/i.exec(s);
  if (e) {
    return { negativo: e[1] === '-', infinito: true, expoente: null };
  }
  return null;
}

// A stored value's text as markup: the sign as an operator, an exponent as
// a power of ten.
function numeroMathml(s) {
  var p = partesDoNumero(s);
  if (!p) {
    return '<mtext>' + escapa(s) + '</mtext>';
  }
  var sinal = p.negativo ? '<mo>&#x2212;</mo>' : '';
  var corpo;
  if (p.infinito) {
    corpo = '<mi mathvariant="normal">&#x221E;</mi>';
  } else if (p.expoente === null) {
    corpo = '<mn>' + escapa(p.digitos) + '</mn>';
  } else {
    corpo = '<mn>' + escapa(p.digitos) + '</mn><mo>&#xD7;</mo><msup><mn>10</mn>' +
      (p.expoente.charAt(0) === '-' ? '<mrow><mo>&#x2212;</mo><mn>' + escapa(p.expoente.slice(1)) +
        '</mn></mrow>' : '<mn>' + escapa(p.expoente) + '</mn>') + '</msup>';
  }
  return sinal || p.expoente !== null ? '<mrow>' + sinal + corpo + '</mrow>' : corpo;
}

function marcacao(f, valores) {
  switch (f.tipo) {
    case 'id':
      return '<mi>' + escapa(f.texto) + '</mi>';
    case 'num':
      return numeroMathml(f.texto);
    case 'op':
      return '<mo>' + escapa(f.texto) + '</mo>';
    case 'texto':
      return '<mtext>' + escapa(f.texto) + '</mtext>';
    case 'linha':
      return '<mrow>' + f.filhos.map(function (g) {
        return marcacao(g, valores);
      }).join('') + '</mrow>';
    case 'fracao':
      return '<mfrac>' + marcacao(f.a, valores) + marcacao(f.b, valores) + '</mfrac>';
    case 'potencia':
      return '<msup>' + marcacao(f.b, valores) + marcacao(f.e, valores) + '</msup>';
    case 'indice':
      return '<msub>' + marcacao(f.b, valores) + marcacao(f.s, valores) + '</msub>';
    case 'soma':
      return '<mrow><munderover><mo>&#x2211;</mo>' + marcacao(f.inferior, valores) +
        marcacao(f.superior, valores) + '</munderover>' + marcacao(f.corpo, valores) + '</mrow>';
    case 'parenteses':
      return '<mrow><mo>(</mo>' + marcacao(f.f, valores) + '<mo>)</mo></mrow>';
    case 'valor': {
      var v = achaValor(f, valores);
      return v ? numeroMathml(v.guardado) : '<mtext>' + escapa('[' + f.nome + (f.item === null ? '' : ' ' +
        f.item) + ': sem valor]') + '</mtext>';
    }
    default:
      throw new TypeError('mathml: tipo desconhecido: ' + f.tipo);
  }
}

function mathml(arvore, valores, rotulo) {
  var f = no(arvore);
  var nome = rotulo === undefined || rotulo === null ? falado(f, valores) : String(rotulo);
  return '<math display="block" aria-label="' + escapa(nome) + '">' + marcacao(f, valores) + '</math>';
}

// The words.
var LETRAS = {
  'λ': 'lambda', 'μ': 'mi', 'ρ': 'rô', 'σ': 'sigma', 'π': 'pi', 'α': 'alfa', 'β': 'beta',
  'γ': 'gama', 'δ': 'delta', 'ε': 'épsilon', 'θ': 'teta', 'τ': 'tau', 'ω': 'ômega', 'Σ': 'sigma maiúsculo',
  'Δ': 'delta maiúsculo', '∞': 'infinito',
};
var OPERADORES = {
  '=': 'igual a', '+': 'mais', '-': 'menos', '−': 'menos', '×': 'vezes', '·': 'vezes', '⋅': 'vezes',
  '*': 'vezes', '/': 'dividido por', '÷': 'dividido por', '≠': 'diferente de', '≈': 'aproximadamente igual a',
  '<': 'menor que', '>': 'maior que', '≤': 'menor ou igual a', '≥': 'maior ou igual a', '!': 'fatorial',
  '±': 'mais ou menos', '→': 'tende a', ',': ',', ';': ';', '…': 'e assim por diante', '\u2062': '', '\u2061': '',
};

function decimais(s) {
  return s.replace(/(\d)\.(?=\d)/g, '$1,');
}

function palavrasDoSimbolo(s) {
  return s.split('').map(function (c) {
    return LETRAS[c] || c;
  }).join(' ').replace(/ +/g, ' ').trim();
}

function numeroFalado(s) {
  var p = partesDoNumero(s);
  if (!p) {
    return decimais(s);
  }
  var sinal = p.negativo ? 'menos ' : '';
  if (p.infinito) {
    return sinal + 'infinito';
  }
  if (p.expoente === null) {
    return sinal + decimais(p.digitos);
  }
  var e = p.expoente.charAt(0) === '-' ? 'menos ' + p.expoente.slice(1) : p.expoente;
  return sinal + decimais(p.digitos) + ' vezes 10 elevado a ' + e;
}

// Whether a tree is said in a word or two, so that no "fim de" is needed
// around it.
function simples(f) {
  return f.tipo === 'id' || f.tipo === 'num' || f.tipo === 'valor' ||
    (f.tipo === 'indice' && simples(f.b) && simples(f.s));
}

function palavras(f, valores) {
  switch (f.tipo) {
    case 'id':
      return palavrasDoSimbolo(f.texto);
    case 'num':
      return numeroFalado(f.texto);
    case 'op':
      return Object.prototype.hasOwnProperty.call(OPERADORES, f.texto) ? OPERADORES[f.texto] :
        palavrasDoSimbolo(f.texto);
    case 'texto':
      return decimais(f.texto.replace(/[λμρσπαβγδεθτωΣΔ∞]/g, function (c) {
        return LETRAS[c];
      }));
    case 'linha':
      return f.filhos.map(function (g) {
        return palavras(g, valores);
      }).filter(function (t) {
        return t !== '';
      }).join(' ');
    case 'fracao':
      if (simples(f.a) && simples(f.b)) {
        return palavras(f.a, valores) + ' sobre ' + palavras(f.b, valores);
      }
      return 'fração, ' + palavras(f.a, valores) + ', sobre, ' + palavras(f.b, valores) + ', fim da fração';
    case 'potencia':
      if (f.e.tipo === 'num' && f.e.texto === '2') {
        return palavras(f.b, valores) + ' ao quadrado';
      }
      if (simples(f.e)) {
        return palavras(f.b, valores) + ' elevado a ' + palavras(f.e, valores);
      }
      return palavras(f.b, valores) + ' elevado a, ' + palavras(f.e, valores) + ', fim do expoente';
    case 'indice':
      return palavras(f.b, valores) + ' de ' + palavras(f.s, valores);
    case 'soma':
      return 'soma, de ' + palavras(f.inferior, valores) + ' até ' + palavras(f.superior, valores) + ', de ' +
        palavras(f.corpo, valores) + ', fim da soma';
    case 'parenteses':
      return simples(f.f) ? palavras(f.f, valores) : 'abre parênteses, ' + palavras(f.f, valores) +
        ', fecha parênteses';
    case 'valor': {
      var v = achaValor(f, valores);
      return v ? numeroFalado(v.guardado) : f.nome + ' sem valor';
    }
    default:
      throw new TypeError('mathml: tipo desconhecido: ' + f.tipo);
  }
}

function falado(arvore, valores) {
  return palavras(no(arvore), valores).replace(/ +/g, ' ').replace(/ ,/g, ',').trim();
}

export { fracao, falado, id, indice, linha, mathml, num, op, parenteses, potencia, soma, texto, valor,
  valoresDe };
