// A real screen reader on the page: Orca reading Debian's Chromium (not
// headless) on the X display of the test, its speech written to a file by
// speech-dispatcher's generic module (a command that appends each text to
// the file), every key a real one from xdotool, as a user's. Each scenario
// is checked on what Orca said, in order: finqueue's exercise 7, 1, 9 after
// a refused entry, a screen reader's own key at the continue question,
// the end and a new start, Ctrl-C; the study panel's first figure, its
// table's header and cells (browse mode's lines, then Orca's table
// navigation), and the first step of the run's steps under it;
// tracequeue's runs of 6 and 2000 arrivals, its wait after the trace, how
// many customers came before the part read (the downloaded report holding
// them all), the end and a new start. Every number said has a decimal
// comma, never a point.
//
//   xvfb-run -a node leitor.mjs --site build-web/site
//
// On an X display of its own (xvfb-run), the script runs itself again in a
// D-Bus session of its own (dbus-run-session, with a bus that starts no
// service by itself, so that no desktop portal comes up): the accessibility bus (at-spi-bus-launcher, with
// its IsEnabled set), speech-dispatcher and Orca are started here, in
// pt_BR.UTF-8, under a home and a runtime folder of the test's own, each in
// a process group of its own, and all of them end with the test, however it
// ends. Nothing waits a fixed time: each step waits for a line of speech (or
// a state of the page), and a wait that times out says which scenario it
// was in, what it waited for and what was said.
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

import { servidor } from './comum.mjs';
import { CHROMIUM } from './motor_chromium.mjs';

const { values: opcoes } = parseArgs({ options: { site: { type: 'string' } } });
const site = path.resolve(opcoes.site);

const PROGRAMAS = {
  'at-spi-bus-launcher': '/usr/libexec/at-spi-bus-launcher',
  orca: '/usr/bin/orca',
  'speech-dispatcher': '/usr/bin/speech-dispatcher',
  xdotool: '/usr/bin/xdotool',
  'sd_generic': '/usr/lib/speech-dispatcher-modules/sd_generic',
  'espeak-ng': '/usr/bin/espeak-ng',
  'dbus-run-session': '/usr/bin/dbus-run-session',
};
// What is missing leaves the test skipped (77), saying so, or failed where
// every engine is required (CI).
const faltam = Object.entries(PROGRAMAS).filter(([, p]) => !fs.existsSync(p)).map(([n]) => n);
if (faltam.length || !process.env.DISPLAY) {
  console.error(`faltam ${[...faltam, ...(process.env.DISPLAY ? [] : ['DISPLAY'])].join(', ')}: ` +
    'rode sob xvfb-run -a, com apt-get install orca speech-dispatcher xdotool at-spi2-core espeak-ng');
  process.exit(process.env.FILAS_WEB_EXIGE_MOTORES ? 1 : 77);
}

// The processes the test started, found by the folder that is their home.
function restantes(pasta) {
  const achados = [];
  for (const pid of fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      if (fs.readFileSync(`/proc/${pid}/environ`, 'latin1').includes(pasta)) {
        achados.push(`${pid} ${fs.readFileSync(`/proc/${pid}/cmdline`, 'latin1').replace(/\0/g, ' ').trim()}`);
      }
    } catch {
      // gone, or not ours to read
    }
  }
  return achados;
}

