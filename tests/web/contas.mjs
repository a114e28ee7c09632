// "As contas desta simulação" of each program's page, in a headless browser
// (Chromium by default, or Firefox ESR, or WebKitGTK):
//
//   node contas.mjs --site DIR [--motor chromium|firefox|webkit]
//
// Each program's known exercise opened by the teacher's link: the section
// under the study panel has every step of the export in the program's
// order, each with its formulas drawn as MathML (the formula and the same
// with the run's numbers), hidden from a screen reader, which reads them
// as words, decimals with a comma, in their box's name; the value the program
// prints (the screen's own text, where the screen shows it), the value as
// stored with its type, and the exact value with its reason where the
// export gives one. At 320 px nothing is wider than the page: a formula
// wider than its place scrolls in a box of its own that takes the focus and
// has a name, from its own left edge. axe-core at WCAG 2.2 AA finds nothing
// in the section, at 320 and 1280 px. A program whose steps the page cannot
// show yet (passos: null) has the section say so, and no step.
//
// Each program's row of CASOS: its page's link, its steps in order, the
// screen's label of each printed step (the screen's value after it must be
// the step's "impresso"), what the export must say of its known case, and
// the branch a step's title names.
import assert from 'node:assert/strict';
import path from 'node:path';
import { parseArgs } from 'node:util';

import { OPCAO_MOTOR, abre, espera, injetaAxe, navegador, servidor } from './comum.mjs';

const { values: opcoes } = parseArgs({ options: { site: { type: 'string' }, ...OPCAO_MOTOR } });
const site = path.resolve(opcoes.site);

// finqueue's screen: the label of each printed step.
const TELA_FINQUEUE = {
  lambda_a: 'Taxa de Chegada de Clientes dentro do Sistema',
  u: 'Intensidade do Trafico',
  rho: 'Utilizacao do Servidor',
  p0: 'Probabilidade do Servidor esta Ocicoso',
  l: 'Numero Esperado de Clientes no Sistema',
  lq: 'Numero Esperado de Clientes na Fila',
  w: 'Tempo Medio que o Cliente Espera no Sistema',
  wq: 'Tempo Medio que o Cliente Espera na Fila',
};

const CASOS = [
  {
    programa: 'finqueue',
    endereco: 'lambda=7&mi=1&k=9',
    passos: ['u', 'p0', 'pk', 'rho', 'lambda_a', 'l', 'lq', 'w', 'wq'],
    tela: TELA_FINQUEUE,
    // L and W print 8.833334 and 8.833335, the model's are 8.833333 and
    // 8.833334 (the study panel's known case); u = 7 is stored as a float.
    conhecidos: {
      u: { tipo: 'float', guardado: '7', impresso: '7.000000', exato: null },
      l: { tipo: 'float', impresso: '8.833334', exato: '8.833333' },
      w: { tipo: 'double', impresso: '8.833335', exato: '8.833334' },
      pk: { tipo: 'float', impresso: null },
    },
  },
  // The study panel's curve at 11.27: W prints 8.902625, the model's is
  // 8.902629; the textbook's rho, 1.0000004, leaves [0, 1], and the program
  // keeps the exact value.
  {
    programa: 'finqueue',
    endereco: 'lambda=11.27&mi=1&k=9',
    passos: ['u', 'p0', 'pk', 'rho', 'lambda_a', 'l', 'lq', 'w', 'wq'],
    tela: TELA_FINQUEUE,
    conhecidos: {
      w: { impresso: '8.902625', exato: '8.902629' },
      rho: { guardado: '1', formula: '1.0000004' },
    },
    titulos: { l: 'com u ≠ 1 (λ ≠ μ)' },
  },
  // Equal rates: the u = 1 formulas, which the export's flag chooses.
  {
    programa: 'finqueue',
    endereco: 'lambda=2&mi=2&k=3',
    passos: ['u', 'p0', 'pk', 'rho', 'lambda_a', 'l', 'lq', 'w', 'wq'],
    tela: TELA_FINQUEUE,
    conhecidos: { iguais: { guardado: '1' }, l: { impresso: '1.500000' } },
    titulos: { p0: 'com u = 1 (λ = μ)', pk: 'com u = 1 (λ = μ)', l: 'com u = 1 (λ = μ)' },
  },
  // The other programs, until their steps are in the page.
  { programa: 'multiqueue', endereco: 'lambda=3&mi=2&c=2', passos: null },
  { programa: 'lossqueue', endereco: 'lambda=7&mi=1&c=5', passos: null },
  { programa: 'tracequeue', endereco: 'chegadas=6&lambda=0.5&mi=1', passos: null },
];

