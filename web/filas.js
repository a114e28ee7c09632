// The page of one program: an xterm.js terminal, the program behind it (a
// factory built by emcc, one fresh program per start) and the line
// discipline that a terminal's driver would give it.
//
// The line discipline is that of a POSIX terminal in its canonical mode:
// the typed text is echoed, Backspace erases the last character (all the
// bytes of a UTF-8 one; a control character shows as ^X and erases as such),
// Ctrl-U erases the line, Ctrl-W a word, Enter hands the line over (a
// carriage return as a line break), Ctrl-D at the start of a line ends the
// input. During a key wait the bytes are given one at a time without echo,
// and the bytes of one input event (an arrow: ESC [ A) belong to one key.
// Ctrl-C and Ctrl-\ end the program, as the end signals do in a terminal:
// the screen gets back its colours and a visible cursor, the report keeps
// everything written before the wait.
'use strict';

(function () {
  var codifica = new TextEncoder();

  // The input of one start of a program, and the program's waits on it.
  function Disciplina(tela, aoInterromper) {
    this.tela = tela;
    this.aoInterromper = aoInterromper;
    this.fila = []; // input handed over: {bytes, pos, completa}
    this.linha = []; // the line being edited: {bytes, largura}
    this.colunaInicial = 0; // the screen column where the line began
    this.modoDeTecla = false;
    this.espera = null; // the program's wait: {tipo: 'linha'|'tecla', ...}
    this.restoDaTecla = false; // fila[0] holds more bytes of the last key
    this.viva = true;
    this.aoEsperar = function () {};
    // The program's screen output, kept only when a test asks for it
    // (window.filasGravaSaida set before the page loads).
    this.gravada = window.filasGravaSaida ? [] : null;
  }

  // The times of the last resumption of the program and of the last wait
  // that began, for the benchmark.
  function marca(nome) {
    estado.marcas[nome] = performance.now();
  }

  Disciplina.prototype.escreve = function (bytes) {
    if (this.viva) {
      this.tela.escreve(bytes);
      if (this.gravada) {
        this.gravada.push(bytes);
      }
    }
  };

  Disciplina.prototype.eco = function (texto) {
    this.tela.escreve(texto);
  };

  Disciplina.prototype.poeNaFila = function (bytes, completa) {
    this.fila.push({ bytes: bytes, pos: 0, completa: completa });
  };

  Disciplina.prototype.bytesDaLinha = function (fim) {
    var total = fim ? fim.length : 0;
    this.linha.forEach(function (c) {
      total += c.bytes.length;
    });
    var bytes = new Uint8Array(total);
    var i = 0;
    this.linha.forEach(function (c) {
      bytes.set(c.bytes, i);
      i += c.bytes.length;
    });
    if (fim) {
      bytes.set(fim, i);
    }
    this.linha = [];
    return bytes;
  };

  Disciplina.prototype.larguraDaLinha = function () {
    return this.linha.reduce(function (soma, c) {
      return soma + c.largura;
    }, 0);
  };

  Disciplina.prototype.apaga = function () {
    var c = this.linha.pop();
    if (c) {
      this.eco('\b \b'.repeat(c.largura));
    }
    return c;
  };

  function espaco(c) {
    return c && c.bytes.length === 1 && (c.bytes[0] === 0x20 || c.bytes[0] === 0x09);
  }

  // One character typed in the line mode.
  Disciplina.prototype.caractereDeLinha = function (ch) {
    var codigo = ch.codePointAt(0);
    if (ch === '\r' || ch === '\n') {
      this.eco('\r\n');
      this.poeNaFila(this.bytesDaLinha(new Uint8Array([0x0a])), true);
    } else if (codigo === 0x7f || codigo === 0x08) {
      this.apaga();
    } else if (codigo === 0x15) {
      while (this.apaga()) {}
    } else if (codigo === 0x17) {
      while (espaco(this.linha[this.linha.length - 1])) {
        this.apaga();
      }
      while (this.linha.length > 0 && !espaco(this.linha[this.linha.length - 1])) {
        this.apaga();
      }
    } else if (codigo === 0x04) {
      // The end of the input at the start of a line; elsewhere the line is
      // handed over as it is.
      this.poeNaFila(this.linha.length > 0 ? this.bytesDaLinha(null) : null, true);
    } else if (codigo === 0x1a) {
      // No job control in a page: Ctrl-Z does nothing.
    } else {
      if (this.linha.length === 0) {
        this.colunaInicial = this.tela.coluna();
      }
      var largura = 1;
      var eco = ch;
      if (codigo === 0x09) {
        largura = 8 - ((this.colunaInicial + this.larguraDaLinha()) % 8);
      } else if (codigo < 0x20) {
        eco = '^' + String.fromCharCode(codigo + 0x40);
        largura = 2;
      }
      this.eco(eco);
      this.linha.push({ bytes: codifica.encode(ch), largura: largura });
    }
  };

  // Input from the terminal (xterm.js gives each key, or a paste, as one
  // event).
  Disciplina.prototype.entrada = function (texto) {
    if (!this.viva) {
      return;
    }
    var teclas = [];
    for (var ch of texto) {
      if (ch === '\x03' || ch === '\x1c') {
        this.interrompe(ch);
        return;
      }
      if (this.modoDeTecla) {
        teclas.push(ch === '\r' ? '\n' : ch);
      } else {
        this.caractereDeLinha(ch);
      }
    }
    if (teclas.length > 0) {
      this.poeNaFila(codifica.encode(teclas.join('')), false);
    }
    this.atende();
  };

  Disciplina.prototype.interrompe = function (ch) {
    if (!this.modoDeTecla) {
      this.eco(ch === '\x03' ? '^C' : '^\\');
    }
    this.viva = false;
    this.espera = null;
    this.aoInterromper(ch === '\x03' ? 2 : 3);
  };

  // Serves the program's wait, when the input holds what it waits for.
  Disciplina.prototype.atende = function () {
    var espera = this.espera;
    if (!espera || !this.viva) {
      return;
    }
    if (espera.tipo === 'tecla') {
      if (this.fila.length === 0) {
        return;
      }
      this.espera = null;
      marca('retomada');
      espera.pronto(this.proximoByte());
      return;
    }
    // A line: only when a whole one is there (or the end of the input).
    if (!this.fila.some(function (p) { return p.completa; })) {
      return;
    }
    this.espera = null;
    marca('retomada');
    var primeira = this.fila[0];
    if (primeira.bytes === null) {
      this.fila.shift();
      espera.pronto(new Uint8Array(0));
      return;
    }
    var saida = [];
    while (saida.length < espera.maximo && this.fila.length > 0 && this.fila[0].bytes !== null) {
      var parte = this.fila[0];
      var byte = parte.bytes[parte.pos++];
      saida.push(byte);
      var acabou = parte.pos === parte.bytes.length;
      if (acabou) {
        this.fila.shift();
      }
      if (byte === 0x0a || (acabou && parte.completa)) {
        break;
      }
    }
    this.restoDaTecla = false;
    espera.pronto(new Uint8Array(saida));
  };

  Disciplina.prototype.proximoByte = function () {
    var parte = this.fila[0];
    var byte = parte.bytes === null ? -1 : parte.bytes[parte.pos++];
    this.restoDaTecla = parte.bytes !== null && parte.pos < parte.bytes.length;
    if (!this.restoDaTecla) {
      this.fila.shift();
    }
    return byte;
  };

  // --- What the program calls (web/pre.js, web/terminal.js) ---------------

  Disciplina.prototype.leLinha = function (maximo, pronto) {
    this.espera = { tipo: 'linha', maximo: maximo, pronto: pronto };
    this.atende();
    if (this.espera) {
      marca('espera');
      this.aoEsperar('linha');
    }
  };

  Disciplina.prototype.tecla = function (pronto) {
    this.espera = { tipo: 'tecla', pronto: pronto };
    this.atende();
    if (this.espera) {
      marca('espera');
      this.aoEsperar('tecla');
    }
  };

  Disciplina.prototype.resto = function () {
    if (!this.restoDaTecla) {
      return -1;
    }
    return this.proximoByte();
  };

  // Leaving the line mode hands over the line being edited, as a terminal
  // does when its canonical mode is switched off.
  Disciplina.prototype.modoTecla = function (tecla) {
    if (tecla && !this.modoDeTecla && this.linha.length > 0) {
      this.poeNaFila(this.bytesDaLinha(null), false);
    }
    this.modoDeTecla = tecla;
  };

  Disciplina.prototype.descarta = function () {
    this.fila = [];
    this.linha = [];
    this.restoDaTecla = false;
  };

  Disciplina.prototype.falhou = function (erro) {
    this.tela.falhou(erro);
  };

  // --- The page ------------------------------------------------------------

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
    terminal.focus();

    var disciplina = null;
    var modulo = null;

    // Calls depois once the terminal has parsed everything written so far.
    function quandoEscrito(depois) {
      terminal.write('', depois);
    }

    var tela = {
      escreve: function (dados) {
        terminal.write(dados);
      },
      coluna: function () {
        return terminal.buffer.active.cursorX;
      },
      falhou: function (erro) {
        termina('erro interno: ' + erro, null);
      },
    };

    function mensagem(texto) {
      terminal.write('\x1b[0m\x1b[?25h\x1b[90m' + texto + '\x1b[0m\r\n');
    }

    // The end of a start: once, whichever end comes.
    function termina(texto, status) {
      if (!disciplina || disciplina.terminada) {
        return;
      }
      disciplina.terminada = true;
      disciplina.viva = false;
      estado.status = status;
      mensagem(texto);
      var esta = disciplina;
      quandoEscrito(function () {
        if (disciplina === esta) {
          estado.estado = 'fim';
        }
      });
    }

    function comeca() {
      if (disciplina) {
        disciplina.viva = false;
      }
      estado.estado = 'carregando';
      estado.status = null;
      estado.inicios++;
      var esta = new Disciplina(tela, function (sinal) {
        // As after an end signal: colours, a visible cursor, a fresh line.
        terminal.write('\x1b[0m\x1b[?25h\r\n');
        termina(opcoes.programa + ' interrompido. Tecle Enter para comecar de novo.', 128 + sinal);
      });
      esta.aoEsperar = function (tipo) {
        quandoEscrito(function () {
          if (esta.viva && esta.espera && esta.espera.tipo === tipo) {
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
            estado.estado = tipo;
          }
        });
      };
      disciplina = esta;
      var parametros = {
        terminal: esta,
        onExit: function (status) {
          if (disciplina !== esta) {
            return;
          }
          esta.viva = false;
          termina(opcoes.programa + ' terminou' + (status === 0 ? '' : ' (status ' + status + ')') +
                  '. Tecle Enter para comecar de novo.', status);
        },
        onAbort: function (motivo) {
          if (disciplina === esta) {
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
      modulo = parametros;
      estado.estado = 'rodando';
      opcoes.fabrica(parametros).catch(function (erro) {
        if (disciplina === esta) {
          termina('erro interno: ' + erro, null);
        }
      });
    }

    terminal.onData(function (texto) {
      if (estado.estado === 'fim') {
        if (texto === '\r') {
          comeca();
        }
        return;
      }
      var antes = disciplina;
      if (antes.espera) {
        estado.estado = 'rodando';
      }
      antes.entrada(texto);
    });

    // A run in progress ends first, as with Ctrl-C.
    document.getElementById('recomeca').addEventListener('click', function () {
      if (estado.estado !== 'fim' && disciplina && disciplina.viva) {
        disciplina.interrompe('\x03');
      }
      comeca();
      terminal.focus();
    });

    // The report of the start on the screen, also after its end (the
    // program's files outlive it), as written so far.
    document.getElementById('baixa').addEventListener('click', function () {
      var bytes = (modulo && modulo.relatorio && modulo.relatorio(opcoes.relatorio)) || new Uint8Array(0);
      var url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
      var a = document.createElement('a');
      a.href = url;
      a.download = opcoes.relatorio;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(function () {
        URL.revokeObjectURL(url);
      }, 60000);
      terminal.focus();
    });

    // What the tests and the benchmark read.
    estado.tela = function () {
      var buffer = terminal.buffer.active;
      var linhas = [];
      for (var y = 0; y < terminal.rows; y++) {
        var linha = buffer.getLine(buffer.baseY + y);
        linhas.push(linha ? linha.translateToString(true) : '');
      }
      return linhas.join('\n');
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
    // The program's screen output of this start, when it is kept.
    estado.saidaDoPrograma = function () {
      var partes = disciplina && disciplina.gravada ? disciplina.gravada : [];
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

  estado.inicia = inicia;
  window.filas = estado;
})();
