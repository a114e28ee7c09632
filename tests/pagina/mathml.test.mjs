// The formulas of "As contas desta simulação" (web/contas/mathml.js): the
// MathML markup of each kind of tree, the run's values put in as their
// stored texts, every text escaped, only elements the three engines draw,
// and the words a screen reader is given, decimals with a comma.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  falado, fracao, id, indice, linha, mathml, num, op, parenteses, potencia, soma, texto, valor, valoresDe,
} from '../../web/contas/mathml.js';

const valores = valoresDe({
  valores: {
    lambda: { tipo: 'float', guardado: '7.5', impresso: null, exato: null, nota: null },
    mi: { tipo: 'float', guardado: '1', impresso: null, exato: null, nota: null },
    minimo: { tipo: 'float', guardado: '1.40129846e-45', impresso: '0.000000', exato: null, nota: null },
    grande: { tipo: 'double', guardado: '-2.5e+49', impresso: null, exato: null, nota: null },
    infinito: { tipo: 'float', guardado: 'inf', impresso: 'inf', exato: null, nota: null },
    estranho: { tipo: 'float', guardado: '<b>&"', impresso: null, exato: null, nota: null },
  },
  listas: {
    termos: { itens: [{ tipo: 'double', guardado: '1' }, { tipo: 'double', guardado: '0.25' },
      { tipo: 'double', guardado: '3.125' }], omitidos: 40 },
    curta: [{ tipo: 'int', guardado: '4' }],
  },
});

// [tree, markup inside <math>, words]
const casos = [
  [id('u'), '<mi>u</mi>', 'u'],
  [num('0.5'), '<mn>0.5</mn>', '0,5'],
  [op('='), '<mo>=</mo>', 'igual a'],
  [linha(id('u'), op('='), fracao(id('λ'), id('μ'))),
    '<mrow><mi>u</mi><mo>=</mo><mfrac><mi>λ</mi><mi>μ</mi></mfrac></mrow>', 'u igual a lambda sobre mi'],
  [linha('u', op('='), fracao(valor('lambda'), valor('mi'))),
    '<mrow><mi>u</mi><mo>=</mo><mfrac><mn>7.5</mn><mn>1</mn></mfrac></mrow>', 'u igual a 7,5 sobre 1'],
  [fracao(linha(num('1'), op('−'), id('u')), linha(num('1'), op('−'), potencia(id('u'), linha(id('K'), op('+'), num('1'))))),
    '<mfrac><mrow><mn>1</mn><mo>−</mo><mi>u</mi></mrow><mrow><mn>1</mn><mo>−</mo><msup><mi>u</mi>' +
      '<mrow><mi>K</mi><mo>+</mo><mn>1</mn></mrow></msup></mrow></mfrac>',
    'fração, 1 menos u, sobre, 1 menos u elevado a, K mais 1, fim do expoente, fim da fração'],
  [potencia('u', '2'), '<msup><mi>u</mi><mn>2</mn></msup>', 'u ao quadrado'],
  [potencia('u', 'K'), '<msup><mi>u</mi><mi>K</mi></msup>', 'u elevado a K'],
  [indice('p', '0'), '<msub><mi>p</mi><mn>0</mn></msub>', 'p de 0'],
  [indice(id('λ'), id('a')), '<msub><mi>λ</mi><mi>a</mi></msub>', 'lambda de a'],
  [soma(linha('n', op('='), '0'), 'K', linha('n', indice('p', 'n'))),
    '<mrow><munderover><mo>&#x2211;</mo><mrow><mi>n</mi><mo>=</mo><mn>0</mn></mrow><mi>K</mi></munderover>' +
      '<mrow><mi>n</mi><msub><mi>p</mi><mi>n</mi></msub></mrow></mrow>',
    'soma, de n igual a 0 até K, de n p de n, fim da soma'],
  [parenteses(linha('1', op('−'), indice('p', 'K'))),
    '<mrow><mo>(</mo><mrow><mn>1</mn><mo>−</mo><msub><mi>p</mi><mi>K</mi></msub></mrow><mo>)</mo></mrow>',
    'abre parênteses, 1 menos p de K, fecha parênteses'],
  [parenteses('u'), '<mrow><mo>(</mo><mi>u</mi><mo>)</mo></mrow>', 'u'],
  [texto('se ρ = 1 e λ = 7.5'), '<mtext>se ρ = 1 e λ = 7.5</mtext>', 'se rô = 1 e lambda = 7,5'],
  // Stored texts in C's "%g": an exponent is a power of ten, a sign an operator.
  [valor('minimo'), '<mrow><mn>1.40129846</mn><mo>&#xD7;</mo><msup><mn>10</mn><mrow><mo>&#x2212;</mo>' +
    '<mn>45</mn></mrow></msup></mrow>', '1,40129846 vezes 10 elevado a menos 45'],
  [valor('grande'), '<mrow><mo>&#x2212;</mo><mn>2.5</mn><mo>&#xD7;</mo><msup><mn>10</mn><mn>49</mn></msup></mrow>',
    'menos 2,5 vezes 10 elevado a 49'],
  [valor('infinito'), '<mi mathvariant="normal">&#x221E;</mi>', 'infinito'],
  // Lists: by the place in the list as exported, from the end when negative.
  [valor('termos', 1), '<mn>0.25</mn>', '0,25'],
  [valor('termos', -1), '<mn>3.125</mn>', '3,125'],
  [valor('curta', 0), '<mn>4</mn>', '4'],
  // What the export does not give is said, not invented.
  [valor('nada'), '<mtext>[nada: sem valor]</mtext>', 'nada sem valor'],
  [valor('termos', 7), '<mtext>[termos 7: sem valor]</mtext>', 'termos sem valor'],
  [valor('lambda', 0), '<mtext>[lambda 0: sem valor]</mtext>', 'lambda sem valor'],
];