// In the page: the section as the test reads it.
function leSecao() {
  const secao = document.getElementById('contas');
  return {
    titulo: secao.querySelector('h2').textContent,
    estado: secao.querySelector('.contas-estado').textContent,
    passos: [...secao.querySelectorAll('.conta')].map((li) => ({
      nome: li.dataset.nome,
      titulo: li.querySelector('h3').textContent,
      texto: li.textContent,
      // What a screen reader reads of the formulas: their box's name, the
      // MathML hidden from it.
      falado: li.querySelector('.conta-formulas')?.getAttribute('aria-label') ?? null,
      maths: [...li.querySelectorAll('math')].map((m) => ({
        escondida: m.closest('[aria-hidden="true"]') !== null,
        elementos: m.querySelectorAll('*').length,
        // Drawn as MathML (its namespace), not as unknown HTML.
        mathml: m.namespaceURI === 'http://www.w3.org/1998/Math/MathML',
        alto: m.getBoundingClientRect().height,
        texto: m.textContent,
      })),
    })),
  };
}

// In the page: what is wider than the page, and each formulas' box that is
// wider than its place without the focus or a name.
function larguras() {
  return {
    pagina: document.documentElement.scrollWidth,
    janela: window.innerWidth,
    caixas: [...document.querySelectorAll('#contas .conta-formulas')].map((e) => ({
      rola: e.scrollWidth > e.clientWidth + 0.5,
      foco: e.tabIndex === 0,
      nome: (e.getAttribute('aria-label') || '').trim(),
      papel: e.getAttribute('role'),
      direita: e.getBoundingClientRect().right,
      // Where the formulas' leftmost part lies in the box, unscrolled: a
      // formula centred wider than its box would be cut on its left.
      esquerda: Math.min(...[...e.querySelectorAll('math *')].map((f) => f.getBoundingClientRect().left)) -
        e.getBoundingClientRect().left + e.scrollLeft,
    })),
  };
}

async function axeNaSecao(pagina) {
  await injetaAxe(pagina);
  return pagina.evaluate(async () => {
    const resultado = await window.axe.run(document.getElementById('contas'), {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22a', 'wcag22aa'] },
    });
    return resultado.violations.map((v) =>
      `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).slice(0, 3).join('; ')})`);
  });
}

// The screen's value after each label.
function valoresDaTela(tela, rotulos) {
  const valores = {};
  for (const [nome, rotulo] of Object.entries(rotulos)) {
    const m = tela.match(new RegExp(rotulo + ': (\\S+)'));
    assert.ok(m, `the screen shows ${rotulo}`);
    valores[nome] = m[1];
  }
  return valores;
}