if (!process.env.FILAS_LEITOR_PASTA) {
  // The session's bus: this user's, no service directory.
  const pasta = fs.mkdtempSync(path.join(os.tmpdir(), 'filas-leitor-'));
  const config = path.join(pasta, 'sessao.conf');
  fs.writeFileSync(config, `<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=${pasta}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
  <limit name="max_incoming_bytes">1000000000</limit>
  <limit name="max_outgoing_bytes">1000000000</limit>
  <limit name="max_message_size">1000000000</limit>
  <limit name="max_connections_per_user">100000</limit>
  <limit name="max_names_per_connection">50000</limit>
  <limit name="max_match_rules_per_connection">50000</limit>
  <limit name="max_replies_per_connection">50000</limit>
</busconfig>
`);
  const sessao = spawn('dbus-run-session', ['--config-file', config, '--', process.execPath,
    fileURLToPath(import.meta.url), ...process.argv.slice(2)],
  { stdio: 'inherit', detached: true, env: { ...process.env, FILAS_LEITOR_PASTA: pasta } });
  for (const sinal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
    process.on(sinal, () => {
      try {
        process.kill(-sessao.pid, sinal);
      } catch {
        // over
      }
    });
  }
  const [codigo, sinal] = await new Promise((pronto) => sessao.on('exit', (c, s) => pronto([c, s])));
  // Nothing that the test started outlives it (the session's bus, which
  // dbus-run-session ends as it ends, given a moment).
  const ate = Date.now() + 5000;
  let sobra = restantes(pasta);
  while (sobra.length && Date.now() < ate) {
    await new Promise((pronto) => setTimeout(pronto, 50));
    sobra = restantes(pasta);
  }
  for (const linha of sobra) {
    try {
      process.kill(Number(linha.split(' ')[0]), 'SIGKILL');
    } catch {
      // gone
    }
  }
  if (!process.env.FILAS_LEITOR_GUARDA) {
    fs.rmSync(pasta, { recursive: true, force: true });
  } else {
    console.log(`fala e registros em ${pasta}`);
  }
  if (sobra.length) {
    console.error(`processos que o teste deixou (terminados agora):\n${sobra.join('\n')}`);
    process.exit(1);
  }
  process.exit(codigo ?? 128 + os.constants.signals[sinal]);
}

const requer = createRequire(new URL('../../web/package.json', import.meta.url));
const { chromium } = requer('playwright-core');

const LIMITE = 30000;
const pasta = process.env.FILAS_LEITOR_PASTA;
const casa = path.join(pasta, 'casa');
const execucao = path.join(pasta, 'execucao');
const fala = path.join(pasta, 'fala.txt');
fs.mkdirSync(path.join(pasta, 'speechd', 'modules'), { recursive: true });
fs.mkdirSync(casa);
fs.mkdirSync(execucao, { mode: 0o700 });
fs.writeFileSync(fala, '');
// libao's null output: the generic module opens a sound device it never uses.
fs.writeFileSync(path.join(casa, '.libao'), 'default_driver=null\n');
fs.writeFileSync(path.join(pasta, 'speechd', 'speechd.conf'), [
  'AddModule "arquivo" "sd_generic" "arquivo.conf"',
  'DefaultModule arquivo',
  'DefaultLanguage "pt-BR"',
  'AudioOutputMethod "libao"',
  `LogDir "${path.join(pasta, 'speechd')}"`,
  '',
].join('\n'));
// Each text as one line of the file (its line breaks as blanks).
fs.writeFileSync(path.join(pasta, 'speechd', 'modules', 'arquivo.conf'), [
  `GenericExecuteSynth "echo \\'$DATA\\' | tr '\\\\n' ' ' >> ${fala}; echo >> ${fala}"`,
  // A long text in one piece, as Orca gave it.
  'GenericMaxChunkLength 1000000',
  'GenericLanguage "pt-br" "pt-br" "utf-8"',
  'GenericLanguage "pt" "pt" "utf-8"',
  'GenericLanguage "en" "en" "utf-8"',
  'AddVoice "pt-br" "MALE1" "br"',
  'DefaultVoice "br"',
  '',
].join('\n'));

const ambiente = {
  ...process.env,
  HOME: casa,
  XDG_RUNTIME_DIR: execucao,
  XDG_CONFIG_HOME: path.join(casa, '.config'),
  XDG_DATA_HOME: path.join(casa, '.local', 'share'),
  XDG_CACHE_HOME: path.join(casa, '.cache'),
  LANG: 'pt_BR.UTF-8',
  LC_ALL: 'pt_BR.UTF-8',
  LANGUAGE: 'pt_BR',
  GTK_MODULES: 'gail:atk-bridge',
  ACCESSIBILITY_ENABLED: '1',
  NO_AT_BRIDGE: '0',
};
delete ambiente.SPEECHD_ADDRESS;

