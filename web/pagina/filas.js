// The page of one program: an xterm.js terminal, the program behind it (a
// factory built by emcc, one fresh program per start) and the terminal
// device that joins them. The page computes nothing: every value on the
// screen and in the report is the program's.
//
// Each concern is a module of its own, which the import lines below name;
// the page joins them:
//
//   web/terminal/     the terminal and its input: the line discipline
//                     (linha.js: echo, Backspace, Ctrl-U, Ctrl-W, Ctrl-D,
//                     Ctrl-C and Ctrl-\ as signals, a key's bytes), the
//                     clipboard's keys (copia.js), the text of an on-screen
//                     keyboard or an IME (texto.js), the entry bar
//                     (barra.js), the input queue and the program's waits
//                     on it (entrada.js), the screen output between two
//                     waits cut to what the terminal keeps (rajada.js), the
//                     columns the room allows (largura.js), the screen for
//                     a screen reader (anuncio.js) and its spoken copy
//                     (falado.js), the screen reader's own keys (leitor.js)
//   web/relatorios/   the reports of the page's starts: their list's logic
//                     (relatorios.js), the browser's storage (banco.js),
//                     the list on the page (lista.js)
//   web/estudo/       the study panel: the values from the program's own
//                     model (estudo.js), computed by the panel's worker
//                     (remoto.js, calculo.js), the pictures (graficos.js), the
//                     data as CSV (exporta.js), the panel (painel.js), the
//                     teacher's link (ligacao.js, endereco.js)
//   web/contas/       the run's steps under the panel (contas.js): the
//                     formulas as MathML (mathml.js), each program's
//                     (formulas_<program>.js, formulas.js), laid out (monta.js)
//   web/pagina/       this page, a download (baixa.js), and the page's
//                     script (programa.js), which starts it
//   web/programa/     what emcc links into each program: the device's
//                     other side (pre.js, terminal.js; Module.terminal,
//                     which this page makes of each start)
//   web/site/         the pages' templates, style sheets and icons, the
//                     manifest, the service worker and its registration
//                     (instalavel.js), the index's script, and the site's
//                     CMake scripts
//
// Typed input goes one way: the terminal's onData, digita, the editor of the
// start, the entries of its queue, the queue's atende, the program resumed.
// Anything else that types (the keyboard's text, the entry bar) gives its
// text to the terminal's input (terminal.input), so that it takes the same
// way; what reads the report goes through relatorio, which the reports
// module of each start is given; what shows the page's state (the
// teacher's link) reads it, as the tests do through window.filas, and the
// entry bar follows its changes.
//
// Ctrl-C and Ctrl-\ end the program, as the end signals do in a terminal:
// the screen gets back its colours and a visible cursor, the report keeps
// everything written before the wait.

import { Terminal } from '@xterm/xterm';

import { EstudoForaDaPagina } from '../estudo/remoto.js';
import { LigacaoDoProfessor } from '../estudo/ligacao.js';
import { PainelDeEstudo } from '../estudo/painel.js';
import { SecaoDeContas } from '../contas/contas.js';
import { BancoDeRelatorios } from '../relatorios/banco.js';
import { ListaDeRelatorios } from '../relatorios/lista.js';
import { Relatorios } from '../relatorios/relatorios.js';
import { Anuncio } from '../terminal/anuncio.js';
import { BarraDeEntrada } from '../terminal/barra.js';
import { TeclasDeCopia } from '../terminal/copia.js';
import { FilaDeEntrada } from '../terminal/entrada.js';
import { CopiaFalada, linhasDaTela } from '../terminal/falado.js';
import { AjusteDeLargura } from '../terminal/largura.js';
import { TeclasDoLeitor } from '../terminal/leitor.js';
import { EditorDeLinha } from '../terminal/linha.js';
import { Rajada } from '../terminal/rajada.js';
import { TextoDoTeclado } from '../terminal/texto.js';
import { baixa } from './baixa.js';

var estado = {
  // carregando, rodando, linha (waits for a line), tecla (waits for a
  // key), fim
  estado: 'carregando',
  status: null, // the exit status of the last start; 130/131 after Ctrl-C/Ctrl-\
  inicios: 0,
  // performance.now() at the program's last resumption (retomada), at the
  // start of its last wait (espera), once the terminal had parsed (escrito)
  // and drawn (desenhado) the screen of that wait, and for the first wait
  // for a line (primeiraLinha, primeiraLinhaDesenhada)
  marcas: {},
};

