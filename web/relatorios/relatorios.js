// The reports of the page's starts, the list's logic: each start's report,
// as its program has written it so far, in a list (the current start's
// first), each one downloadable under the report's own name; kept in the
// browser's storage so that a reload or a closed tab loses none, until the
// user forgets it; and how many hold what has not been downloaded, which
// the page asks about before it is left. How the page shows the list is
// web/relatorios/lista.js's, where the reports are kept
// web/relatorios/banco.js's; this module touches neither the page nor the
// browser's storage, and runs under node (tests/pagina).
//
//   var relatorios = new Relatorios({
//     programa: 'finqueue', nome: 'fila1.out',
//     resultado: 'Resultados da Simulacao', // the text of a finished run's header
//     armazem: new BancoDeRelatorios(),     // the storage (web/relatorios/banco.js)
//     salva: function (bytes, nome) {},     // a download
//     depois: function (faz) {},            // faz once the screen is drawn
//   });
//   var r = relatorios.comeca(le); // a new start; le() gives its report as
//                                  // written so far (Uint8Array) or null
//   r.atualiza();                  // read it again: the program waits
//   r.atualizaDepois();            // the same once the screen is drawn
//   r.termina();                   // the start is over: one last read
//   r.baixa();                     // downloads it under its name
//   relatorios.pendentes();        // how many hold what was not downloaded
//   relatorios.estado();           // what the list shows, for the tests
//   relatorios.assentado();        // the storage holds what it should
//   relatorios.esqueceTodos();     // every report forgotten
//   relatorios.antesDeSair();      // read again; how many are not downloaded
//   relatorios.vista = lista;      // what draws it: desenha(), tira(r)
//                                  // (web/relatorios/lista.js)
//
// Only a report that holds something typed is kept and asked about: the one
// a start writes before its first wait, with no entry yet, is what any start
// writes. Its first read (at the program's first wait) is that base; a
// report still equal to it has nothing to lose.
//
// The storage keeps one record per start in the list and its text beside
// it (web/relatorios/banco.js). When the storage refuses a report (the
// share used up, a private window that keeps nothing, a browser without
// IndexedDB for pages opened from disk), the report stays in the page,
// downloadable, and its item says that it is not kept, so it is downloaded
// before the page goes; nothing already kept is dropped to make room.

// --- One report ---------------------------------------------------------

function iguais(a, b) {
  if (a === b) {
    return true;
  }
  if (!a || !b || a.length !== b.length) {
    return false;
  }
  for (var i = 0; i < a.length; i++) {
    if (a[i] !== b[i]) {
      return false;
    }
  }
  return true;
}

var decodifica = new TextDecoder();

function Relatorio(dono, dados) {
  this.dono = dono;
  this.id = dados.id;
  this.inicio = dados.inicio;
  this.bytes = dados.bytes || null;
  // Kept by an earlier visit: the text is in the storage only.
  this.restaurado = !!dados.restaurado;
  this.tamanho = dados.tamanho || 0;
  this.textoGuardado = null; // the bytes last written to the storage
  this.base = dados.base; // undefined until the first read
  this.le = dados.le || null; // while the start lives
  this.baixado = !!dados.baixado;
  this.noBanco = !!dados.noBanco; // a record of it may be in the storage
  // nada (nothing to keep), guardando, guardado, recusado (the storage
  // refused it), indisponivel (the browser keeps nothing)
  this.guarda = dados.noBanco ? 'guardado' : 'nada';
  this.gravando = false;
  this.deNovo = false;
  this.agendado = false;
  this.fora = false; // forgotten: out of the list
  this.execucoes = this.restaurado ? dados.execucoes || 0 : this.conta();
}

// Something typed is in it.
Relatorio.prototype.temConteudo = function () {
  if (this.restaurado) {
    return true;
  }
  return !!this.bytes && this.bytes.length > 0 && !iguais(this.bytes, this.base);
};

Relatorio.prototype.pendente = function () {
  return !this.fora && this.temConteudo() && !this.baixado;
};

