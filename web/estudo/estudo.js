// The values of the study panel, from the program's own model: a second
// instance of the program's factory, started without running main
// (noInitialRun), whose exports (web/estudo/estudo_<program>.cpp) give the values
// for a run's entries as the program stored them. The running program is
// never touched, and a program that has ended still has its values. Nothing
// is computed here: the numbers, their texts with six decimals ("%f") and
// the data's ("%.17g"), the part of a long distribution that carries its
// mass, all come from the C++ exports; here they are only named and laid
// out as figures.
//
//   var estudo = new EstudoDoPrograma(programa, fabrica);
//   estudo.figuras(entradas)     // a promise of the run's figures
//   estudo.textos(valores, true) // a promise of the values' "%.17g" texts
//   estudo.entrada(valor, float) // a promise of the entry as the program reads it back
//   estudo.contas(entradas)      // a promise of the run's steps (the export's JSON), or null
//
// A figure: {id, titulo, alternativa, tipo ('barras', 'linhas', 'degraus',
// 'pontos'), x: {nome, valores, inteiros}, series: [{nome, valores, escala}],
// referencias: [{nome, valor}] (horizontal lines), marca: {x, y, nome} or
// null, notas: [text]}; the values are Float64Arrays.
// The points of a curve along a rate or a time.

var PONTOS = 200;
// A distribution with more values than this is drawn from where its mass
// lies, leaving out tails below 0.1 % in all.
var LONGA = 200;
var CAUDA = 1e-3;
// At most this many values of multiqueue's distribution (rho next to 1).
var MAXIMO = 1 << 17;

function EstudoDoPrograma(programa, fabrica) {
  this.programa = programa;
  this.fabrica = fabrica;
  this.instancia = null;
}

// The program's instance of its own, made once.
EstudoDoPrograma.prototype.modelo = function () {
  if (!this.instancia) {
    this.instancia = this.fabrica({
      noInitialRun: true,
      print: function (texto) {
        console.log(texto);
      },
      printErr: function (texto) {
        console.error(texto);
      },
    });
  }
  return this.instancia;
};

// Calls into the instance with arrays of its memory: a call (m, mem) whose
// allocations are freed after it.
function comMemoria(m, chamada) {
  var blocos = [];
  var mem = {
    duplos: function (n, valores) {
      var p = m._malloc(8 * Math.max(n, 1));
      blocos.push(p);
      if (valores) {
        m.HEAPF64.set(valores, p >> 3);
      }
      return p;
    },
    inteiros: function (n) {
      var p = m._malloc(4 * Math.max(n, 1));
      blocos.push(p);
      return p;
    },
    bytes: function (n) {
      var p = m._malloc(Math.max(n, 1));
      blocos.push(p);
      return p;
    },
    // Copies out of the instance (its memory may grow under a later call).
    leDuplos: function (p, n) {
      return new Float64Array(m.HEAPF64.buffer, p, n).slice();
    },
    leInteiros: function (p, n) {
      return Float64Array.from(new Int32Array(m.HEAP32.buffer, p, n));
    },
  };
  try {
    return chamada(mem);
  } finally {
    blocos.forEach(function (p) {
      m._free(p);
    });
  }
}

// The values' texts: "%f" (completo false) or "%.17g", by the C library.
function textos(m, valores, completo) {
  return comMemoria(m, function (mem) {
    var n = valores.length;
    var p = mem.duplos(n, valores);
    var capacidade = 24 * n + 64;
    var saida = mem.bytes(capacidade);
    var tamanho = m._filas_estudo_textos(p, n, completo ? 1 : 0, saida, capacidade);
    if (tamanho > capacidade) {
      saida = mem.bytes(tamanho);
      m._filas_estudo_textos(p, n, completo ? 1 : 0, saida, tamanho);
    }
    var texto = new TextDecoder().decode(new Uint8Array(m.HEAPU8.buffer, saida, tamanho));
    var linhas = texto.split('\n');
    linhas.pop();
    return linhas;
  });
}

EstudoDoPrograma.prototype.textos = function (valores, completo) {
  return this.modelo().then(function (m) {
    return textos(m, valores, completo);
  });
};

