// The spoken copy (web/terminal/falado.js): what a screen reader is given at
// each wait and at the end, from the programs' own screen output (as the
// native programs write it in a terminal): decimals with a comma, only what
// is new since the last wait, a refused entry said, a wait for any key
// said, the end said, a long trace's tail with the count of the customers
// before it; and the screen's lines with its wrapped rows joined.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { CopiaFalada, falada, linhasDaTela } from '../../web/terminal/falado.js';

const codifica = (texto) => new TextEncoder().encode(texto);
const LIMPA = '\x1b[39;49m\x1b[2J\x1b[H';

// A start of a program: its writes and its waits, in order; what was said
// at each wait and at the end.
function fala(passos, { linhas = 25, relatorio = 'fila1.out' } = {}) {
  const copia = new CopiaFalada({ linhas, relatorio });
  const dito = [];
  for (const passo of passos) {
    if (passo.escreve !== undefined) {
      copia.junta(codifica(passo.escreve));
    } else if (passo.fim !== undefined) {
      dito.push(copia.fim(passo.fim));
    } else {
      dito.push(copia.espera(passo.espera));
    }
  }
  return dito;
}

const PRIMEIRA = '\x1b[?25l' + LIMPA + '\t\t\n\nSimulacao 1\n\nTaxa de Chegada Media no Sistema de Fila: ';
const RESULTADOS = LIMPA + '\n\n\tResultados da Simulacao 1\n\n' +
  'Taxa de Chegada de Clientes dentro do Sistema: 1.000000\nIntensidade do Trafico: 7.000000\n' +
  'Utilizacao do Servidor: 1.000000\nProbabilidade do Servidor esta Ocicoso: 0.000000\n' +
  'Numero Esperado de Clientes no Sistema: 8.833334\nNumero Esperado de Clientes na Fila: 7.833334\n' +
  'Tempo Medio que o Cliente Espera no Sistema: 8.833335\nTempo Medio que o Cliente Espera na Fila: 7.833334\n' +
  '\n\n\tDeseja Continuar?\n\t(S)im         (N)ao';
const FIM = 'finqueue terminou. Tecle Enter para começar de novo.';

// tracequeue's trace of n customers, each on three lines but the last.
function traco(n) {
  let texto = '';
  for (let i = 1; i <= n; i++) {
    texto += `Cliente ${i} chega ao sistema\nCliente ${i} ocupara o servidor por 1.290 tempo\n`;
    if (i < n) {
      texto += `O cliente ${i + 1} entrara na fila de espera\n`;
    }
  }
  return texto;
}

