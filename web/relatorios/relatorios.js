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
//   relatorios.sincroniza();       // the list as the storage holds it now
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
// before the page goes; nothing already kept is dropped to make room. A
// copy kept before such a refusal is short of what its start wrote: its
// record says so (parcial), and so does its item, and the file it is
// downloaded as is named for it (fila1-parcial.out).
//
// Other tabs and windows of the site share the storage: what one keeps or
// forgets, the others' lists show, read again from the storage when it
// says that another page changed it (armazem.aoMudar) and before a list
// acts on what it holds (a download, forgetting them all). A report kept
// by another page is downloaded from the storage as it holds it, or, when
// it is gone, the list says so and downloads nothing. A forgotten report
// leaves the list once the storage has removed it, not before.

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
  // The copy in the storage is short of what its start wrote.
  this.parcial = !!dados.parcial;
  this.gravando = false;
  this.deNovo = false;
  this.agendado = false;
  this.versao = 0; // one more at each write or removal of its record
  this.fora = false; // forgotten: leaves the list once its record is gone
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

// A promise of the text: the one in the page, or the storage's; null when
// another page has forgotten it, which takes it out of the list.
Relatorio.prototype.texto = function () {
  var eu = this;
  if (!this.restaurado) {
    return Promise.resolve(this.bytes || new Uint8Array(0));
  }
  return this.dono.armazem.texto(eu.id).then(function (registro) {
    if (registro && registro.bytes) {
      return registro.bytes;
    }
    if (!eu.dono.semBanco) {
      eu.dono.esquecidoFora(eu);
    }
    return null;
  });
};

// The name it is downloaded as: the report's, or, for a copy short of what
// its start wrote, one that says so (fila1.out as fila1-parcial.out).
Relatorio.prototype.arquivo = function () {
  var nome = this.dono.nome;
  if (!this.restaurado || !this.parcial) {
    return nome;
  }
  var ponto = nome.lastIndexOf('.');
  return ponto > 0 ? nome.slice(0, ponto) + '-parcial' + nome.slice(ponto) : nome + '-parcial';
};

// Downloaded: the text in the page, or the storage's as it is now; one
// another page has forgotten is not, and the list says so.
Relatorio.prototype.baixa = function () {
  var eu = this;
  var salva = this.dono.salva;
  if (this.fora) {
    return;
  }
  this.atualiza();
  if (!this.restaurado) {
    salva(this.bytes || new Uint8Array(0), this.arquivo());
    this.foiBaixado();
    return;
  }
  this.texto().then(function (bytes) {
    if (!bytes) {
      eu.dono.avisa('esquecido', eu);
      return;
    }
    salva(bytes, eu.arquivo());
    eu.foiBaixado();
  });
};

Relatorio.prototype.foiBaixado = function () {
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
  this.aviso = null; // the list's last word: {tipo, inicio}
  this.sincronizando = null; // a read of the storage under way
  this.releia = false; // and another after it
  // The ids this page removes: Infinity while under way, then the
  // number of the removal, counted in removidos.
  this.esquecidos = new Map();
  this.removidos = 0;
  this.armazem.aberto.then(function (aberto) {
    eu.semBanco = !aberto;
  });

  // What the earlier visits kept, and then what other pages change.
  this.sincroniza().then(function () {
    eu.carregado = true;
    eu.desenha();
  });
  if (this.armazem.aoMudar) {
    this.armazem.aoMudar(function () {
      eu.sincroniza();
    });
  }
}

// A promise, kept once the list is what the storage holds: the records of
// this program that another page has kept join it, those it has forgotten
// leave it, those kept by another page are as it has them now. A report
// whose record this page writes meanwhile is left as it is.
Relatorios.prototype.sincroniza = function () {
  var eu = this;
  if (this.sincronizando) {
    this.releia = true;
    return this.sincronizando;
  }
  var versoes = new Map(this.todos.map(function (r) {
    return [r, r.versao];
  }));
  var desde = this.removidos;
  this.sincronizando = this.armazem.registros().then(function (registros) {
    if (registros) {
      eu.confere(registros, versoes, desde);
    }
    eu.sincronizando = null;
    if (eu.releia) {
      eu.releia = false;
      return eu.sincroniza();
    }
    eu.desenha();
    return undefined;
  });
  return this.sincronizando;
};

Relatorios.prototype.confere = function (registros, versoes, desde) {
  var eu = this;
  var guardados = new Map();
  registros.forEach(function (registro) {
    if (registro.programa === eu.programa) {
      guardados.set(registro.id, registro);
    }
  });
  this.todos.slice().forEach(function (r) {
    var registro = guardados.get(r.id);
    guardados.delete(r.id);
    if (r.gravando || versoes.get(r) !== r.versao || r.fora) {
      return;
    }
    if (!registro) {
      if (r.noBanco) {
        eu.esquecidoFora(r);
      }
      return;
    }
    if (r.restaurado) {
      r.tamanho = registro.tamanho || 0;
      r.execucoes = registro.execucoes || 0;
      r.baixado = !!registro.baixado;
      r.parcial = !!registro.parcial;
    }
  });
  guardados.forEach(function (registro) {
    if (eu.esquecidos.get(registro.id) > desde) {
      return; // read before this page's removal of it
    }
    var r = new Relatorio(eu, {
      id: registro.id,
      inicio: registro.inicio,
      tamanho: registro.tamanho,
      execucoes: registro.execucoes,
      restaurado: true,
      base: null,
      baixado: registro.baixado,
      parcial: registro.parcial,
      noBanco: true,
    });
    // After the current start, newest first.
    var i = eu.todos[0] && eu.todos[0] === eu.atual ? 1 : 0;
    while (i < eu.todos.length && eu.todos[i].inicio >= r.inicio) {
      i++;
    }
    eu.todos.splice(i, 0, r);
  });
};

