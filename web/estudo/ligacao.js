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
//   var ligacao = new LigacaoDoProfessor(elemento, { programa, estudo, pagina });
//   terminal.loadAddon(ligacao);
//   ligacao.espera(estado)   // the page's state (web/pagina/filas.js)
//   ligacao.corrida(entradas) // a run's entries, from the program
//   ligacao.estado()          // what the tests read
//
// pagina is the page's state (its estado: web/pagina/filas.js); what the
// address says, and the address of a run, are web/estudo/endereco.js's.
import { corridasAte, endereco, par, plano, PROGRAMAS } from './endereco.js';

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
  this.pagina = opcoes.pagina;
  this.plano = plano(this.programa, new URLSearchParams(window.location.search));
  var este = this;
  this.botao.addEventListener('click', function () {
    este.copia();
  });
}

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
    if (este.pagina.estado === estado) {
      este.digitadas++;
      este.terminal.input(passo.texto);
    }
  }, 0);
};

LigacaoDoProfessor.prototype.corrida = function (entradas) {
  var p = this.programa;
  this.corridas = corridasAte(p, this.corridas, entradas);
  var corridas = this.corridas;
  var estudo = this.estudo;
  var este = this;
  var textos = [];
  corridas.forEach(function (valores) {
    valores.forEach(function (valor, i) {
      textos.push(estudo.entrada(valor, p.floats[i]).then(function (texto) {
        return par(p, i, texto);
      }));
    });
  });
  return Promise.all(textos).then(function (pares) {
    if (este.corridas !== corridas) {
      return;
    }
    este.endereco = endereco(window.location.href, pares);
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

export { LigacaoDoProfessor };