// The processes started here, each the leader of its group: all end with
// the test.
const grupos = [];
function inicia(programa, args) {
  const filho = spawn(programa, args, { env: ambiente, detached: true, stdio: ['ignore', 'pipe', 'pipe'] });
  let erro = '';
  const junta = (d) => {
    erro = (erro + d).slice(-4000);
  };
  filho.stdout.on('data', junta);
  filho.stderr.on('data', junta);
  filho.saida = () => erro;
  grupos.push(filho);
  return filho;
}
function encerraTodos() {
  for (const filho of grupos.splice(0)) {
    try {
      process.kill(-filho.pid, 'SIGKILL');
    } catch {
      // already gone
    }
  }
}
process.on('exit', encerraTodos);
for (const sinal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  process.on(sinal, () => {
    encerraTodos();
    process.exit(128 + os.constants.signals[sinal]);
  });
}

// The speech so far: one text a line.
function dito() {
  return fs.readFileSync(fala, 'utf8').split('\n').filter((l) => l.trim() !== '');
}

// Waits for a state, polling; on the time out, the error says what.
async function ate(condicao, oQue, limite = LIMITE) {
  const fim = Date.now() + limite;
  for (;;) {
    const valor = await condicao();
    if (valor) {
      return valor;
    }
    if (Date.now() > fim) {
      throw new Error(`${oQue}: nada em ${limite} ms`);
    }
    await new Promise((pronto) => setTimeout(pronto, 50));
  }
}

// The scenario in progress and where its speech began: every wait looks at
// what was said from there on, and finds each expected text after the one
// before it.
let cena = null;
function comeca(nome) {
  cena = { nome, inicio: dito().length, visto: 0 };
  console.log(`-- ${nome}`);
}
// The speech since the scenario's start as one text: Orca says a text a
// sentence at a time.
function daCena() {
  return dito().slice(cena.inicio).join(' ').replace(/\s+/g, ' ');
}
// Where things stood when a wait for speech timed out (set once the page
// is open): the page's state, its screen's last lines, the window with
// the X focus, which gets the keys.
let situacao = async () => '';
// Waits for each text, in order, in the speech since the scenario's start,
// after what was found before; returns the speech from the first one on.
async function ouve(...esperados) {
  const acha = (esperado) => daCena().indexOf(esperado, cena.visto);
  let primeiro = null;
  for (const esperado of esperados) {
    try {
      await ate(() => acha(esperado) !== -1, 'fala');
    } catch {
      const texto = daCena();
      throw new Error(`cena "${cena.nome}": esperava ouvir "${esperado}" depois de ` +
        `${JSON.stringify(texto.slice(0, cena.visto))}; ouvido depois:\n${texto.slice(cena.visto)}\n` +
        await situacao());
    }
    primeiro ??= acha(esperado);
    cena.visto = acha(esperado) + esperado.length;
  }
  return daCena().slice(primeiro);
}

// xdotool's keys, to the window with the X focus.
function tecla(...args) {
  const r = spawnSync(PROGRAMAS.xdotool, args, { env: ambiente, encoding: 'utf8' });
  if (r.status !== 0) {
    throw new Error(`xdotool ${args.join(' ')}: ${r.stderr}`);
  }
}
const digita = (texto) => tecla('type', '--delay', '30', texto);
const enter = () => tecla('key', 'Return');

// Debian's Portuguese voice (espeak-ng) reads each number said as a
// decimal: its phonemes hold the word for the comma (vírgula), once.
function leNumeros(numeros) {
  assert.ok(numeros && numeros.length > 0, 'nenhum número dito');
  for (const numero of new Set(numeros)) {
    const r = spawnSync('espeak-ng', ['-v', 'pt-br', '-q', '-x', numero], { encoding: 'utf8' });
    assert.equal(r.status, 0, `espeak-ng: ${r.stderr}`);
    assert.equal(r.stdout.split("'irgul").length - 1, 1, `espeak-ng lê ${numero} como ${r.stdout.trim()}`);
  }
}