test('each kind of tree as MathML and as words', () => {
  for (const [arvore, dentro, palavras] of casos) {
    assert.equal(mathml(arvore, valores, 'r'), '<math display="block" aria-label="r">' + dentro + '</math>');
    assert.equal(falado(arvore, valores), palavras);
  }
});

test('the label is the words unless one is given', () => {
  const f = linha('w', op('='), fracao('L', indice(id('λ'), 'a')), op('='), valor('lambda'));
  assert.equal(mathml(f, valores), '<math display="block" aria-label="w igual a L sobre lambda de a igual a 7,5">' +
    '<mrow><mi>w</mi><mo>=</mo><mfrac><mi>L</mi><msub><mi>λ</mi><mi>a</mi></msub></mfrac><mo>=</mo><mn>7.5</mn>' +
    '</mrow></math>');
});

test('every text is escaped: symbols, operators, words, stored texts and the label', () => {
  const f = linha(id('<script>'), op('&'), texto('"a" <b>'), valor('estranho'), valor('<x>'));
  const m = mathml(f, valores, 'um "rótulo" <i> & \'x\'');
  assert.equal(m, '<math display="block" aria-label="um &quot;rótulo&quot; &lt;i&gt; &amp; &#39;x&#39;"><mrow>' +
    '<mi>&lt;script&gt;</mi><mo>&amp;</mo><mtext>&quot;a&quot; &lt;b&gt;</mtext><mtext>&lt;b&gt;&amp;&quot;</mtext>' +
    '<mtext>[&lt;x&gt;: sem valor]</mtext></mrow></math>');
});

// The markup's elements, balanced, and only those the three engines draw
// natively (MathML Core).
const PERMITIDOS = new Set(['math', 'mi', 'mn', 'mo', 'mtext', 'mrow', 'mfrac', 'msup', 'msub', 'munderover']);
function confereMarcacao(m) {
  const pilha = [];
  const etiqueta = /<(\/?)([a-z]+)((?:\s+[a-z-]+="[^"<>]*")*)\s*>|([<>])/g;
  for (let e = etiqueta.exec(m); e; e = etiqueta.exec(m)) {
    assert.equal(e[4], undefined, 'a bare < or > in ' + m);
    assert.ok(PERMITIDOS.has(e[2]), e[2] + ' in ' + m);
    if (e[1]) {
      assert.equal(pilha.pop(), e[2], m);
    } else {
      pilha.push(e[2]);
    }
  }
  assert.deepEqual(pilha, [], m);
}

test('the markup of every case is balanced and uses only MathML Core elements', () => {
  for (const [arvore] of casos) {
    confereMarcacao(mathml(arvore, valores));
  }
  confereMarcacao(mathml(linha(id('<'), op('>'), texto('&<>'), valor('estranho')), valores, '<>'));
});

test('a string is a number when it reads as one, a symbol otherwise; anything else is refused', () => {
  assert.equal(falado(linha('12.5', 'K')), '12,5 K');
  assert.equal(mathml(linha('12.5', 'K'), {}, ''), '<math display="block" aria-label=""><mrow><mn>12.5</mn>' +
    '<mi>K</mi></mrow></math>');
  assert.throws(() => linha({}), /não é uma fórmula/);
  assert.throws(() => fracao(null, 'a'), /não é uma fórmula/);
});

test('valoresDe joins the values and the lists, the values first', () => {
  const v = valoresDe({ valores: { a: { guardado: '1' } }, listas: { a: [{ guardado: '2' }], b: [] } });
  assert.equal(v.a.guardado, '1');
  assert.deepEqual(v.b, []);
  assert.deepEqual(valoresDe(null), {});
});
