// The spoken copy of what the program shows: the text a screen reader is
// given (web/terminal/anuncio.js), never the screen's or the report's. At
// each wait it is what the program wrote since the wait before, as lines
// of text: no control sequences, no blank lines, what the terminal wraps
// at its last column joined (it is the program's text, not the rows), a
// decimal point written as a comma, since a Portuguese voice reads 2.729
// as two thousand seven hundred and twenty-nine and 2,729 as two point
// seven two nine. Around it, the page's own words where the screen says
// nothing: a prompt written again right after its entry ("Entrada
// recusada."), a wait for any key, the part of a long output that is not
// read, and the end of the program with the page's line.
//
//   var copia = new CopiaFalada({ linhas: 25, relatorio: 'fila_saida.out' });
//   copia.junta(bytes, esc);  // each write of the program (esc: where its
//                             // first ESC is, -1 for none, if known)
//   copia.espera('linha');    // at a wait ('linha' or 'tecla'): the text to say
//   copia.fim(mensagem);      // at the end: what came since, and the page's line
//   falada(linha);            // one line of text as it is spoken
//   linhasDaTela(terminal);   // the screen's lines, its wrapped rows joined
//
// Of a text longer than the screen (linhas lines that are not blank), the
// last lines that the screen holds are said, from the first line there of
// a customer's arrival ("Cliente 1993 chega ao sistema"), after how many
// customers came before it and that the report holds them all.

var LIMPA = '\x1b[2J'; // the clear of a new screen
var BYTES_LIMPA = [0x1b, 0x5b, 0x32, 0x4a];
// What the copy keeps of a long output before the wait: the last writes
// that hold this many bytes at the least. Each write is only kept, as it
// came, and only what is kept is read at the wait, at once: tracequeue's
// longest trace is some 4 MB, in tens of thousands of writes.
var GUARDA = 1 << 14;

var RECUSADA = 'Entrada recusada.';
var QUALQUER = 'Tecle qualquer tecla para continuar.';

// One line as it is spoken: its blanks and tabs as one blank, none at its
// ends, and a point between two digits as a comma.
function falada(linha) {
  return linha
    .replace(/[\t ]+/g, ' ')
    .trim()
    .replace(/(\d)\.(?=\d)/g, '$1,');
}