EstudoDoPrograma.prototype.entrada = function (valor, deFloat) {
  return this.modelo().then(function (m) {
    return comMemoria(m, function (mem) {
      var saida = mem.bytes(32);
      var n = m._filas_estudo_entrada(valor, deFloat ? 1 : 0, saida);
      return new TextDecoder().decode(new Uint8Array(m.HEAPU8.buffer, saida, n));
    });
  });
};

// One text of one value, "%f".
function texto(m, valor) {
  return textos(m, [valor], false)[0];
}

// The part of a distribution that is drawn: all of a short one; of a long
// one, from where its mass lies, the rest said in words.
function janela(m, p, nome) {
  if (p.length <= LONGA) {
    return { inicio: 0, valores: p, nota: null };
  }
  return comMemoria(m, function (mem) {
    var pp = mem.duplos(p.length, p);
    var limites = mem.inteiros(2);
    var fora = m._filas_estudo_janela(pp, p.length, CAUDA, limites);
    var l = new Int32Array(m.HEAP32.buffer, limites, 2);
    var a = l[0];
    var b = l[1];
    var nota = null;
    if (a > 0 || b < p.length - 1) {
      var demais = [];
      if (a > 0) {
        demais.push(a === 1 ? nome + ' = 0' : nome + ' de 0 a ' + (a - 1));
      }
      if (b < p.length - 1) {
        demais.push(b + 2 === p.length ? nome + ' = ' + (b + 1) : nome + ' de ' + (b + 1) + ' a ' + (p.length - 1));
      }
      nota = 'O gráfico mostra ' + nome + ' de ' + a + ' a ' + b + ', onde está a massa da ' +
        'distribuição; os demais valores (' + demais.join(' e ') + ') somam ' + texto(m, fora) +
        ' e estão nos dados (CSV).';
    }
    return { inicio: a, valores: p.subarray(a, b + 1), nota: nota };
  });
}

// Where the program prints a measure whose six decimals differ from the
// exact value that the panel shows, a note says so, and why (porque):
// medidas are [{nome, impresso, exato}], the values as numbers.
function notaDosImpressos(m, medidas, porque) {
  var diferem = medidas.filter(function (d) {
    return texto(m, d.impresso) !== texto(m, d.exato);
  });
  if (!diferem.length) {
    return [];
  }
  var lista = function (campo) {
    return diferem.map(function (d) {
      return d.nome + ' = ' + texto(m, d[campo]);
    }).join(' e ');
  };
  return ['O programa imprime ' + lista('impresso') + ': ' + porque + ', o que muda o sexto ' +
    'decimal. O painel dá ' + (diferem.length === 1 ? 'o valor exato, ' : 'os valores exatos, ') +
    lista('exato') + '.'];
}

function contagem(inicio, n) {
  var x = new Float64Array(n);
  for (var i = 0; i < n; i++) {
    x[i] = inicio + i;
  }
  return x;
}

function constante(n, valor) {
  return new Float64Array(n).fill(valor);
}

var programas = {};

