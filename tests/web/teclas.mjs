// The keys as the tests name them (playwright's names: "Enter",
// "Control+Shift+V", "ArrowDown", a character), taken apart for the drivers
// that press one key at a time: the modifiers held, then the key; and each
// key as WebDriver's actions name it (a character, or a code of its private
// use area for the keys that have no character).

const MODIFICADORES = ['Control', 'Shift', 'Alt', 'Meta'];

// "Control+Shift+V" -> { modificadores: ['Control', 'Shift'], tecla: 'V' };
// "+" alone, or a combination ending in "+", is the plus key.
export function combinacao(nome) {
  const partes = nome.split('+');
  if (partes.length > 1 && partes[partes.length - 1] === '') {
    partes.splice(-2, 2, '+');
  }
  const tecla = partes.pop();
  for (const m of partes) {
    if (!MODIFICADORES.includes(m)) {
      throw new Error(`modificador desconhecido: ${m} em ${nome}`);
    }
  }
  return { modificadores: partes, tecla };
}

// WebDriver's codes of the keys without a character.
const CODIGOS = {
  Backspace: '\uE003',
  Tab: '\uE004',
  Enter: '\uE007',
  Shift: '\uE008',
  Control: '\uE009',
  Alt: '\uE00A',
  Escape: '\uE00C',
  PageUp: '\uE00E',
  PageDown: '\uE00F',
  End: '\uE010',
  Home: '\uE011',
  ArrowLeft: '\uE012',
  ArrowUp: '\uE013',
  ArrowRight: '\uE014',
  ArrowDown: '\uE015',
  Insert: '\uE016',
  Delete: '\uE017',
  Meta: '\uE03D',
  F1: '\uE031',
};
// playwright's names of keys whose value is a character.
const CARACTERES = { Backslash: '\\', Space: ' ', Slash: '/', Minus: '-', Equal: '=', Period: '.', Comma: ',' };

// A key as a WebDriver action's value. A letter held with Control, Alt or
// Meta is its key's lower case, as on a keyboard without Shift.
export function valorWebDriver(tecla, modificadores = []) {
  if (CODIGOS[tecla]) {
    return CODIGOS[tecla];
  }
  if (CARACTERES[tecla]) {
    return CARACTERES[tecla];
  }
  if ([...tecla].length !== 1) {
    throw new Error(`tecla desconhecida: ${tecla}`);
  }
  if (/^[A-Z]$/.test(tecla) && !modificadores.includes('Shift') && modificadores.length > 0) {
    return tecla.toLowerCase();
  }
  return tecla;
}

// The characters of a typed text as keys: a line break is Enter, a tab Tab.
export function teclasDoTexto(texto) {
  return [...texto].map((c) => (c === '\n' || c === '\r' ? CODIGOS.Enter : c === '\t' ? CODIGOS.Tab : c));
}
