// The keys that a screen reader takes for itself reach no program. A screen
// reader's commands are its modifier (Insert, or CapsLock on a laptop's
// layout) held with another key; in focus mode Orca takes the modifier and
// hands the other key to the page when the pair is none of its commands:
// Insert+F1 gives the page an F1, with nothing to tell it from an F1 alone,
// and at a question ("Deseja Continuar?") that F1 would be the answer that
// ends the program. So the function keys, which no program here reads,
// are neither the terminal's nor the browser's (F1 would open the
// browser's help in a new tab): they do nothing. The modifier Insert, alone,
// where the page sees it, and every key pressed while it is held, do
// nothing either; Shift+Insert and Ctrl+Insert stay the paste and the copy.
// CapsLock, the modifier of a laptop's layout, is no key of the page's:
// where it locks (a Mac gives its keyup only when it unlocks) it would
// keep every key from the program.
// An xterm.js addon, whose listeners on the terminal's element, in the
// capture phase, come before the terminal's own and the other addons'
// (load it first).
//
//   terminal.loadAddon(new TeclasDoLeitor());

// The screen reader's modifier, pressed alone.
function modificador(evento) {
  return evento.key === 'Insert' && !evento.shiftKey && !evento.ctrlKey && !evento.altKey && !evento.metaKey;
}

function TeclasDoLeitor() {
  this.terminal = null;
  this.ouvintes = [];
  this.presos = new Set(); // the modifiers held down
}

// A function key, F1 to F24, with no Ctrl, Alt or Meta: the browser's own
// keys with those (Ctrl+F5) are left as they are.
function funcao(evento) {
  return /^F([1-9]|1[0-9]|2[0-4])$/.test(evento.key || '') && !evento.ctrlKey && !evento.altKey && !evento.metaKey;
}

TeclasDoLeitor.prototype.activate = function (terminal) {
  var addon = this;
  this.terminal = terminal;
  if (!terminal.element) {
    return;
  }
  function ouve(alvo, tipo, trata) {
    alvo.addEventListener(tipo, trata, true);
    addon.ouvintes.push([alvo, tipo, trata]);
  }
  function engole(evento) {
    evento.preventDefault();
    evento.stopImmediatePropagation();
  }
  ouve(terminal.element, 'keydown', function (evento) {
    if (modificador(evento)) {
      addon.presos.add(evento.key);
      engole(evento);
    } else if (addon.presos.size > 0 || funcao(evento)) {
      engole(evento);
    }
  });
  ouve(terminal.element, 'keypress', function (evento) {
    if (addon.presos.size > 0) {
      engole(evento);
    }
  });
  ouve(terminal.element, 'keyup', function (evento) {
    if (evento.key === 'Insert' && addon.presos.has('Insert')) {
      addon.presos.delete('Insert');
      engole(evento);
    } else if (addon.presos.size > 0 || funcao(evento)) {
      engole(evento);
    }
  });
  // A modifier let go outside the terminal is let go.
  ouve(terminal.element, 'focusout', function () {
    addon.presos.clear();
  });
};

TeclasDoLeitor.prototype.dispose = function () {
  this.ouvintes.forEach(function (o) {
    o[0].removeEventListener(o[1], o[2], true);
  });
  this.ouvintes = [];
  this.presos.clear();
  this.terminal = null;
};

export { TeclasDoLeitor };