// finqueue: lambda, mi, k.
programas.finqueue = function (m, e) {
  var lambda = e[0];
  var mi = e[1];
  var k = e[2];
  return comMemoria(m, function (mem) {
    var pp = mem.duplos(k + 1);
    var n = m._filas_finqueue_probabilidades(lambda, mi, k, pp, k + 1);
    var p = mem.leDuplos(pp, n);
    var j = janela(m, p, 'n');
    var pk = p[n - 1];
    var notas = ['p_K = p_' + k + ' = ' + texto(m, pk) + ' é a probabilidade de bloqueio: a de ' +
      'um cliente que chega encontrar o sistema cheio (K = ' + k + ') e ser recusado.'];
    if (j.nota) {
      notas.push(j.nota);
    }
    var distribuicao = {
      id: 'probabilidades',
      titulo: 'Distribuição do número de clientes no sistema (M/M/1/K, K = ' + k + ')',
      alternativa: 'Gráfico de barras da probabilidade p_n de haver n clientes no sistema, ' +
        'para n de ' + j.inicio + ' a ' + (j.inicio + j.valores.length - 1) +
        '; a probabilidade de bloqueio p_K é ' + texto(m, pk) + '. Os valores estão na tabela.',
      tipo: 'barras',
      x: { nome: 'n (clientes no sistema)', valores: contagem(j.inicio, j.valores.length), inteiros: true },
      series: [{ nome: 'p_n (probabilidade)', valores: j.valores }],
      referencias: [],
      marca: null,
      notas: notas,
      dados: { x: contagem(0, n), series: [p] },
    };

    var pl = mem.duplos(PONTOS);
    var plq = mem.duplos(PONTOS);
    var pw = mem.duplos(PONTOS);
    var q = m._filas_finqueue_curva(lambda, mi, k, PONTOS, pl, plq, pw, PONTOS);
    var ponto = mem.duplos(3);
    m._filas_finqueue_ponto(lambda, mi, k, ponto);
    var run = mem.leDuplos(ponto, 3);
    var pExatos = mem.duplos(2);
    m._filas_finqueue_exatos(lambda, mi, k, pExatos);
    var exatos = mem.leDuplos(pExatos, 2);
    var curva = {
      id: 'curva',
      titulo: 'Número médio L e tempo médio W no sistema contra a taxa de chegada (μ = ' +
        texto(m, mi) + ', K = ' + k + ')',
      alternativa: 'Curvas de L, o número médio de clientes no sistema, e de W, o tempo médio ' +
        'no sistema, contra a taxa de chegada λ, com o ponto da corrida marcado em λ = ' +
        texto(m, run[0]) + ': L = ' + texto(m, run[1]) + ', W = ' + texto(m, run[2]) +
        '. Os valores estão na tabela.',
      tipo: 'linhas',
      x: { nome: 'λ (clientes por unidade de tempo)', valores: mem.leDuplos(pl, q) },
      series: [
        { nome: 'L (clientes)', valores: mem.leDuplos(plq, q), escala: 'a' },
        { nome: 'W (unidades de tempo)', valores: mem.leDuplos(pw, q), escala: 'b' },
      ],
      referencias: [],
      marca: { x: run[0], y: [run[1], run[2]], nome: 'corrida' },
      notas: ['No ponto da corrida, L e W são os valores que o programa mostra. Em cada λ, L e W ' +
        'são os que o programa calcula, em float, com cerca de sete algarismos: o sexto decimal da ' +
        'tabela pode diferir do valor exato do modelo.'].concat(notaDosImpressos(m, [
        { nome: 'L', impresso: run[1], exato: exatos[0] },
        { nome: 'W', impresso: run[2], exato: exatos[1] },
      ], 'ele calcula estas medidas em float, com cerca de sete algarismos')),
    };
    return [distribuicao, curva];
  });
};

