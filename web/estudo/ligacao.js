// The teacher's link: the page's address can carry a run's entries
// (finqueue.html?lambda=7&mi=1&k=9), which the page types for the student
// when it opens, each at its prompt, through the terminal's own input
// (terminal.input), as the keyboard would: the echo, the report and the
// study panel are those of the same entries typed. An entry that the program
// refuses is typed as it is, and the program asks again as usual; from there
// on the student types. What comes from the address reaches the program only
// as typed text, never the page as markup; its control characters (which the
// line editor would take as Enter, Ctrl-C, Ctrl-D) are left out.
//
// After each run, the address of that run, its entries as the program
// stored them, printed so that the program reads back the same values
// (web/estudo/estudo.js), shown and copied by a button. A run of tracequeue goes on
// from the generator's state that the runs before it left: its address
// carries the entries of every run of the start up to it, which the page
// types one run after the other, with the keys between them.
//
//   var ligacao = new LigacaoDoProfessor(elemento, { programa, estudo });
//   terminal.loadAddon(ligacao);
//   ligacao.espera(estado)   // the page's state (web/pagina/filas.js)
//   ligacao.corrida(entradas) // a run's entries, from the program
//   ligacao.estado()          // what the tests read
'use strict';

(function () {
  // Per program, the address's names of its entries (after its prompts), in
  // the order it asks for them; which are floats; the keys between two runs;
  // whether a run depends on the runs before it.
  var PROGRAMAS = {
    finqueue: { nomes: ['lambda', 'mi', 'k'], floats: [true, true, false], teclas: ['s'] },
    multiqueue: { nomes: ['lambda', 'mi', 'c'], floats: [true, true, false], teclas: ['s'] },
    lossqueue: { nomes: ['lambda', 'mi', 'c'], floats: [false, false, false], teclas: ['s'] },
    // The key that goes on after the trace, then the continue question's.
    tracequeue: { nomes: ['chegadas', 'lambda', 'mi'], floats: [false, false, false], teclas: ['\r', 's'], encadeadas: true },
  };

  function semControles(texto) {
    return texto.replace(/[\u0000-\u001f\u007f-\u009f]/g, '');
  }

  function LigacaoDoProfessor(elemento, opcoes) {
    this.elemento = elemento;
    this.programa = PROGRAMAS[opcoes.programa];
    this.estudo = opcoes.estudo;
    this.campo = elemento.querySelector('input');
    this.botao = elemento.querySelector('button');
    this.aviso = elemento.querySelector('.ligacao-aviso');
    this.corridas = [];
    this.endereco = null;
    this.digitadas = 0;
    this.ultimoPrompt = null;
    this.plano = this.planoDoEndereco(new URLSearchParams(window.location.search));
    var este = this;
    this.botao.addEventListener('click', function () {
      este.copia();
    });
  }

  // The steps that the address asks for: each entry a line, the keys
  // between two runs; up to the first entry it lacks.
  LigacaoDoProfessor.prototype.planoDoEndereco = function (parametros) {
    var p = this.programa;
    var listas = p.nomes.map(function (nome) {
      return parametros.getAll(nome);
    });
    var plano = [];
    var corridas = Math.max.apply(null, listas.map(function (l) {
      return l.length;
    }));
    for (var r = 0; r < corridas; r++) {
      if (r > 0) {
        p.teclas.forEach(function (tecla) {
          plano.push({ tipo: 'tecla', texto: tecla });
        });
      }
      for (var i = 0; i < listas.length; i++) {
        if (listas[i][r] === undefined) {
          return plano;
        }
        plano.push({ tipo: 'linha', texto: semControles(listas[i][r]) + '\r' });
      }
    }
    return plano;
  };

  LigacaoDoProfessor.prototype.activate = function (terminal) {
    this.terminal = terminal;
  };

  LigacaoDoProfessor.prototype.dispose = function () {};

  // The prompt on the screen: the text before the cursor on its row.
  LigacaoDoProfessor.prototype.prompt = function () {
    var buffer = this.terminal.buffer.active;
    var linha = buffer.getLine(buffer.baseY + buffer.cursorY);
    return linha ? linha.translateToString(false, 0, buffer.cursorX) : '';
  };

  // At each wait, the next step, if it is one for this wait; a prompt asked
  // again (an entry refused), a wait of another kind, the end or a new start
  // end the plan.
  LigacaoDoProfessor.prototype.espera = function (estado) {
    if (estado === 'carregando' && this.digitadas > 0) {
      this.plano = [];
    }
    if (estado === 'carregando') {
      this.corridas = [];
    }
    if (!this.plano.length || (estado !== 'linha' && estado !== 'tecla' && estado !== 'fim')) {
      return;
    }
    var passo = this.plano[0];
    if (passo.tipo !== estado) {
      this.plano = [];
      return;
    }
    if (estado === 'linha') {
      var prompt = this.prompt();
      if (prompt === this.ultimoPrompt) {
        this.plano = [];
        return;
      }
      this.ultimoPrompt = prompt;
    } else {
      this.ultimoPrompt = null;
    }
    this.plano.shift();
    var este = this;
    // After the page has taken its wait state, not inside its change.
    setTimeout(function () {
      if (window.filas.estado === estado) {
        este.digitadas++;
        este.terminal.input(passo.texto);
      }
    }, 0);
  };

  LigacaoDoProfessor.prototype.corrida = function (entradas) {
    var p = this.programa;
    var valores = entradas.slice(0, p.nomes.length);
    this.corridas = p.encadeadas ? this.corridas.concat([valores]) : [valores];
    var corridas = this.corridas;
    var estudo = this.estudo;
    var este = this;
    var textos = [];
    corridas.forEach(function (valores) {
      valores.forEach(function (valor, i) {
        textos.push(estudo.entrada(valor, p.floats[i]).then(function (texto) {
          return encodeURIComponent(p.nomes[i]) + '=' + encodeURIComponent(texto);
        }));
      });
    });
    return Promise.all(textos).then(function (pares) {
      if (este.corridas !== corridas) {
        return;
      }
      var base = window.location.href.split(/[?#]/)[0];
      este.endereco = base + '?' + pares.join('&');
      este.campo.value = este.endereco;
      este.aviso.textContent = '';
      este.elemento.hidden = false;
    });
  };

  LigacaoDoProfessor.prototype.copia = function () {
    var este = this;
    var endereco = this.endereco;
    var falhou = function () {
      este.campo.focus();
      este.campo.select();
      este.aviso.textContent = 'Não foi possível copiar: o endereço está selecionado no campo acima.';
    };
    if (!navigator.clipboard || !navigator.clipboard.writeText) {
      falhou();
      return;
    }
    navigator.clipboard.writeText(endereco).then(function () {
      este.aviso.textContent = 'Endereço copiado.';
    }, falhou);
  };

  LigacaoDoProfessor.prototype.estado = function () {
    return { plano: this.plano.length, digitadas: this.digitadas, endereco: this.endereco };
  };

  window.LigacaoDoProfessor = LigacaoDoProfessor;
})();