// The finished runs: the headers of their results.
Relatorio.prototype.conta = function () {
  if (!this.bytes || !this.dono.resultado) {
    return 0;
  }
  var texto = decodifica.decode(this.bytes);
  var n = 0;
  var cabecalho = this.dono.resultado;
  for (var i = texto.indexOf(cabecalho); i >= 0; i = texto.indexOf(cabecalho, i + 1)) {
    n++;
  }
  return n;
};

Relatorio.prototype.atualiza = function () {
  if (!this.le) {
    return;
  }
  var bytes = this.le();
  if (!bytes) {
    return;
  }
  if (this.base === undefined) {
    this.base = bytes;
  }
  if (iguais(bytes, this.bytes)) {
    return;
  }
  this.bytes = bytes;
  this.tamanho = bytes.length;
  this.baixado = false;
  this.execucoes = this.conta();
  this.dono.guarda(this);
  this.dono.desenha();
};

// A read of a long report takes a few milliseconds: after the frame that
// draws the wait's screen, not before it. The first, the base, is read at
// once, before anything typed can reach the program.
Relatorio.prototype.atualizaDepois = function () {
  var eu = this;
  if (this.base === undefined) {
    this.atualiza();
    return;
  }
  if (this.agendado) {
    return;
  }
  this.agendado = true;
  this.dono.depois(function () {
    eu.agendado = false;
    eu.atualiza();
    eu.dono.desenha();
  });
};

Relatorio.prototype.termina = function () {
  this.atualiza();
  this.le = null;
  this.dono.desenha();
};

// A promise of the text: the one in the page, or the storage's.
Relatorio.prototype.texto = function () {
  var eu = this;
  if (!this.restaurado) {
    return Promise.resolve(this.bytes || new Uint8Array(0));
  }
  return this.dono.armazem.texto(eu.id).then(function (registro) {
    return (registro && registro.bytes) || new Uint8Array(0);
  });
};

Relatorio.prototype.baixa = function () {
  var nome = this.dono.nome;
  var salva = this.dono.salva;
  this.atualiza();
  if (this.restaurado) {
    this.texto().then(function (bytes) {
      salva(bytes, nome);
    });
  } else {
    salva(this.bytes || new Uint8Array(0), nome);
  }
  if (!this.baixado) {
    this.baixado = true;
    this.dono.guarda(this);
    this.dono.desenha();
  }
};

// --- The list -----------------------------------------------------------

function Relatorios(opcoes) {
  var eu = this;
  this.programa = opcoes.programa;
  this.nome = opcoes.nome;
  this.resultado = opcoes.resultado || '';
  this.armazem = opcoes.armazem;
  this.salva = opcoes.salva;
  this.depois = opcoes.depois;
  this.vista = null;
  this.todos = []; // the current start's first, then the newest first
  this.atual = null;
  this.carregado = false;
  this.semBanco = false;
  this.armazem.aberto.then(function (aberto) {
    eu.semBanco = !aberto;
  });

  // What the earlier visits kept.
  this.armazem.registros().then(function (registros) {
    (registros || []).filter(function (registro) {
      return registro.programa === eu.programa;
    }).sort(function (a, b) {
      return b.inicio - a.inicio;
    }).forEach(function (registro) {
      eu.todos.push(new Relatorio(eu, {
        id: registro.id,
        inicio: registro.inicio,
        tamanho: registro.tamanho,
        execucoes: registro.execucoes,
        restaurado: true,
        base: null,
        baixado: registro.baixado,
        noBanco: true,
      }));
    });
    eu.carregado = true;
    eu.desenha();
  });
}

Relatorios.prototype.desenha = function () {
  if (this.vista) {
    this.vista.desenha();
  }
};

Relatorios.prototype.esqueceTodos = function () {
  var eu = this;
  this.todos.slice().forEach(function (r) {
    eu.esquece(r);
  });
};