// multiqueue: lambda, mi, c.
programas.multiqueue = function (m, e) {
  var lambda = e[0];
  var mi = e[1];
  var c = e[2];
  var PORQUE_MULTIQUEUE = 'ele calcula estas medidas em float, com cerca de sete algarismos';
  return comMemoria(m, function (mem) {
    var figuras = [];
    // What the run prints, where it has a steady state: P(Wq > 0), Wq.
    var pImpressos = mem.duplos(2);
    var impressos = m._filas_multiqueue_impressos(lambda, mi, c, pImpressos) === 1 ?
      mem.leDuplos(pImpressos, 2) : null;
    var total = m._filas_multiqueue_probabilidades(lambda, mi, c, 0, 0);
    if (total > 0) {
      var n = Math.min(total, MAXIMO);
      var pp = mem.duplos(n);
      m._filas_multiqueue_probabilidades(lambda, mi, c, pp, n);
      var p = mem.leDuplos(pp, n);
      var cauda = m._filas_multiqueue_cauda(lambda, mi, c, n - 1);
      figuras.push({
        id: 'probabilidades',
        titulo: 'Distribuição do número de clientes no sistema (M/M/c, c = ' + c + ')',
        alternativa: 'Gráfico de barras da probabilidade p_n de haver n clientes no sistema, ' +
          'para n de 0 a ' + (n - 1) + ', até onde a cauda fica abaixo de 0,1 %. Os valores ' +
          'estão na tabela.',
        tipo: 'barras',
        x: { nome: 'n (clientes no sistema)', valores: contagem(0, n), inteiros: true },
        series: [{ nome: 'p_n (probabilidade)', valores: p }],
        referencias: [],
        marca: null,
        notas: ['A cauda além de n = ' + (n - 1) + ', P(N > ' + (n - 1) + ') = ' +
          texto(m, cauda) + (total > n ? ', fica fora do gráfico.' : ', fica abaixo de 0,1 %.')],
      });
      var pt = mem.duplos(PONTOS + 1);
      var pq = mem.duplos(PONTOS + 1);
      var q = m._filas_multiqueue_espera(lambda, mi, c, PONTOS + 1, pt, pq, PONTOS + 1);
      var tempos = mem.leDuplos(pt, q);
      var probs = mem.leDuplos(pq, q);
      figuras.push({
        id: 'espera',
        titulo: 'Probabilidade de esperar na fila mais que t, P(Wq > t)',
        alternativa: 'Curva de P(Wq > t) contra o tempo t, de ' + texto(m, probs[0]) +
          ' em t = 0 (a probabilidade de esperar) até um milésimo disso em t = ' +
          texto(m, tempos[q - 1]) + '. Os valores estão na tabela.',
        tipo: 'linhas',
        x: { nome: 't (unidades de tempo)', valores: tempos },
        series: [{ nome: 'P(Wq > t)', valores: probs }],
        referencias: [],
        marca: null,
        notas: impressos ? notaDosImpressos(m, [{ nome: 'P(Wq > 0)', impresso: impressos[0], exato: probs[0] }],
          PORQUE_MULTIQUEUE) : [],
      });
    }
    var cap = 40;
    var ps = mem.inteiros(cap);
    var pw = mem.duplos(cap);
    var pe = mem.duplos(cap);
    var s = m._filas_multiqueue_servidores(lambda, mi, c, ps, pw, pe, cap);
    if (s > cap) {
      cap = s;
      ps = mem.inteiros(cap);
      pw = mem.duplos(cap);
      pe = mem.duplos(cap);
      m._filas_multiqueue_servidores(lambda, mi, c, ps, pw, pe, cap);
    }
    if (s > 0) {
      var servidores = mem.leInteiros(ps, s);
      var wq = mem.leDuplos(pw, s);
      var espera = mem.leDuplos(pe, s);
      var marca = null;
      var notasDaCorrida = [];
      for (var i = 0; i < s; i++) {
        if (servidores[i] === c) {
          marca = { x: c, y: [wq[i], espera[i]], nome: 'corrida' };
          if (impressos) {
            notasDaCorrida = notaDosImpressos(m, [
              { nome: 'P(Wq > 0)', impresso: impressos[0], exato: espera[i] },
              { nome: 'Wq', impresso: impressos[1], exato: wq[i] },
            ], PORQUE_MULTIQUEUE);
          }
        }
      }
      figuras.push({
        id: 'servidores',
        titulo: 'Espera média Wq e probabilidade de esperar P(Wq > 0) contra o número de servidores',
        alternativa: 'Curvas de Wq, o tempo médio de espera na fila, e de P(Wq > 0), a ' +
          'probabilidade de esperar (Erlang C), para c de ' + servidores[0] + ' a ' +
          servidores[s - 1] + ' servidores' + (marca ? ', com o c da corrida (' + c + ') marcado' : '') +
          '. Os valores estão na tabela.',
        tipo: 'linhas',
        x: { nome: 'c (servidores)', valores: servidores, inteiros: true },
        series: [
          { nome: 'Wq (unidades de tempo)', valores: wq, escala: 'a' },
          { nome: 'P(Wq > 0)', valores: espera, escala: 'b' },
        ],
        referencias: [],
        marca: marca,
        notas: marca ? notasDaCorrida : ['Com c = ' + c + ' o sistema não tem regime estacionário ' +
          '(λ ≥ c μ): a fila cresce sem limite. O menor c estável é ' + servidores[0] + '.'],
      });
    }
    return figuras;
  });
};