const serv = await servidor(site);
const browser = await navegador(opcoes.motor);
try {
  for (const caso of CASOS) {
    const contexto = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const { pagina, erros } = await abre(contexto, serv.base);
    await pagina.goto(`${serv.base}${caso.programa}.html?${caso.endereco}`);
    await espera(pagina, 'tecla');
    await pagina.waitForFunction(() => window.filas.contas && (window.filas.contas().erro ||
      (window.filas.contas().desenhadas >= 1 && !window.filas.contas().desenhando)), null,
    { timeout: 60000, polling: 'raf' });
    const estado = await pagina.evaluate(() => window.filas.contas());
    assert.equal(estado.erro, null, `${caso.programa}: the section drew without an error`);
    const secao = await pagina.evaluate(leSecao);
    assert.equal(secao.titulo, 'As contas desta simulação');
    if (caso.passos === null) {
      // Said in words, with no step and no failure.
      assert.match(secao.estado, /ainda não/, `${caso.programa}: ${secao.estado}`);
      if (estado.falta === 'exportacao') {
        assert.deepEqual(secao.passos, [], `${caso.programa}: no step without the export`);
      }
      assert.deepEqual(erros, [], `${caso.programa}: no error in the page`);
      await contexto.close();
      continue;
    }
    const exportacao = estado.exportacao;
    assert.equal(exportacao.programa, caso.programa);
    assert.deepEqual(exportacao.passos, caso.passos, `${caso.programa}: the export's steps in the program's order`);
    assert.deepEqual(secao.passos.map((p) => p.nome), caso.passos, `${caso.programa}: the section's steps in order`);
    assert.equal(estado.falta, null);
    assert.match(secao.estado, /^Corrida 1: as contas do programa/);

    const naTela = valoresDaTela(await pagina.evaluate(() => window.filas.tela()), caso.tela || {});
    for (const passo of secao.passos) {
      const v = exportacao.valores[passo.nome];
      const oQue = `${caso.programa}, ${passo.nome}`;
      assert.ok(v, `${oQue}: the export has its value`);
      // Two formulas, drawn as MathML, each with its words, decimals with a comma.
      assert.equal(passo.maths.length, 2, `${oQue}: the formula and the same with the run's numbers`);
      for (const m of passo.maths) {
        assert.ok(m.mathml && m.elementos >= 3, `${oQue}: MathML elements`);
        assert.ok(m.escondida, `${oQue}: the MathML hidden from a screen reader, which reads the words`);
        assert.ok(m.alto > 0, `${oQue}: the formula is drawn`);
      }
      // The value with the run's numbers ends in the printed (or stored)
      // text, shown with a point and spoken with a comma.
      const mostrado = v.impresso !== null ? v.impresso : v.guardado;
      assert.ok(passo.maths[1].texto.endsWith('=' + mostrado), `${oQue}: "${passo.maths[1].texto}" ends in ${mostrado}`);
      assert.ok(passo.falado.startsWith(`Fórmulas de ${passo.titulo.split(', com ')[0]}: `) &&
        passo.falado.includes(' igual a ') && passo.falado.endsWith(' igual a ' + mostrado.replace('.', ',')),
      `${oQue}: the formulas' words, "${passo.falado}"`);
      assert.ok(!/\d\.\d/.test(passo.falado), `${oQue}: decimals spoken with a comma, "${passo.falado}"`);
      if (naTela[passo.nome] !== undefined) {
        assert.equal(v.impresso, naTela[passo.nome], `${oQue}: the export's printed value is the screen's`);
      }
      assert.ok(passo.texto.includes(`guardado como ${v.tipo}: ${v.guardado}`), `${oQue}: the stored value, ${passo.texto}`);
      if (v.formula !== undefined) {
        assert.ok(passo.texto.includes(`A fórmula, com os valores guardados, dá ${v.formula}:`),
          `${oQue}: the formula's value beside the exact one kept`);
      }
      if (caso.titulos?.[passo.nome]) {
        assert.ok(passo.titulo.endsWith(caso.titulos[passo.nome]), `${oQue}: the branch, "${passo.titulo}"`);
      }
      if (v.exato !== null) {
        assert.ok(v.nota && passo.texto.includes(`Valor exato: ${v.exato}. ${v.nota}`), `${oQue}: the exact value and why`);
      } else {
        assert.ok(!passo.texto.includes('Valor exato'), `${oQue}: no exact value where it prints the same`);
      }
    }
    for (const [nome, esperado] of Object.entries(caso.conhecidos || {})) {
      for (const [campo, valor] of Object.entries(esperado)) {
        assert.equal(exportacao.valores[nome][campo], valor, `${caso.programa}: ${nome}'s ${campo}`);
      }
    }
    assert.deepEqual(await axeNaSecao(pagina), [], `${caso.programa}: axe-core at WCAG 2.2 AA on the section at 1280 px`);

    // At 320 px: nothing wider than the page; a formula wider than its
    // place scrolls in its own box, which takes the focus and has a name.
    await pagina.setViewportSize({ width: 320, height: 800 });
    await pagina.waitForFunction(() => window.innerWidth === 320, null, { timeout: 30000, polling: 'raf' });
    await pagina.waitForFunction(() => document.documentElement.scrollWidth <= window.innerWidth, null,
      { timeout: 30000, polling: 'raf' }).catch(() => {});
    const l = await pagina.evaluate(larguras);
    assert.ok(l.pagina <= l.janela, `${caso.programa}: the page is ${l.pagina} px wide in ${l.janela}`);
    assert.equal(l.caixas.length, caso.passos.length);
    for (const c of l.caixas) {
      assert.ok(c.direita <= l.janela + 0.5, `${caso.programa}: a formulas' box within the page`);
      assert.ok(c.esquerda >= -0.5, `${caso.programa}: a formula begins inside its box (${c.esquerda} px)`);
      assert.ok(c.foco && c.nome && c.papel === 'group', `${caso.programa}: a box that scrolls takes the focus, has a name`);
    }
    console.log(`${opcoes.motor}: ${caso.programa} at 320 px: ${l.caixas.filter((c) => c.rola).length} of ` +
      `${l.caixas.length} steps' formulas scroll in their box`);
    assert.deepEqual(await axeNaSecao(pagina), [], `${caso.programa}: axe-core at WCAG 2.2 AA on the section at 320 px`);
    assert.deepEqual(erros, [], `${caso.programa}: no error in the page`);
    await contexto.close();
  }
} finally {
  await browser.close();
  await serv.fecha();
}