test('what is said at each wait and at the end', () => {
  const casos = [
    {
      nome: "finqueue's exercise 7, 1, 9, then n: each prompt once, the results with commas, the end",
      passos: [
        { escreve: PRIMEIRA }, { espera: 'linha' },
        { escreve: '\nTaxa Media de Servico por Servidor: ' }, { espera: 'linha' },
        { escreve: '\nCapacidade Maxima do Sistema: ' }, { espera: 'linha' },
        { escreve: RESULTADOS }, { espera: 'tecla' },
        { escreve: '\x1b[0m\x1b[?25h\r\n' }, { fim: FIM },
      ],
      dito: [
        'Simulacao 1\nTaxa de Chegada Media no Sistema de Fila:',
        'Taxa Media de Servico por Servidor:',
        'Capacidade Maxima do Sistema:',
        'Resultados da Simulacao 1\nTaxa de Chegada de Clientes dentro do Sistema: 1,000000\n' +
          'Intensidade do Trafico: 7,000000\nUtilizacao do Servidor: 1,000000\n' +
          'Probabilidade do Servidor esta Ocicoso: 0,000000\nNumero Esperado de Clientes no Sistema: 8,833334\n' +
          'Numero Esperado de Clientes na Fila: 7,833334\nTempo Medio que o Cliente Espera no Sistema: 8,833335\n' +
          'Tempo Medio que o Cliente Espera na Fila: 7,833334\nDeseja Continuar?\n(S)im (N)ao',
        FIM,
      ],
    },
    {
      nome: 'a refused entry, twice, then one accepted; an empty line says nothing new',
      passos: [
        { escreve: PRIMEIRA }, { espera: 'linha' },
        { espera: 'linha' },
        { escreve: '\n\nTaxa de Chegada Media no Sistema de Fila: ' }, { espera: 'linha' },
        { escreve: '\n\nTaxa de Chegada Media no Sistema de Fila: ' }, { espera: 'linha' },
        { escreve: '\nTaxa Media de Servico por Servidor: ' }, { espera: 'linha' },
      ],
      dito: [
        'Simulacao 1\nTaxa de Chegada Media no Sistema de Fila:',
        '',
        'Entrada recusada.\nTaxa de Chegada Media no Sistema de Fila:',
        'Entrada recusada.\nTaxa de Chegada Media no Sistema de Fila:',
        'Taxa Media de Servico por Servidor:',
      ],
    },
    {
      nome: "the same prompt on a new screen (the next run's first) is no refusal",
      passos: [
        { escreve: PRIMEIRA }, { espera: 'linha' },
        { escreve: PRIMEIRA.replace('1', '2') }, { espera: 'linha' },
      ],
      dito: ['Simulacao 1\nTaxa de Chegada Media no Sistema de Fila:', 'Simulacao 2\nTaxa de Chegada Media no Sistema de Fila:'],
    },
    {
      nome: "tracequeue's two-line prompt refused; its wait after the trace; its question",
      passos: [
        { escreve: '\x1b[97;41m\x1b[2J\x1b[H\x1b[?25l\nNumero Total de Chegadas para a Simulacao: ' }, { espera: 'linha' },
        { escreve: '\nParametro da Distribuicao Exponencial\nRelativa ao Tempo entre Chegadas: ' }, { espera: 'linha' },
        { escreve: '\nParametro da Distribuicao Exponencial\nRelativa ao Tempo entre Chegadas: ' }, { espera: 'linha' },
        { escreve: '\nParametro da Distribuicao Exponencial\nRelativa a Duracao do Servico: ' }, { espera: 'linha' },
        { escreve: '\x1b[97;41m\x1b[2J\x1b[H' }, { escreve: traco(2) }, { espera: 'tecla' },
        { escreve: '\x1b[97;44m\x1b[2J\x1b[H\x1b[?25lResultado da Simulacao da Fila M/M/1\n\nTempo de Espera Estimado: 0.33333\n' +
          '\n\n\n\n\n\n     Deseja outra simulacao ?\n\t(s) Sim \t(n) Nao' }, { espera: 'tecla' },
      ],
      dito: [
        'Numero Total de Chegadas para a Simulacao:',
        'Parametro da Distribuicao Exponencial\nRelativa ao Tempo entre Chegadas:',
        'Entrada recusada.\nParametro da Distribuicao Exponencial\nRelativa ao Tempo entre Chegadas:',
        'Parametro da Distribuicao Exponencial\nRelativa a Duracao do Servico:',
        'Cliente 1 chega ao sistema\nCliente 1 ocupara o servidor por 1,290 tempo\nO cliente 2 entrara na fila de espera\n' +
          'Cliente 2 chega ao sistema\nCliente 2 ocupara o servidor por 1,290 tempo\nTecle qualquer tecla para continuar.',
        'Resultado da Simulacao da Fila M/M/1\nTempo de Espera Estimado: 0,33333\nDeseja outra simulacao ?\n(s) Sim (n) Nao',
      ],
    },
    {
      nome: 'Ctrl-C at a prompt: the end, and nothing of the screen again',
      passos: [{ escreve: PRIMEIRA }, { espera: 'linha' }, { fim: 'finqueue interrompido. Tecle Enter para começar de novo.' }],
      dito: ['Simulacao 1\nTaxa de Chegada Media no Sistema de Fila:', 'finqueue interrompido. Tecle Enter para começar de novo.'],
    },
    {
      nome: 'a long trace, then a new screen before the wait: the new screen only, no note',
      passos: [
        { escreve: LIMPA }, ...traco(2000).split(/(?<=\n)/).map((linha) => ({ escreve: linha })),
        { escreve: LIMPA + 'Resultado da Simulacao da Fila M/M/1\n' }, { espera: 'tecla' },
      ],
      dito: ['Resultado da Simulacao da Fila M/M/1\nTecle qualquer tecla para continuar.'],
    },
    {
      nome: 'a clear split across two writes',
      passos: [{ escreve: 'antes\n\x1b[2' }, { escreve: 'J\x1b[Hdepois: ' }, { espera: 'linha' }],
      dito: ['depois:'],
    },
  ];
  for (const caso of casos) {
    assert.deepEqual(fala(caso.passos), caso.dito, caso.nome);
  }
});