// Before the page is left: every report read again, and how many hold what
// was not downloaded.
Relatorios.prototype.antesDeSair = function () {
  this.todos.forEach(function (r) {
    r.atualiza();
  });
  return this.pendentes();
};

Relatorios.prototype.comeca = function (le) {
  // The start before, when nothing was typed into its report, goes: any
  // start writes the same.
  if (this.atual && this.atual.le) {
    this.atual.termina();
  }
  if (this.atual && !this.atual.temConteudo() && !this.atual.noBanco) {
    this.tira(this.atual);
  }
  var r = new Relatorio(this, {
    id: Date.now().toString(36) + '-' + Math.random().toString(36).slice(2),
    inicio: Date.now(),
    le: le,
  });
  this.atual = r;
  this.todos.unshift(r);
  this.desenha();
  return r;
};

Relatorios.prototype.tira = function (r) {
  r.fora = true;
  var i = this.todos.indexOf(r);
  if (i >= 0) {
    this.todos.splice(i, 1);
  }
  if (this.vista) {
    this.vista.tira(r);
  }
};

// Forgotten: out of the storage, and out of the list unless its start
// still runs, which keeps it as its base, to be kept again from what it
// writes next.
Relatorios.prototype.esquece = function (r) {
  if (r.le) {
    r.base = r.bytes;
    r.baixado = false;
  } else {
    this.tira(r);
  }
  this.guarda(r);
  this.desenha();
};

Relatorios.prototype.pendentes = function () {
  return this.todos.filter(function (r) {
    return r.pendente();
  }).length;
};

// The record of r in the storage follows it: written when it holds
// something typed, removed when it is forgotten or holds nothing. One
// write at a time per report; a change during one is written after it.
Relatorios.prototype.guarda = function (r) {
  var eu = this;
  if (r.gravando) {
    r.deNovo = true;
    return;
  }
  var manter = !r.fora && r.temConteudo();
  if (!manter && !r.noBanco) {
    r.guarda = 'nada';
    return;
  }
  if (this.semBanco) {
    r.guarda = manter ? 'indisponivel' : 'nada';
    return;
  }
  r.gravando = true;
  r.guarda = manter ? 'guardando' : r.guarda;
  var erro = null;
  var texto = null;
  if (manter && r.bytes && r.textoGuardado !== r.bytes) {
    // The text only when it changed: a download changes the record.
    texto = r.bytes;
  }
  var feito = manter
    ? this.armazem.guarda({
        id: r.id,
        programa: eu.programa,
        nome: eu.nome,
        inicio: r.inicio,
        tamanho: r.tamanho,
        execucoes: r.execucoes,
        baixado: r.baixado,
      }, texto, function (e) {
        erro = e;
      })
    : this.armazem.apaga(r.id);
  if (manter) {
    r.noBanco = true;
  }
  feito.then(function (ok) {
    r.gravando = false;
    if (!manter && ok) {
      r.noBanco = false;
    }
    if (ok && texto) {
      r.textoGuardado = texto;
    }
    if (r.deNovo) {
      r.deNovo = false;
      eu.guarda(r);
      return;
    }
    if (manter) {
      r.guarda = ok ? 'guardado' : eu.semBanco ? 'indisponivel' : 'recusado';
      if (!ok && erro) {
        console.warn('relatorio nao guardado: ' + (erro.name || erro));
      }
    } else {
      r.guarda = 'nada';
    }
    eu.desenha();
  });
};

// The storage holds what it should: what earlier visits kept is in the
// list, no read or write is under way.
Relatorios.prototype.assentado = function () {
  return this.carregado && this.todos.every(function (r) {
    return !r.gravando && !r.agendado;
  });
};

Relatorios.prototype.estado = function () {
  var eu = this;
  return this.todos.map(function (r) {
    return {
      atual: r === eu.atual,
      inicio: r.inicio,
      tamanho: r.tamanho,
      execucoes: r.execucoes,
      baixado: r.baixado,
      pendente: r.pendente(),
      guarda: r.guarda,
    };
  });
};

export { Relatorios };