// lossqueue: lambda, mi, c.
programas.lossqueue = function (m, e) {
  var lambda = e[0];
  var mi = e[1];
  var c = e[2];
  return comMemoria(m, function (mem) {
    var pp = mem.duplos(c + 1);
    var n = m._filas_lossqueue_probabilidades(lambda, mi, c, pp, c + 1);
    var p = mem.leDuplos(pp, n);
    var j = janela(m, p, 'n');
    var b = p[n - 1];
    var notas = ['p_c = p_' + c + ' = ' + texto(m, b) + ' é a probabilidade de bloqueio B ' +
      '(Erlang B): a de um cliente que chega encontrar os ' + c + ' servidores ocupados e ser perdido.'];
    var notasB = notaDosImpressos(m, [{ nome: 'B', impresso: m._filas_lossqueue_bigb_impresso(lambda, mi, c),
      exato: b }], 'ele guarda u^c/c! como um float, com cerca de sete algarismos');
    notas = notas.concat(notasB);
    if (j.nota) {
      notas.push(j.nota);
    }
    var cap = 2 * c;
    var ps = mem.inteiros(cap);
    var pb = mem.duplos(cap);
    var s = m._filas_lossqueue_bloqueio(lambda, mi, c, ps, pb, cap);
    var servidores = mem.leInteiros(ps, s);
    var bigb = mem.leDuplos(pb, s);
    // The curve goes up to 2c servers, or to the most that the program takes.
    var notasCurva = notasB;
    if (s < cap) {
      notasCurva = ['A curva vai de 1 a ' + s + ' servidores, o maior número que o programa aceita, ' +
        'e não até 2c = ' + cap + '.'].concat(notasB);
    }
    return [
      {
        id: 'probabilidades',
        titulo: 'Distribuição do número de clientes no sistema (Poisson truncada, c = ' + c + ')',
        alternativa: 'Gráfico de barras da probabilidade p_n de haver n clientes no sistema, ' +
          'para n de ' + j.inicio + ' a ' + (j.inicio + j.valores.length - 1) +
          '; a probabilidade de bloqueio B = p_c é ' + texto(m, b) + '. Os valores estão na tabela.',
        tipo: 'barras',
        x: { nome: 'n (clientes no sistema)', valores: contagem(j.inicio, j.valores.length), inteiros: true },
        series: [{ nome: 'p_n (probabilidade)', valores: j.valores }],
        referencias: [],
        marca: null,
        notas: notas,
        dados: { x: contagem(0, n), series: [p] },
      },
      {
        id: 'bloqueio',
        titulo: 'Probabilidade de bloqueio B (Erlang B) contra o número de servidores',
        alternativa: 'Curva de B, a probabilidade de um cliente ser perdido, para c de 1 a ' +
          s + ' servidores, com o c da corrida (' + c + ') marcado: B = ' + texto(m, b) +
          '. Os valores estão na tabela.',
        tipo: 'linhas',
        x: { nome: 'c (servidores)', valores: servidores, inteiros: true },
        series: [{ nome: 'B (probabilidade)', valores: bigb }],
        referencias: [],
        marca: { x: c, y: [bigb[c - 1]], nome: 'corrida' },
        notas: notasCurva,
      },
    ];
  });
};