test("a trace longer than the screen: its tail, from a customer's arrival, after the count of those before", () => {
  const casos = [
    // 2000 customers: the last 25 lines begin in customer 1992's; 1993's arrival is the first said.
    { n: 2000, escritas: 1, primeiro: 1993, nota: 'Antes destas linhas vieram 1992 clientes; o relatório fila_saida.out traz todos.' },
    // Written a line at a time, over the copy's own cut (some 100 KiB).
    { n: 2000, escritas: 5999, primeiro: 1993, nota: 'Antes destas linhas vieram 1992 clientes; o relatório fila_saida.out traz todos.' },
    { n: 32767, escritas: 1, primeiro: 32760, nota: 'Antes destas linhas vieram 32759 clientes; o relatório fila_saida.out traz todos.' },
    { n: 9, escritas: 1, primeiro: 2, nota: 'Antes destas linhas veio 1 cliente; o relatório fila_saida.out traz todos.' },
    // As long as the screen: whole, no note.
    { n: 8, escritas: 1, primeiro: 1, nota: null },
  ];
  for (const caso of casos) {
    const texto = traco(caso.n);
    const linhas = texto.split(/(?<=\n)/);
    const porEscrita = Math.ceil(linhas.length / caso.escritas);
    const passos = [{ escreve: '\x1b[97;41m\x1b[2J\x1b[H' }];
    for (let i = 0; i < linhas.length; i += porEscrita) {
      passos.push({ escreve: linhas.slice(i, i + porEscrita).join('') });
    }
    passos.push({ espera: 'tecla' });
    const [dito] = fala(passos, { relatorio: 'fila_saida.out' });
    const partes = dito.split('\n');
    const nome = `${caso.n} customers in ${caso.escritas} writes`;
    if (caso.nota) {
      assert.equal(partes.shift(), caso.nota, nome);
    }
    assert.equal(partes[0], `Cliente ${caso.primeiro} chega ao sistema`, nome);
    assert.equal(partes.at(-2), `Cliente ${caso.n} ocupara o servidor por 1,290 tempo`, nome);
    assert.equal(partes.at(-1), 'Tecle qualquer tecla para continuar.', nome);
    assert.ok(partes.length <= 26, `${nome}: ${partes.length} lines said`);
  }
});

test('a line as spoken', () => {
  const casos = [
    ['Taxa de Servico: 0.666667', 'Taxa de Servico: 0,666667'],
    ['\t(S)im         (N)ao', '(S)im (N)ao'],
    ['-1.5e+38 e 12.0', '-1,5e+38 e 12,0'],
    ['M/M/1 ao fim da frase. 3.', 'M/M/1 ao fim da frase. 3.'],
    ['Tempo de Resposta Medio: 2.49191  ', 'Tempo de Resposta Medio: 2,49191'],
  ];
  for (const [linha, dita] of casos) {
    assert.equal(falada(linha), dita, linha);
  }
});

// A terminal's buffer as xterm.js gives it: rows, each wrapped from the one
// above or not.
function terminal(linhas) {
  return {
    rows: linhas.length,
    buffer: {
      active: {
        baseY: 0,
        getLine: (y) => y < linhas.length ? {
          isWrapped: linhas[y].startsWith('+'),
          translateToString: (apara) => {
            const texto = linhas[y].replace(/^\+/, '');
            return apara ? texto.replace(/ +$/, '') : texto;
          },
        } : undefined,
      },
    },
  };
}

test("the screen's lines: wrapped rows joined, blank ones out, as spoken", () => {
  // At 320 px a result wraps after its 0.66.
  const tela = terminal(['Resultados', '', 'Taxa de Servico: 0.66', '+6667', 'Fila: 2.5   ', '', '']);
  assert.deepEqual(linhasDaTela(tela), ['Resultados', 'Taxa de Servico: 0,666667', 'Fila: 2,5']);
});
