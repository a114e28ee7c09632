// The clipboard's keys: an addon of the terminal rather than of a start (as
// the line editor, web/terminal/linha.js, is), as they work also after the
// program's end: with a selection on the screen, Ctrl+C (Cmd+C on a Mac)
// copies it, clears it, and reaches no program; without one Ctrl+C is the
// terminal's ^C, as before. Ctrl+V (Cmd+V) is left to the browser, whose paste the terminal takes as any paste (one
// input event, its line breaks as carriage returns), as it takes one from
// the context menu.
//
//   terminal.loadAddon(new TeclasDeCopia());

// The page's own keys in the terminal, before the line editor sees them:
// the clipboard's (copy with a selection, the browser's paste) and Tab,
// which leaves the terminal.
function TeclasDeCopia() {
  this.terminal = null;
}

// The letter of a key, also on a keyboard whose letters are not Latin.
function letra(evento) {
  if (/^[a-z]$/i.test(evento.key || '')) {
    return evento.key.toLowerCase();
  }
  return /^Key[A-Z]$/.test(evento.code || '') ? evento.code.slice(3).toLowerCase() : '';
}

TeclasDeCopia.prototype.activate = function (terminal) {
  this.terminal = terminal;
  var mac = /^(Mac|iPhone|iPad|iPod)/.test(navigator.platform || '');
  terminal.attachCustomKeyEventHandler(function (evento) {
    if (evento.key === 'Tab' && !evento.ctrlKey && !evento.altKey && !evento.metaKey) {
      // Tab and Shift+Tab are the browser's: the focus leaves the
      // terminal, as it leaves any other part of a page.
      return false;
    }
    var comando = mac ? evento.metaKey && !evento.ctrlKey : evento.ctrlKey && !evento.metaKey;
    var l = letra(evento);
    if (!comando || evento.altKey || evento.shiftKey || (l !== 'c' && l !== 'v')) {
      return true;
    }
    if (l === 'v') {
      // Not the terminal's ^V: the browser's paste, on the keydown.
      return false;
    }
    if (!terminal.hasSelection()) {
      return true;
    }
    if (evento.type === 'keydown') {
      var texto = terminal.getSelection();
      if (navigator.clipboard && navigator.clipboard.writeText) {
        evento.preventDefault();
        navigator.clipboard.writeText(texto).catch(function () {});
        terminal.clearSelection();
      } else {
        // Where the page has no Clipboard API (an address that is not a
        // secure context), the browser's copy, which the terminal serves
        // with its selection; cleared once that is done.
        setTimeout(function () {
          terminal.clearSelection();
        });
      }
    }
    return false;
  });
};

TeclasDeCopia.prototype.dispose = function () {
  if (this.terminal) {
    this.terminal.attachCustomKeyEventHandler(function () {
      return true;
    });
    this.terminal = null;
  }
};

export { TeclasDeCopia };
