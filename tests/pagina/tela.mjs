// A terminal's screen as the line editor writes on it, for the tests of the
// page's logic: the cells of each row, the cursor, the wrap at the last
// column as xterm.js does it (a cursor past the last column wraps with the
// next character; a wide character that does not fit goes whole to the next
// row), combining marks joined to the cell before, tab stops every 8
// columns, and the cursor moves the editor uses (CSI A, B, C, D, G). The
// widths are the test's own: U+0300-U+036F none, U+4E00-U+9FFF two.
//
//   const tela = new Tela(80);
//   tela.write('Taxa: ');            // what the program or the editor writes
//   tela.linhas();                   // the rows' text, blanks at the end cut
//                                    // (and empty rows at the foot)
//   tela.buffer.active.cursorX;      // as xterm.js gives it

function largura(codigo) {
  if (codigo >= 0x300 && codigo <= 0x36f) {
    return 0;
  }
  return codigo >= 0x4e00 && codigo <= 0x9fff ? 2 : 1;
}

export class Tela {
  constructor(cols) {
    this.cols = cols;
    this.rows = 25;
    this.celulas = [[]];
    this.x = 0;
    this.y = 0;
    this.escrito = []; // every write, as it came
    const tela = this;
    this.buffer = {
      active: {
        get cursorX() {
          return tela.x;
        },
        get cursorY() {
          return tela.y;
        },
      },
    };
  }

  linha(y) {
    while (this.celulas.length <= y) {
      this.celulas.push([]);
    }
    return this.celulas[y];
  }

  // x back on the last column when it is past it.
  contido() {
    return Math.min(this.x, this.cols - 1);
  }

  poe(ch) {
    const w = largura(ch.codePointAt(0));
    if (w === 0) {
      const x = Math.max(0, Math.min(this.x, this.cols) - 1);
      const linha = this.linha(this.y);
      linha[x] = (linha[x] || ' ') + ch;
      return;
    }
    if (this.x + w > this.cols) {
      this.y++;
      this.x = 0;
    }
    const linha = this.linha(this.y);
    linha[this.x] = ch;
    if (w === 2) {
      linha[this.x + 1] = '';
    }
    this.x += w;
  }

  write(texto) {
    this.escrito.push(texto);
    const caracteres = Array.from(texto);
    for (let i = 0; i < caracteres.length; i++) {
      const ch = caracteres[i];
      if (ch === '\x1b') {
        const resto = caracteres.slice(i).join('');
        const m = /^\x1b\[(\d*)([ABCDG])/.exec(resto);
        if (!m) {
          throw new Error(`sequence not modelled: ${JSON.stringify(resto.slice(0, 8))}`);
        }
        const n = m[1] === '' ? 1 : Number(m[1]);
        if (m[2] === 'A') {
          this.y = Math.max(0, this.y - n);
          this.x = this.contido();
        } else if (m[2] === 'B') {
          this.y += n;
          this.x = this.contido();
        } else if (m[2] === 'C') {
          this.x = Math.min(this.contido() + n, this.cols - 1);
        } else if (m[2] === 'D') {
          this.x = Math.max(this.contido() - n, 0);
        } else {
          this.x = Math.min(Math.max(n, 1), this.cols) - 1;
        }
        i += m[0].length - 1;
      } else if (ch === '\r') {
        this.x = 0;
      } else if (ch === '\n') {
        this.y++;
      } else if (ch === '\t') {
        if (this.x < this.cols) {
          this.x = Math.min(this.x - (this.x % 8) + 8, this.cols - 1);
        }
      } else {
        this.poe(ch);
      }
    }
  }

  linhas() {
    const linhas = this.celulas.map((linha) => Array.from(linha, (c) => c ?? ' ').join('').replace(/ +$/, ''));
    while (linhas.length > 1 && linhas[linhas.length - 1] === '') {
      linhas.pop();
    }
    return linhas;
  }
}