// The text without the terminal's control sequences and control
// characters; tabs stay, as blanks, and line feeds.
function semControles(texto) {
  return texto
    .replace(/\x1b\[[0-?]*[ -/]*[@-~]/g, '')
    .replace(/\x1b[@-Z\\-_]/g, '')
    .replace(/\t/g, ' ')
    .replace(/[\x00-\x08\x0b-\x1f\x7f]/g, '');
}

function CopiaFalada(opcoes) {
  this.limite = opcoes.linhas;
  this.relatorio = opcoes.relatorio;
  this.partes = []; // the writes since the last wait, the oldest no longer kept
  this.bytes = 0; // their bytes
  this.limpou = false; // the screen was cleared since the last wait
  this.cortado = false; // writes since the last wait are no longer kept
  this.anterior = null; // the last wait: {tipo, prompt}
}

// Whether the bytes hold the clear of a new screen, from their first ESC
// (esc; -1: none).
function temLimpa(bytes, esc) {
  for (var i = esc; i !== -1 && i + 3 < bytes.length; i = bytes.indexOf(0x1b, i + 1)) {
    if (bytes[i + 1] === BYTES_LIMPA[1] && bytes[i + 2] === BYTES_LIMPA[2] && bytes[i + 3] === BYTES_LIMPA[3]) {
      return true;
    }
  }
  return false;
}

CopiaFalada.prototype.junta = function (bytes, esc) {
  if (bytes.length === 0) {
    return;
  }
  if (temLimpa(bytes, esc === undefined ? bytes.indexOf(0x1b) : esc)) {
    this.limpou = true;
  }
  this.partes.push(bytes);
  this.bytes += bytes.length;
  if (this.bytes > 4 * GUARDA) {
    // The oldest writes go, as long as the rest hold twice what is read.
    var i = 0;
    while (this.bytes - this.partes[i].length >= 2 * GUARDA) {
      this.bytes -= this.partes[i].length;
      i++;
    }
    this.partes = this.partes.slice(i);
    this.cortado = true;
  }
};

// What came since the last wait, and forgets it: {linhas, prompt,
// limpou, antes}, where prompt is the line the cursor stands on and antes
// the page's note of what is not read.
CopiaFalada.prototype.tira = function () {
  var partes = this.partes;
  var k = partes.length;
  var total = 0;
  while (k > 0 && total < GUARDA) {
    k--;
    total += partes[k].length;
  }
  var junto = new Uint8Array(total);
  for (var i = k, pos = 0; i < partes.length; pos += partes[i].length, i++) {
    junto.set(partes[i], pos);
  }
  var cortado = this.cortado || k > 0;
  if (junto.length > 2 * GUARDA) {
    // One long write: its tail.
    junto = junto.subarray(junto.length - 2 * GUARDA);
    cortado = true;
  }
  var texto = new TextDecoder().decode(junto);
  var limpa = texto.lastIndexOf(LIMPA);
  if (limpa !== -1) {
    texto = texto.slice(limpa + LIMPA.length);
    this.limpou = true;
    cortado = false;
  } else if (cortado) {
    // The first line is a part of one.
    texto = texto.slice(texto.indexOf('\n') + 1);
  }
  var linhas = semControles(texto).split('\n');
  var prompt = falada(linhas[linhas.length - 1]);
  linhas = linhas.map(falada).filter(function (l) {
    return l !== '';
  });
  if (linhas.length > this.limite) {
    linhas = linhas.slice(-this.limite);
    cortado = true;
  }
  var antes = '';
  if (cortado) {
    while (linhas.length > 1 && !/^Cliente \d+ chega ao sistema$/.test(linhas[0])) {
      linhas.shift();
    }
    antes = this.nota(linhas);
  }
  var dito = { linhas: linhas, prompt: prompt, limpou: this.limpou, antes: antes };
  this.partes = [];
  this.bytes = 0;
  this.limpou = false;
  this.cortado = false;
  return dito;
};

// The page's note before a long output's tail, from its first line.
CopiaFalada.prototype.nota = function (linhas) {
  var cliente = /^Cliente (\d+) chega ao sistema$/.exec(linhas[0] || '');
  if (cliente) {
    var n = Number(cliente[1]) - 1;
    return (n === 1 ? 'Antes destas linhas veio 1 cliente' : 'Antes destas linhas vieram ' + n + ' clientes') +
      '; o relatório ' + this.relatorio + ' traz todos.';
  }
  return 'O começo deste texto não cabe aqui; o relatório ' + this.relatorio + ' traz tudo.';
};

// The text to say at a wait of the program for a line or a key.
CopiaFalada.prototype.espera = function (tipo) {
  var novo = this.tira();
  var partes = [];
  if (novo.antes) {
    partes.push(novo.antes);
  }
  var anterior = this.anterior;
  // The prompt written again, below the entry, for the next line: the
  // entry was refused. (An empty line is no entry: the prompt is not
  // written again, and nothing new is said.)
  if (tipo === 'linha' && anterior && anterior.tipo === 'linha' && !novo.limpou &&
      novo.prompt !== '' && novo.prompt === anterior.prompt) {
    partes.push(RECUSADA);
  }
  partes = partes.concat(novo.linhas);
  if (tipo === 'tecla' && !perguntaSimNao(novo.linhas)) {
    partes.push(QUALQUER);
  }
  if (novo.linhas.length > 0 || !anterior || anterior.tipo !== tipo) {
    this.anterior = { tipo: tipo, prompt: novo.prompt };
  }
  return partes.join('\n');
};

// A question that names its keys, (S) and (N), in its last lines.
function perguntaSimNao(linhas) {
  var fim = linhas.slice(-3).join('\n');
  return /\(s\)/i.test(fim) && /\(n\)/i.test(fim);
}

// The text to say at the end of the program: what it wrote since its last
// wait, then the page's line.
CopiaFalada.prototype.fim = function (mensagem) {
  var novo = this.tira();
  var partes = novo.antes ? [novo.antes] : [];
  partes = partes.concat(novo.linhas);
  partes.push(falada(mensagem));
  this.anterior = null;
  return partes.join('\n');
};

// The screen's lines as text, each with the rows it wraps onto, the blank
// ones left out, as spoken.
function linhasDaTela(terminal) {
  var buffer = terminal.buffer.active;
  var linhas = [];
  var atual = '';
  for (var y = 0; y < terminal.rows; y++) {
    var linha = buffer.getLine(buffer.baseY + y);
    var seguinte = y + 1 < terminal.rows ? buffer.getLine(buffer.baseY + y + 1) : null;
    var segue = Boolean(seguinte && seguinte.isWrapped);
    atual += linha ? linha.translateToString(!segue) : '';
    if (!segue) {
      linhas.push(falada(atual));
      atual = '';
    }
  }
  return linhas.filter(function (l) {
    return l !== '';
  });
}

export { CopiaFalada, falada, linhasDaTela };