// tracequeue: the number of arrivals, the two rates, the generator's
// state at the run's start.
programas.tracequeue = function (m, e) {
  var n = e[0];
  var chegada = e[1];
  var duracao = e[2];
  var s1 = e[3];
  var s2 = e[4];
  return comMemoria(m, function (mem) {
    var pt = mem.duplos(2 * n);
    var pn = mem.inteiros(2 * n);
    var eventos = m._filas_tracequeue_sistema(n, chegada, duracao, s1, s2, pt, pn, 2 * n);
    var tempos = mem.leDuplos(pt, eventos);
    var numero = mem.leInteiros(pn, eventos);
    var pc = mem.duplos(n);
    var pi = mem.duplos(n);
    var ps = mem.duplos(n);
    var pe = mem.duplos(n);
    m._filas_tracequeue_clientes(n, chegada, duracao, s1, s2, pc, pi, ps, pe, n);
    var espera = mem.leDuplos(pe, n);
    var pm = mem.duplos(2);
    m._filas_tracequeue_medias(n, chegada, duracao, s1, s2, pm);
    var medias = mem.leDuplos(pm, 2);
    var pmod = mem.duplos(4);
    var estavel = m._filas_tracequeue_modelo(chegada, duracao, pmod) === 1;
    var modelo = mem.leDuplos(pmod, 4);
    var refSistema = [{ nome: 'média no tempo da corrida', valor: medias[0] }];
    var refEspera = [{ nome: 'espera média da corrida', valor: medias[1] }];
    var notas = [];
    if (estavel) {
      refSistema.push({ nome: 'L do modelo M/M/1', valor: modelo[0] });
      refEspera.push({ nome: 'Wq do modelo M/M/1', valor: modelo[3] });
      notas.push('Modelo M/M/1 com λ = ' + texto(m, chegada) + ' e μ = ' + texto(m, duracao) +
        ': L = ' + texto(m, modelo[0]) + ', Lq = ' + texto(m, modelo[1]) + ', W = ' +
        texto(m, modelo[2]) + ', Wq = ' + texto(m, modelo[3]) + '.');
    } else {
      notas.push('Com λ ≥ μ o modelo M/M/1 não tem regime estacionário: a fila cresce sem ' +
        'limite, e não há médias do modelo para comparar.');
    }
    return [
      {
        id: 'sistema',
        titulo: 'Número de clientes no sistema ao longo do tempo (' + n + ' chegadas)',
        alternativa: 'Gráfico em degraus do número de clientes no sistema a cada chegada e ' +
          'saída da corrida, ' + eventos + ' eventos, com a média no tempo da corrida (' +
          texto(m, medias[0]) + ')' + (estavel ? ' e o L do modelo M/M/1 (' + texto(m, modelo[0]) + ')' : '') +
          ' em linhas. Os valores estão na tabela.',
        tipo: 'degraus',
        x: { nome: 'tempo (unidades de tempo)', valores: tempos },
        series: [{ nome: 'clientes no sistema', valores: numero, inteiros: true }],
        referencias: refSistema,
        marca: null,
        notas: notas,
      },
      {
        id: 'espera',
        titulo: 'Espera na fila de cada cliente (' + n + ' clientes)',
        alternativa: 'Pontos da espera na fila de cada cliente, do 1 ao ' + n +
          ', com a espera média da corrida (' + texto(m, medias[1]) + ')' +
          (estavel ? ' e o Wq do modelo M/M/1 (' + texto(m, modelo[3]) + ')' : '') +
          ' em linhas. Os valores estão na tabela.',
        tipo: 'pontos',
        x: { nome: 'cliente', valores: contagem(1, n), inteiros: true },
        series: [{ nome: 'espera na fila (unidades de tempo)', valores: espera }],
        referencias: refEspera,
        marca: null,
        notas: ['Como o programa, a corrida leva a cada cliente só a parte inteira da espera que ' +
          'ele encontra (uma espera de 1.51 conta 1, uma de 0.79 conta 0): a espera média da ' +
          'corrida é a que o programa imprime' + (estavel ? ', e tende a ficar abaixo do Wq do modelo M/M/1' : '') +
          '. Um cliente pode assim começar o atendimento antes de o anterior sair.'],
      },
    ];
  });
};

EstudoDoPrograma.prototype.figuras = function (entradas) {
  var programa = programas[this.programa];
  return this.modelo().then(function (m) {
    return programa(m, entradas);
  });
};

// The steps of the run ("As contas desta simulação", web/contas/contas.js):
// the program's export filas_<program>_contas, its JSON text read as is;
// null where the program has no such export.
EstudoDoPrograma.prototype.contas = function (entradas) {
  var nome = '_filas_' + this.programa + '_contas';
  return this.modelo().then(function (m) {
    if (typeof m[nome] !== 'function') {
      return null;
    }
    return comMemoria(m, function (mem) {
      var p = mem.duplos(entradas.length, entradas);
      var capacidade = 1 << 14;
      var saida = mem.bytes(capacidade);
      var tamanho = m[nome](p, entradas.length, saida, capacidade);
      if (tamanho > capacidade) {
        saida = mem.bytes(tamanho);
        m[nome](p, entradas.length, saida, tamanho);
      }
      return JSON.parse(new TextDecoder().decode(new Uint8Array(m.HEAPU8.buffer, saida, tamanho)));
    });
  });
};

// The figures' texts, "%f" for the table (at most maximo rows) and for the
// references and the mark.
EstudoDoPrograma.prototype.textosDaTabela = function (figura, maximo) {
  return this.modelo().then(function (m) {
    var linhas = Math.min(figura.x.valores.length, maximo);
    var colunas = [figura.x].concat(figura.series).map(function (coluna) {
      return textos(m, coluna.valores.subarray(0, linhas), Boolean(coluna.inteiros));
    });
    return {
      colunas: colunas,
      referencias: figura.referencias.map(function (r) {
        return texto(m, r.valor);
      }),
      marca: figura.marca && {
        x: textos(m, [figura.marca.x], Boolean(figura.x.inteiros))[0],
        y: textos(m, figura.marca.y, false),
      },
    };
  });
};

export { EstudoDoPrograma };
