// The text that the browser writes into the terminal's input field, rather
// than a key: what an on-screen keyboard or an IME composes and commits,
// dictation, an emoji picker, a text dropped or inserted. An xterm.js addon,
// which takes that text over from the terminal and types it, as the
// terminal's own input (its onData), exactly once and in order: the field
// is mirrored, each character as it appears in it, a correction (a
// composition that changes, a word replaced) as the Backspaces that erase
// what went before it; a line break in it as Enter, a carriage return. So
// the program reads what the same keys typed on a hardware keyboard give.
//
//   terminal.loadAddon(new TextoDoTeclado());
//
// The keys themselves stay the terminal's (its keydown and keypress, the
// line editor's keys, Ctrl-C, the clipboard's paste): only the keys that
// an IME takes for itself (keyCode 229, "Process", "Unidentified") are kept
// from it, since their text comes through the field. A key that the
// terminal has typed and the browser writes into the field as well (the
// space bar, in Chromium) is not typed again; one that the terminal leaves
// to the browser (a dead key's letter) is typed from the field. The terminal would
// read that text too (its composition helper and its input event), and
// on Chrome for Android it sends a composition twice when a key such as
// Enter comes in the middle of it, as a phone's keyboard does; it sees none
// of these events now.
//
// Outside a composition the field is emptied after each change, so that it
// holds only the composition being made. A key that comes in the middle of
// a composition (Enter on a phone's keyboard that still composes the last
// word) ends it for the page: what it held has been typed before the key,
// and the keyboard's commit of the same text afterwards, into the field
// that the terminal has emptied at Enter, adds nothing; only text beyond it
// counts.

var DEL = '\x7f';

function TextoDoTeclado() {
  this.terminal = null;
  this.area = null;
  this.visto = ''; // the field's text as it was last typed
  this.compondo = false;
  this.interrompida = false; // a key came in the middle of the composition
  // The key being pressed, not the IME's: {enviou} once the terminal has
  // typed it itself.
  this.tecla = null;
  this.digitando = false; // the addon's own text goes to the terminal
  this.ouvintes = [];
}

// A key that the IME takes: its text, if any, comes through the field.
function doIme(evento) {
  return evento.keyCode === 229 || evento.key === 'Process' || evento.key === 'Unidentified';
}

TextoDoTeclado.prototype.activate = function (terminal) {
  var addon = this;
  this.terminal = terminal;
  this.area = terminal.textarea;
  if (!this.area || !terminal.element) {
    return;
  }
  this.visto = this.area.value;
  // On the terminal's element, in the capture phase: before the field's
  // own listeners, which are the terminal's.
  function ouve(tipo, trata) {
    var ouvinte = function (evento) {
      if (evento.target === addon.area) {
        trata(evento);
      }
    };
    terminal.element.addEventListener(tipo, ouvinte, true);
    addon.ouvintes.push([tipo, ouvinte]);
  }
  ouve('keydown', function (evento) {
    if (doIme(evento)) {
      evento.stopPropagation();
      addon.tecla = null;
      return;
    }
    addon.tecla = { enviou: false };
    if (addon.compondo) {
      addon.interrompida = true;
    }
  });
  ouve('keyup', function (evento) {
    if (doIme(evento)) {
      evento.stopPropagation();
    } else {
      addon.tecla = null;
    }
  });
  this.dados = terminal.onData(function () {
    if (addon.tecla && !addon.digitando) {
      addon.tecla.enviou = true;
    }
  });
  ouve('compositionstart', function (evento) {
    evento.stopPropagation();
    addon.compondo = true;
    addon.interrompida = false;
  });
  ouve('compositionupdate', function (evento) {
    evento.stopPropagation();
    addon.compondo = true;
  });
  ouve('compositionend', function (evento) {
    evento.stopPropagation();
    addon.sincroniza();
    addon.compondo = false;
    addon.esvazia();
  });
  ouve('beforeinput', function (evento) {
    evento.stopPropagation();
    // Backspace on a keyboard that deletes text rather than sending the
    // key: in the empty field there is nothing to delete, and no change
    // would tell it.
    if (evento.inputType === 'deleteContentBackward' && addon.area.value === '' && !addon.compondo) {
      evento.preventDefault();
      addon.digita(DEL);
    }
  });
  ouve('input', function (evento) {
    evento.stopPropagation();
    if (evento.isComposing) {
      addon.compondo = true;
    }
    if (addon.tecla && addon.tecla.enviou && !addon.compondo) {
      // A key that the terminal has typed and the browser has also written
      // into the field (the space bar): typed once.
      addon.esvazia();
      return;
    }
    addon.sincroniza();
    if (!addon.compondo && !evento.isComposing) {
      addon.esvazia();
    }
  });
};

TextoDoTeclado.prototype.dispose = function () {
  var terminal = this.terminal;
  if (terminal && terminal.element) {
    this.ouvintes.forEach(function (o) {
      terminal.element.removeEventListener(o[0], o[1], true);
    });
  }
  this.ouvintes = [];
  if (this.dados) {
    this.dados.dispose();
    this.dados = null;
  }
  this.terminal = null;
};

TextoDoTeclado.prototype.digita = function (texto) {
  if (texto !== '' && this.terminal) {
    this.digitando = true;
    try {
      this.terminal.input(texto);
    } finally {
      this.digitando = false;
    }
  }
};

// A line break, of whatever kind, is Enter.
function comEnter(texto) {
  return texto.replace(/\r\n|\n|\r/g, '\r');
}

// Types what the field holds beyond what was typed of it: the characters
// that differ from the end of what went before are erased, the new ones
// typed, as one input event.
TextoDoTeclado.prototype.sincroniza = function () {
  var agora = this.area.value;
  var antes = this.visto;
  if (agora === antes) {
    return;
  }
  if (this.interrompida) {
    // What the composition held went before the key: only text beyond it.
    if (agora.startsWith(antes)) {
      this.digita(comEnter(agora.slice(antes.length)));
      this.visto = agora;
    } else if (!antes.startsWith(agora)) {
      this.digita(comEnter(agora));
      this.visto = agora;
    }
    return;
  }
  var de = Array.from(antes);
  var para = Array.from(agora);
  var comum = 0;
  while (comum < de.length && comum < para.length && de[comum] === para[comum]) {
    comum++;
  }
  this.digita(DEL.repeat(de.length - comum) + comEnter(para.slice(comum).join('')));
  this.visto = agora;
};

TextoDoTeclado.prototype.esvazia = function () {
  this.area.value = '';
  this.visto = '';
  this.interrompida = false;
};

export { TextoDoTeclado };