// The state is followed by the parts of the page that show it (the entry
// bar): each change is told to them.
var estadoAtual = estado.estado;
var seguidores = [];
Object.defineProperty(estado, 'estado', {
  enumerable: true,
  get: function () {
    return estadoAtual;
  },
  set: function (novo) {
    estadoAtual = novo;
    seguidores.forEach(function (segue) {
      segue(novo);
    });
  },
});

function marca(nome) {
  estado.marcas[nome] = performance.now();
}

function inicia(opcoes) {
  var terminal = new Terminal({
    cols: 80,
    rows: 25,
    convertEol: true,
    scrollback: 1000,
    fontSize: 16,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Consolas, Menlo, monospace',
    theme: { background: '#000000', foreground: '#c0c0c0' },
  });
  terminal.open(document.getElementById('terminal'));
  // A screen reader hears what is new at every wait and at the end, and
  // reads the screen's lines again after the terminal (web/terminal/anuncio.js).
  var anuncio = new Anuncio(document.getElementById('anuncio'), document.getElementById('leitura-linhas'));
  if (terminal.textarea) {
    terminal.textarea.setAttribute('aria-label',
      'Terminal de ' + opcoes.programa + ': digite cada entrada e tecle Enter; Tab sai do terminal');
  }
  // A screen reader's own keys reach no program (web/terminal/leitor.js):
  // first, before every other key's listener.
  terminal.loadAddon(new TeclasDoLeitor());
  terminal.loadAddon(new AjusteDeLargura());
  terminal.loadAddon(new TeclasDeCopia());
  // An on-screen keyboard's or an IME's text, typed once (web/terminal/texto.js).
  terminal.loadAddon(new TextoDoTeclado());
  // The entry bar types into the terminal too, and shows the page's waits
  // (web/terminal/barra.js).
  var barra = new BarraDeEntrada(document.getElementById('barra'));
  terminal.loadAddon(barra);
  seguidores.push(function (novo) {
    barra.espera(novo);
  });
  // The study panel and the teacher's link, fed by the program's runs
  // (the device's corrida) and the page's waits.
  // Its values computed by the panel's worker (calculo.js, beside the page),
  // or by the page itself where no worker starts (web/estudo/remoto.js).
  var estudo = new EstudoForaDaPagina(opcoes.programa, opcoes.fabrica, 'calculo.js');
  var painel = new PainelDeEstudo(document.getElementById('painel'), {
    programa: opcoes.programa,
    estudo: estudo,
  });
  var ligacao = new LigacaoDoProfessor(document.getElementById('ligacao'), {
    programa: opcoes.programa,
    estudo: estudo,
    pagina: estado,
  });
  terminal.loadAddon(ligacao);
  // The run's steps, under the panel (web/contas/contas.js).
  var contas = new SecaoDeContas(document.getElementById('contas'), {
    programa: opcoes.programa,
    estudo: estudo,
  });
  seguidores.push(function (novo) {
    painel.espera(novo);
    ligacao.espera(novo);
    contas.espera(novo);
  });
  terminal.focus();

  // The start on the screen: {editor, fila, modulo, relatorio, viva,
  // terminada, gravada}.
  var atual = null;

  var relatorios = new Relatorios({
    programa: opcoes.programa,
    nome: opcoes.relatorio,
    resultado: opcoes.resultado,
    armazem: new BancoDeRelatorios(),
    salva: function (bytes, nome) {
      baixa(new Blob([bytes], { type: 'application/octet-stream' }), nome);
    },
    // After the frame that draws the screen.
    depois: function (faz) {
      requestAnimationFrame(function () {
        setTimeout(faz, 0);
      });
    },
  });
  new ListaDeRelatorios(relatorios, {
    lista: document.getElementById('relatorios'),
    esqueceTodos: document.getElementById('esquece-todos'),
  });

  // Calls depois once the terminal has parsed everything written so far.
  function quandoEscrito(depois) {
    terminal.write('', depois);
  }

  // The page's own line, in a grey that stays legible on the black
  // (#909090, 6.6:1; the terminal's bright black is 2.87:1).
  function mensagem(texto) {
    terminal.write('\x1b[0m\x1b[?25h\x1b[38;2;144;144;144m' + texto + '\x1b[0m\r\n');
  }

  // A start is over: its program reaches the screen no more, its editor
  // takes no input, its queue resumes no wait.
  function encerra(inicio) {
    inicio.viva = false;
    inicio.editor.dispose();
    inicio.fila.fecha();
    inicio.relatorio.termina();
  }

  // The end of the start on the screen: once, whichever end comes.
  function termina(texto, status) {
    if (!atual || atual.terminada) {
      return;
    }
    var esta = atual;
    esta.rajada.descarrega();
    esta.terminada = true;
    encerra(esta);
    estado.status = status;
    mensagem(texto);
    anuncio.anuncia(esta.falada.fim(texto));
    quandoEscrito(function () {
      if (atual === esta) {
        anuncio.mostra(linhasDaTela(terminal));
        estado.estado = 'fim';
      }
    });
  }

  // The page's wait states follow the queue's waits, once the terminal has
  // parsed the screen that the program wrote before the wait.
  function aoEsperar(inicio, tipo) {
    marca('espera');
    inicio.rajada.descarrega();
    quandoEscrito(function () {
      if (inicio.viva && inicio.fila.esperando() === tipo) {
        marca('escrito');
        var primeira = tipo === 'linha' && estado.marcas.primeiraLinha === undefined;
        if (primeira) {
          marca('primeiraLinha');
        }
        requestAnimationFrame(function () {
          marca('desenhado');
          if (primeira) {
            marca('primeiraLinhaDesenhada');
          }
        });
        // Everything written before a wait is in the report.
        inicio.relatorio.atualizaDepois();
        anuncio.anuncia(inicio.falada.espera(tipo));
        anuncio.mostra(linhasDaTela(terminal));
        estado.estado = tipo;
      }
    });
  }

  // The terminal device of one start, as the program sees it
  // (Module.terminal): what it writes, and its reads, key mode and discard.
  function dispositivo(inicio) {
    return {
      // Gathered until the program waits or ends; in case of anything
      // else, once the program's run in this task is over.
      escreve: function (bytes) {
        if (inicio.viva) {
          if (inicio.rajada.vazia()) {
            queueMicrotask(function () {
              if (inicio.viva) {
                inicio.rajada.descarrega();
              }
            });
          }
          inicio.rajada.junta(bytes);
          inicio.falada.junta(bytes);
          if (inicio.gravada) {
            inicio.gravada.push(bytes);
          }
        }
      },
      leLinha: function (maximo, pronto) {
        inicio.fila.leLinha(maximo, pronto);
      },
      tecla: function (pronto) {
        inicio.fila.tecla(pronto);
      },
      resto: function () {
        return inicio.fila.resto();
      },
      modoTecla: function (tecla) {
        inicio.editor.modoTecla(tecla);
      },
      // As a terminal's flush of its input: the line being edited goes too.
      descarta: function () {
        inicio.fila.descarta();
        inicio.editor.descarta();
      },
      // A run's entries, as the program stored them.
      corrida: function (entradas) {
        if (inicio.viva) {
          painel.corrida(entradas);
          ligacao.corrida(entradas);
          contas.corrida(entradas);
        }
      },
      falhou: function (erro) {
        if (atual === inicio) {
          termina('erro interno: ' + erro, null);
        }
      },
    };
  }

  function comeca() {
    if (atual) {
      encerra(atual);
    }
    estado.estado = 'carregando';
    estado.status = null;
    estado.inicios++;
    var inicio = {
      rajada: new Rajada(terminal),
      // What a screen reader is told of the program's output.
      falada: new CopiaFalada({ linhas: terminal.rows, relatorio: opcoes.relatorio }),
      viva: true,
      terminada: false,
      modulo: null,
      // The program's screen output, kept only when a test asks for it
      // (window.filasGravaSaida set before the page loads).
      gravada: window.filasGravaSaida ? [] : null,
    };
    inicio.relatorio = relatorios.comeca(function () {
      return relatorio(inicio);
    });
    inicio.fila = new FilaDeEntrada({
      aoEsperar: function (tipo) {
        aoEsperar(inicio, tipo);
      },
      // The page runs as the program does: from its resumption on.
      aoRetomar: function () {
        marca('retomada');
        if (atual === inicio) {
          estado.estado = 'rodando';
        }
      },
    });
    inicio.editor = new EditorDeLinha(inicio.fila, {
      sinal: function (sinal) {
        // As after an end signal: colours, a visible cursor, a fresh line.
        terminal.write('\x1b[0m\x1b[?25h\r\n');
        termina(opcoes.programa + ' interrompido. Tecle Enter para começar de novo.', 128 + sinal);
      },
    });
    terminal.loadAddon(inicio.editor);
    atual = inicio;
    var parametros = {
      terminal: dispositivo(inicio),
      onExit: function (status) {
        if (atual !== inicio) {
          return;
        }
        termina(opcoes.programa + ' terminou' + (status === 0 ? '' : ' (status ' + status + ')') +
                '. Tecle Enter para começar de novo.', status);
      },
      onAbort: function (motivo) {
        if (atual === inicio) {
          termina('erro interno: ' + motivo, null);
        }
      },
      print: function (texto) {
        console.log(texto);
      },
      printErr: function (texto) {
        console.error(texto);
      },
    };
    inicio.modulo = parametros;
    estado.estado = 'rodando';
    opcoes.fabrica(parametros).catch(function (erro) {
      if (atual === inicio) {
        termina('erro interno: ' + erro, null);
      }
    });
  }

  // One input event, typed: to the start's editor, then the queue serves
  // the program's wait with what the event has handed over. A page that
  // waits leaves its wait state when the wait is served (aoRetomar): an
  // event that hands nothing over (an empty paste, a part of a line)
  // leaves it waiting.
  function digita(texto) {
    atual.editor.entrada(texto);
    atual.fila.atende();
  }

  terminal.onData(function (texto) {
    if (estado.estado === 'fim') {
      if (texto === '\r') {
        comeca();
      }
      return;
    }
    digita(texto);
  });

  // A run in progress ends first, as with Ctrl-C.
  document.getElementById('recomeca').addEventListener('click', function () {
    if (estado.estado !== 'fim' && atual && atual.viva) {
      atual.editor.entrada('\x03');
    }
    comeca();
    terminal.focus();
  });

  // The report of a start, also after its end (the program's files
  // outlive it), as written so far; null when there is none.
  function relatorio(inicio) {
    var modulo = inicio.modulo;
    return (modulo && modulo.relatorio && modulo.relatorio(opcoes.relatorio)) || null;
  }

  // The report of the start on the screen.
  document.getElementById('baixa').addEventListener('click', function () {
    atual.relatorio.baixa();
    terminal.focus();
  });

  // What the tests and the benchmark read.
  // The terminal's columns and its letters' size (web/terminal/largura.js).
  estado.colunas = function () {
    return terminal.cols;
  };
  estado.letra = function () {
    return terminal.options.fontSize;
  };
  estado.tela = function () {
    var buffer = terminal.buffer.active;
    var linhas = [];
    for (var y = 0; y < terminal.rows; y++) {
      var linha = buffer.getLine(buffer.baseY + y);
      linhas.push(linha ? linha.translateToString(true) : '');
    }
    return linhas.join('\n');
  };
  // The terminal itself, whose rows and scrollback the tests compare.
  estado.terminal = function () {
    return terminal;
  };
  // The cursor's place on the screen (column and row from 0).
  estado.cursor = function () {
    var buffer = terminal.buffer.active;
    return { x: buffer.cursorX, y: buffer.cursorY };
  };
  // A promise, kept once the terminal has parsed everything written so far.
  estado.escrito = function () {
    return new Promise(quandoEscrito);
  };
  // The reports of the page's list, the current start's first:
  // {atual, inicio, tamanho, execucoes, baixado, pendente, guarda}; and
  // whether the browser's storage holds what it should.
  estado.relatorios = function () {
    return relatorios.estado();
  };
  estado.relatoriosAssentados = function () {
    return relatorios.assentado();
  };
  // The study panel's state: {corridas, desenhadas, numero, entradas,
  // tempos: {valores, desenho, total}, erro, desenhando}; and the link's.
  estado.painel = function () {
    return painel.estado();
  };
  // Where the panel's values were computed: 'trabalhador' (its worker) or
  // 'pagina' (the page's own instance).
  estado.calculo = function () {
    return estudo.onde();
  };
  // The steps' section: {corridas, desenhadas, numero, entradas, passos,
  // falta, erro, desenhando}.
  estado.contas = function () {
    return contas.estado();
  };
  estado.ligacao = function () {
    return ligacao.estado();
  };
  // The program's screen output of this start, when it is kept.
  estado.saidaDoPrograma = function () {
    var partes = atual && atual.gravada ? atual.gravada : [];
    var texto = '';
    partes.forEach(function (bytes) {
      for (var i = 0; i < bytes.length; i++) {
        texto += String.fromCharCode(bytes[i]);
      }
    });
    return texto;
  };

  comeca();
}

// The page's state, which the tests and the benchmark read; and, for the
// test of the burst's cut (tests/web/rajada.mjs), terminals and bursts of
// its own.
estado.Terminal = Terminal;
estado.Rajada = Rajada;
window.filas = estado;

export { inicia };