const serv = await servidor(site);
let browser = null;
try {
  // The accessibility bus, enabled.
  const barramento = inicia(PROGRAMAS['at-spi-bus-launcher'], ['--launch-immediately']);
  await ate(() => {
    const r = spawnSync('dbus-send', ['--session', '--print-reply', '--dest=org.a11y.Bus', '/org/a11y/bus',
      'org.freedesktop.DBus.Properties.Set', 'string:org.a11y.Status', 'string:IsEnabled',
      'variant:boolean:true'], { env: ambiente });
    return r.status === 0;
  }, `o barramento de acessibilidade (${barramento.saida()})`);
  // speech-dispatcher, its socket in the test's runtime folder.
  const fala_ = inicia(PROGRAMAS['speech-dispatcher'], ['-s', '-t', '0', '-C', path.join(pasta, 'speechd')]);
  await ate(() => fs.existsSync(path.join(execucao, 'speech-dispatcher', 'speechd.sock')),
    `o speech-dispatcher (${fala_.saida()})`);
  // Never --replace, which ends every other Orca of this user: one that
  // runs already (another run of these tests on the machine, which ctest's
  // lock does not reach) keeps this one from starting, and Orca then ends at
  // once (it looks with pgrep -u <user> -x orca). So this one waits for it
  // to end, and says so if it does not.
  const outroOrca = () => {
    const r = spawnSync('pgrep', ['-u', String(process.getuid ? process.getuid() : 0), '-x', 'orca'],
      { encoding: 'utf8' });
    return r.status === 0 ? r.stdout.trim().split(/\s+/).join(', ') : '';
  };
  await ate(() => outroOrca() === '', `o fim do outro Orca deste usuario (pid ${outroOrca()})`, 180000);
  const orca = inicia(PROGRAMAS.orca, []);
  await ate(() => dito().some((l) => l.includes('Leitor de tela ativado')),
    `o Orca (${orca.saida()}; dito: ${dito().join(' | ')})`);

  const args = ['--force-renderer-accessibility', '--no-first-run', '--window-position=0,0',
    '--window-size=1200,1000', '--lang=pt-BR', '--disable-features=Translate'];
  if (process.getuid && process.getuid() === 0) {
    args.push('--no-sandbox');
  }
  browser = await chromium.launch({ executablePath: CHROMIUM, headless: false, args, env: ambiente });
  const contexto = await browser.newContext({ viewport: null, locale: 'pt-BR' });
  const pagina = await contexto.newPage();
  const erros = [];
  pagina.on('pageerror', (e) => erros.push(String(e)));
  const estado = () => pagina.evaluate(() => window.filas && window.filas.estado);
  situacao = async () => {
    const pag = await pagina.evaluate(() => ({
      estado: window.filas && window.filas.estado,
      tela: window.filas && window.filas.tela ? window.filas.tela().trimEnd().split('\n').slice(-6).join('\n') : '',
      foco: document.activeElement && document.activeElement.outerHTML.slice(0, 120),
    })).catch((e) => ({ erro: String(e) }));
    const janela = spawnSync(PROGRAMAS.xdotool, ['getwindowfocus', 'getwindowname'], { env: ambiente, encoding: 'utf8' });
    return `a página: ${JSON.stringify(pag)}; a janela com o foco: ${janela.stdout.trim() || janela.stderr.trim()}`;
  };
  const esperaEstado = (aceitos) => ate(async () => aceitos.includes(await estado()),
    `cena "${cena.nome}": a página em ${aceitos}`);

  // The X focus on Chromium's window, and the pointer over it.
  async function foca() {
    const janela = await ate(() => {
      const r = spawnSync(PROGRAMAS.xdotool, ['search', '--onlyvisible', '--class', 'chromium'],
        { env: ambiente, encoding: 'utf8' });
      return r.status === 0 && r.stdout.trim().split('\n').pop();
    }, 'a janela do Chromium');
    tecla('windowfocus', '--sync', janela);
    tecla('mousemove', '--window', janela, '600', '20');
  }

  comeca('finqueue: a entrada recusada, o exercício 7, 1, 9');
  await pagina.goto(`${serv.base}finqueue.html`);
  await foca();
  await ouve('Taxa de Chegada Media no Sistema de Fila');
  await esperaEstado(['linha']);
  digita('abc');
  enter();
  await ouve('Entrada recusada', 'Taxa de Chegada Media no Sistema de Fila');
  digita('7');
  enter();
  await ouve('Taxa Media de Servico por Servidor');
  digita('1');
  enter();
  await ouve('Capacidade Maxima do Sistema');
  digita('9');
  enter();
  const resultados = await ouve('Resultados da Simulacao 1', '1,000000', '7,000000', '8,833334', '7,833334',
    '8,833335', 'Deseja Continuar');
  await esperaEstado(['tecla']);
  assert.deepEqual(resultados.match(/\d\.\d/g), null, `números ditos com ponto: ${resultados}`);
  leNumeros(resultados.match(/\d+,\d+/g));
  // Said again once after the refusal, not with the screen before it (Orca
  // itself may read the prompt's line as the focus comes back before that).
  const aposRecusa = daCena().slice(daCena().indexOf('Entrada recusada'));
  const vezes = aposRecusa.split('Taxa de Chegada Media no Sistema de Fila').length - 1;
  assert.equal(vezes, 1, `o primeiro prompt dito ${vezes} vezes depois da recusa: ${aposRecusa}`);

  // Orca takes Insert and hands F1 to the page; s, after it, starts the
  // next run only if F1 did not answer the question.
  comeca('finqueue: Insert+F1 na pergunta, depois s; Ctrl-C');
  tecla('keydown', 'Insert');
  tecla('key', 'F1');
  tecla('keyup', 'Insert');
  tecla('key', 's');
  await ouve('Simulacao 2', 'Taxa de Chegada Media no Sistema de Fila');
  await esperaEstado(['linha']);
  tecla('key', 'ctrl+c');
  await ouve('finqueue interrompido. Tecle Enter para começar de novo.');
  await esperaEstado(['fim']);

  comeca('finqueue: começar de novo, 1, 2, 3 e n, o fim');
  enter();
  await ouve('Simulacao 1', 'Taxa de Chegada Media no Sistema de Fila');
  await esperaEstado(['linha']);
  for (const [entrada, seguinte] of [['1', 'Taxa Media de Servico'], ['2', 'Capacidade Maxima'], ['3', 'Deseja Continuar']]) {
    digita(entrada);
    enter();
    await ouve(seguinte);
  }
  await esperaEstado(['tecla']);
  tecla('key', 'n');
  await ouve('finqueue terminou. Tecle Enter para começar de novo.');
  await esperaEstado(['fim']);

  // Tab, from the terminal on, until the first figure's first button (each
  // Tab waited for as the focus that moves): Orca says it with the
  // figure's title.
  comeca('o painel: a primeira figura');
  await pagina.waitForFunction(() => window.filas.painel().desenhadas > 0);
  const botao = '#painel figure:first-of-type button[data-baixa="csv"]';
  const focado = () => pagina.evaluate((b) => {
    const e = document.activeElement;
    window.filasFocos ??= new Map();
    if (!window.filasFocos.has(e)) {
      window.filasFocos.set(e, window.filasFocos.size);
    }
    return { numero: window.filasFocos.get(e), noBotao: e === document.querySelector(b) };
  }, botao);
  for (let i = 0, antes = await focado(); !antes.noBotao; i++) {
    assert.ok(i < 12, `cena "${cena.nome}": 12 Tabs sem chegar à figura; ouvido: ${daCena()}`);
    tecla('key', 'Tab');
    antes = await ate(async () => {
      const agora = await focado();
      return agora.numero !== antes.numero && agora;
    }, `cena "${cena.nome}": o foco depois do Tab ${i + 1}; ouvido: ${daCena()}`);
  }
  await ouve('Distribuição do número de clientes no sistema (M/M/1/K, K = 3)', 'Baixar dados (CSV)');
  // Its table, past the PNG button: Tab to its region, then its lines in
  // browse mode (each Down waited for as its line said), its caption, its
  // header, p_n said "p de n", and its first row, a decimal with a comma;
  // then Orca's table navigation (Shift+Alt+arrows), a cell at a time, each
  // said after its column's header and before its place.
  comeca('o painel: a tabela da primeira figura, o cabeçalho e as células');
  tecla('key', 'Tab');
  await ouve('Baixar imagem (PNG)');
  tecla('key', 'Tab');
  await ouve('Valores: Distribuição do número de clientes no sistema');
  const cabecalho = 'n (clientes no sistema) cabeçalho de coluna';
  for (let i = 0; daCena().indexOf(cabecalho, cena.visto) === -1; i++) {
    assert.ok(i < 4, `cena "${cena.nome}": 4 Downs sem chegar ao cabeçalho; ouvido: ${daCena()}`);
    const antes = dito().length;
    tecla('key', 'Down');
    await ate(() => dito().length > antes, `cena "${cena.nome}": a linha dita depois do Down ${i + 1}; ` +
      `ouvido: ${daCena()}`);
  }
  await ouve(cabecalho, 'p de n (probabilidade) cabeçalho de coluna');
  tecla('key', 'Down');
  const celulas = [await ouve('p de n (probabilidade) cabeçalho de coluna 0,533333')];
  tecla('key', 'shift+alt+Right');
  celulas.push(await ouve('p de n (probabilidade)', '0,533333', 'Linha 2, coluna 2'));
  tecla('key', 'shift+alt+Down');
  celulas.push(await ouve('0,266667', 'Linha 3, coluna 2'));
  assert.deepEqual(celulas.join(' ').match(/\d\.\d/g), null, `números ditos com ponto: ${celulas}`);
  leNumeros(celulas.join(' ').match(/\d+,\d+/g));
  // Back to focus mode (Orca's Insert+A), where the next page's terminal is typed into.
  tecla('key', 'Insert+a');
  await ouve('Modo de foco');

  // Tab on to the run's steps under the panel: the box of the first step's
  // formulas, which Orca says by its name, the formulas in words, the
  // run's decimals with a comma.
  comeca('as contas: a intensidade do tráfego, com os números da corrida');
  await pagina.waitForFunction(() => window.filas.contas().desenhadas > 0 && !window.filas.contas().desenhando);
  const formulas = '#contas .conta-formulas';
  const focadoNasContas = () => pagina.evaluate((f) => {
    const e = document.activeElement;
    window.filasFocos ??= new Map();
    if (!window.filasFocos.has(e)) {
      window.filasFocos.set(e, window.filasFocos.size);
    }
    return { numero: window.filasFocos.get(e), nasContas: e === document.querySelector(f) };
  }, formulas);
  for (let i = 0, antes = await focadoNasContas(); !antes.nasContas; i++) {
    assert.ok(i < 12, `cena "${cena.nome}": 12 Tabs sem chegar às contas; ouvido: ${daCena()}`);
    tecla('key', 'Tab');
    antes = await ate(async () => {
      const agora = await focadoNasContas();
      return agora.numero !== antes.numero && agora;
    }, `cena "${cena.nome}": o foco depois do Tab ${i + 1}; ouvido: ${daCena()}`);
  }
  const conta = await ouve('Fórmulas de Intensidade do tráfego', 'u igual a lambda sobre mi',
    'u igual a 1 sobre 2 igual a 0,500000');
  assert.deepEqual(conta.match(/\d\.\d/g), null, `números ditos com ponto: ${conta}`);
  leNumeros(conta.match(/\d+,\d+/g));

  comeca('tracequeue: 6 chegadas, a espera depois do traço, os resultados');
  await pagina.goto(`${serv.base}tracequeue.html`);
  await foca();
  await ouve('Numero Total de Chegadas para a Simulacao');
  await esperaEstado(['linha']);
  digita('6');
  enter();
  await ouve('Relativa ao Tempo entre Chegadas');
  digita('0.5');
  enter();
  await ouve('Relativa a Duracao do Servico');
  digita('1');
  enter();
  const traco = await ouve('Cliente 1 chega ao sistema', '2,729', 'Cliente 6 chega ao sistema',
    'Tecle qualquer tecla para continuar');
  await esperaEstado(['tecla']);
  tecla('key', 'space');
  const fim6 = await ouve('Resultado da Simulacao da Fila M/M/1', '0,33333', '0,500000', '0,11760', '1,15857',
    '2,49191', 'Deseja outra simulacao');
  await esperaEstado(['tecla']);
  assert.deepEqual((traco + fim6).match(/\d\.\d/g), null, `números ditos com ponto: ${traco}${fim6}`);
  leNumeros((traco + fim6).match(/\d+,\d+/g));

  comeca('tracequeue: 2000 chegadas, o fim do traço e os clientes antes dele');
  tecla('key', 's');
  await ouve('Numero Total de Chegadas para a Simulacao');
  await esperaEstado(['linha']);
  digita('2000');
  enter();
  await ouve('Relativa ao Tempo entre Chegadas');
  enter(); // an empty line is no entry: digits follow
  digita('0.5');
  enter();
  await ouve('Relativa a Duracao do Servico');
  digita('1');
  enter();
  const cauda = await ouve('Antes destas linhas vieram 1992 clientes; o relatório fila_saida.out traz todos.',
    'Cliente 1993 chega ao sistema', 'Cliente 2000 chega ao sistema', 'Tecle qualquer tecla para continuar');
  await esperaEstado(['tecla']);
  tecla('key', 'Return');
  await ouve('Resultado da Simulacao da Fila M/M/1', 'Deseja outra simulacao');
  await esperaEstado(['tecla']);
  tecla('key', 'n');
  await ouve('tracequeue terminou. Tecle Enter para começar de novo.');
  await esperaEstado(['fim']);
  // What was said of the report is so: it holds this run's 2000 customers,
  // 1992 of them before the part read, which is its own last lines, each
  // decimal with a comma.
  const destino = path.join(pasta, 'fila_saida.out');
  await Promise.all([pagina.waitForEvent('download').then((d) => d.saveAs(destino)), pagina.click('#baixa')]);
  const relatorio = fs.readFileSync(destino, 'latin1');
  const corrida = relatorio.slice(relatorio.indexOf('Simulacao #2'));
  const chegadas = [...corrida.matchAll(/^Cliente (\d+) chega ao sistema$/gm)].map((m) => Number(m[1]));
  assert.deepEqual(chegadas, Array.from({ length: 2000 }, (_, i) => i + 1), 'os clientes do relatório');
  const lido = corrida.slice(corrida.indexOf('Cliente 1993 chega ao sistema'), corrida.indexOf('Cliente 2000 ocupara'));
  assert.ok(cauda.includes(lido.trim().split('\n').map((l) => l.trim().replace(/(\d)\.(?=\d)/g, '$1,')).join(' ')),
    `a parte lida não é a do relatório:\n${lido}\nouvido:\n${cauda}`);
  // And how to start again.
  comeca('tracequeue: começar de novo depois do fim');
  enter();
  await ouve('Numero Total de Chegadas para a Simulacao');
  await esperaEstado(['linha']);

  assert.deepEqual(erros, [], 'erros na página');
  console.log(`leitor: Orca ouviu ${dito().length} falas, cada cena na ordem`);
} finally {
  if (browser) {
    await browser.close().catch(() => {});
  }
  await serv.fecha();
  encerraTodos();

}
