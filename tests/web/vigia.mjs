// Where a browser test stands: its steps said on stderr as it takes them
// (with the seconds since it started), and a watch that, a little before
// ctest's TIMEOUT would end the test without a word, says the last step,
// the state of each page still open (its address, the program's state, the
// terminal's text) and the browsers' processes (their state, what each
// waits in), and ends the test with status 1, its browsers with it.
// The watch's limit, in seconds: FILAS_WEB_VIGIA (the tests' CMake sets it
// below their TIMEOUT); where it is not set (a test run by hand, the site's
// benchmark), neither the steps are said nor the watch kept.
import { processosAbertos } from './barramento.mjs';

const LIMITE = Number(process.env.FILAS_WEB_VIGIA || 0);

let ultimo = 'o inicio';
const paginas = new Set();
const relatos = new Set();

const segundos = () => process.uptime().toFixed(1);

export function passo(texto) {
  ultimo = texto;
  if (LIMITE) {
    process.stderr.write(`[${segundos()} s] ${texto}\n`);
  }
}

// A page whose state the watch shows, until it or its context closes.
const DO_CONTEXTO = Symbol('paginas do contexto');
export function vigiaPagina(pagina, contexto) {
  paginas.add(pagina);
  const fecha = pagina.close.bind(pagina);
  pagina.close = (...args) => {
    paginas.delete(pagina);
    return fecha(...args);
  };
  if (!contexto[DO_CONTEXTO]) {
    const doContexto = (contexto[DO_CONTEXTO] = new Set());
    const fechaContexto = contexto.close.bind(contexto);
    contexto.close = (...args) => {
      for (const p of doContexto) {
        paginas.delete(p);
      }
      return fechaContexto(...args);
    };
  }
  contexto[DO_CONTEXTO].add(pagina);
}

// What else the watch says (fn() gives the lines): an engine's driver and
// what it has written.
export function relato(fn) {
  relatos.add(fn);
}

// What the page shows, or why it could not be read in ten seconds.
async function estado(pagina) {
  const leitura = pagina.evaluate(() => ({
    endereco: location.href,
    estado: window.filas ? window.filas.estado : '(sem window.filas)',
    status: window.filas ? window.filas.status : null,
    painel: window.filas && window.filas.painel ? JSON.stringify(window.filas.painel()) : null,
    tela: window.filas && window.filas.tela ? window.filas.tela() : '',
  }));
  let relogio;
  const limite = new Promise((pronto) => {
    relogio = setTimeout(() => pronto(null), 10000);
  });
  try {
    const lido = await Promise.race([leitura, limite]);
    if (!lido) {
      return 'a pagina nao respondeu em 10 s';
    }
    return `${lido.endereco}: estado ${lido.estado}` + (lido.status === null ? '' : `, status ${lido.status}`) +
      (lido.painel ? `, painel ${lido.painel}` : '') + `; tela:\n${lido.tela.trimEnd()}`;
  } catch (erro) {
    return `a pagina nao pode ser lida: ${erro.message}`;
  } finally {
    clearTimeout(relogio);
  }
}

// Not held open by its watch, the test ends when its work does.
if (LIMITE) {
  setTimeout(async () => {
    process.stderr.write(`tempo esgotado: o teste passou de ${LIMITE} s no passo: ${ultimo}\n`);
    let n = 0;
    for (const pagina of paginas) {
      process.stderr.write(`pagina ${++n}: ${await estado(pagina)}\n`);
    }
    if (!n) {
      process.stderr.write('nenhuma pagina aberta\n');
    }
    process.stderr.write(`processos dos navegadores (pid, estado, espera, idade):\n${processosAbertos().join('\n')}\n`);
    for (const fn of relatos) {
      process.stderr.write(`${fn()}\n`);
    }
    process.exit(1);
  }, LIMITE * 1000).unref();
}