// Another page has forgotten r: out of the list, unless its start still
// runs here, which keeps what was forgotten, the copy the storage held, as
// its base, as when it is forgotten here; what it wrote since is kept
// again.
Relatorios.prototype.esquecidoFora = function (r) {
  var esquecido = r.textoGuardado || r.bytes;
  r.noBanco = false;
  r.textoGuardado = null;
  r.parcial = false;
  if (r.le) {
    if (esquecido) {
      r.base = esquecido;
    }
    r.baixado = false;
    r.guarda = 'nada';
    if (r.temConteudo()) {
      this.guarda(r);
    }
  } else {
    this.tira(r);
  }
  this.desenha();
};

// The list's word of what happened to r: esquecido (another page forgot it
// before it was downloaded).
Relatorios.prototype.avisa = function (tipo, r) {
  this.aviso = { tipo: tipo, inicio: r.inicio };
  if (this.vista && this.vista.avisa) {
    this.vista.avisa(tipo, r);
  }
};

Relatorios.prototype.desenha = function () {
  if (this.vista) {
    this.vista.desenha();
  }
};

// Every report the storage holds for this program, also those that other
// pages kept since this list last read it.
Relatorios.prototype.esqueceTodos = function () {
  var eu = this;
  return this.sincroniza().then(function () {
    eu.todos.slice().forEach(function (r) {
      eu.esquece(r);
    });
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

// Forgotten: out of the storage, and then out of the list, unless its
// start still runs, which keeps it as its base, to be kept again from what
// it writes next.
Relatorios.prototype.esquece = function (r) {
  if (r.fora) {
    return;
  }
  if (r.le) {
    if (r.bytes) {
      r.base = r.bytes; // unread yet, its first read is its base
    }
    r.baixado = false;
  } else {
    r.fora = true;
  }
  this.guarda(r);
  this.desenha();
};

Relatorios.prototype.pendentes = function () {
  return this.todos.filter(function (r) {
    return r.pendente();
  }).length;
};

// Its record: what the storage keeps of r beside its text.
Relatorios.prototype.registro = function (r) {
  return {
    id: r.id,
    programa: this.programa,
    nome: this.nome,
    inicio: r.inicio,
    tamanho: r.tamanho,
    execucoes: r.execucoes,
    baixado: r.baixado,
    parcial: r.parcial,
  };
};

// The record of r in the storage follows it: written when it holds
// something typed, removed when it is forgotten or holds nothing. One
// write at a time per report; a change during one is written after it.
// A text the storage refuses leaves the copy it kept before, whose record
// is then marked as short of the report.
Relatorios.prototype.guarda = function (r) {
  var eu = this;
  if (r.gravando) {
    r.deNovo = true;
    return;
  }
  var manter = !r.fora && r.temConteudo();
  if (!manter && !r.noBanco) {
    r.guarda = 'nada';
    if (r.fora) {
      this.tira(r);
    }
    return;
  }
  if (this.semBanco) {
    r.guarda = manter ? 'indisponivel' : 'nada';
    if (r.fora) {
      this.tira(r);
    }
    return;
  }
  r.gravando = true;
  r.versao++;
  r.guarda = manter ? 'guardando' : r.guarda;
  var erro = null;
  var texto = null;
  if (manter && r.bytes && r.textoGuardado !== r.bytes) {
    // The text only when it changed: a download changes the record.
    texto = r.bytes;
  }
  var registro = this.registro(r);
  if (texto) {
    registro.parcial = false;
  }
  var feito = manter
    ? this.armazem.guarda(registro, texto, function (e) {
        erro = e;
      })
    : this.armazem.apaga(r.id);
  if (manter && texto) {
    r.noBanco = true;
  }
  if (!manter) {
    this.esquecidos.set(r.id, Infinity);
  }
  feito.then(function (ok) {
    if (manter && texto && ok === undefined && r.textoGuardado) {
      // Refused: the copy kept before stays, short of the report.
      registro.parcial = true;
      return eu.armazem.guarda(registro, null).then(function (marcado) {
        r.parcial = !!marcado;
        return marcado === false ? false : undefined;
      });
    }
    return ok;
  }).then(function (ok) {
    r.gravando = false;
    if (manter && ok && texto) {
      r.textoGuardado = texto;
      r.parcial = false;
    }
    if (!manter && ok) {
      r.noBanco = false;
      eu.esquecidos.set(r.id, ++eu.removidos);
    }
    if (manter && !ok && !r.textoGuardado && !r.restaurado) {
      r.noBanco = false; // nothing of it was ever kept
    }
    if (manter && ok === false) {
      // Its record is gone: another page forgot it meanwhile.
      r.deNovo = false;
      eu.esquecidoFora(r);
      return;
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
      if (r.fora) {
        if (ok) {
          eu.tira(r);
        } else {
          // Still kept: it stays in the list.
          r.fora = false;
          eu.esquecidos.set(r.id, 0);
          r.guarda = 'guardado';
          console.warn('relatorio nao esquecido');
        }
      }
    }
    eu.desenha();
  });
};

// The storage holds what it should: what earlier visits kept is in the
// list, no read or write is under way.
Relatorios.prototype.assentado = function () {
  return this.carregado && !this.sincronizando && this.todos.every(function (r) {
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
      parcial: r.parcial,
      esquecendo: r.fora,
    };
  });
};

export { Relatorios };
