// A browser's session bus of its own, and the end of everything that the
// browser and its bus started.
//
// On a machine with a desktop's packages (dbus-x11, at-spi2-core,
// xdg-desktop-portal) a browser that finds no session bus has GLib start one
// (dbus-launch) that outlives it, and the bus starts the portals and the
// accessibility bus; the document portal mounts a FUSE file system in the
// browser's home (.cache/doc, or $XDG_RUNTIME_DIR/doc), which then cannot be
// removed. So each browser is given a bus of its own (dbus-daemon --session,
// its socket and the runtime folder of its services in the browser's
// folder) and a mark in its environment (FILAS_WEB_MARCA, the folder), which
// the bus hands on to the services it starts; at the end the mounts in the
// folder are undone, every process with the mark ends, and only then the
// folder goes. Where there is no dbus-daemon there is no bus either (nor a
// dbus-launch to start one): the browser gets none, and none of the
// caller's.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

export const MARCA = 'FILAS_WEB_MARCA';

// The processes ({ pid, ppid, comando, ambiente, pasta }: their command
// line, environment and working folder) that e(processo) accepts, the
// zombies aside (their parents have yet to collect them, they run
// nothing). Another user's processes, which cannot be read, are not ours.
export function processos(e) {
  const achados = [];
  for (const pid of fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    let processo;
    try {
      const estado = fs.readFileSync(`/proc/${pid}/stat`, 'latin1');
      const [situacao, ppid] = estado.slice(estado.lastIndexOf(')') + 2).split(' ');
      if (situacao === 'Z' || situacao === 'X') {
        continue;
      }
      processo = {
        pid: Number(pid),
        ppid: Number(ppid),
        comando: fs.readFileSync(`/proc/${pid}/cmdline`, 'latin1').split('\0').join(' ').trim(),
        ambiente: fs.readFileSync(`/proc/${pid}/environ`, 'latin1').split('\0'),
        pasta: fs.readlinkSync(`/proc/${pid}/cwd`),
      };
    } catch {
      continue;
    }
    if (e(processo)) {
      achados.push(processo);
    }
  }
  return achados;
}

// Those whose environment holds the variable with that value.
export function processosCom(variavel, valor) {
  const procurado = `${variavel}=${valor}`;
  return processos((p) => p.ambiente.includes(procurado));
}

// The mount points at or under the folder, the deepest first.
export function montagensEm(pasta) {
  const raiz = path.resolve(pasta);
  const pontos = [];
  for (const linha of fs.readFileSync('/proc/self/mountinfo', 'utf8').split('\n')) {
    const campo = linha.split(' ')[4];
    if (campo === undefined) {
      continue;
    }
    const ponto = campo.replace(/\\([0-7]{3})/g, (_, o) => String.fromCharCode(parseInt(o, 8)));
    if (ponto === raiz || ponto.startsWith(raiz + path.sep)) {
      pontos.push(ponto);
    }
  }
  return pontos.sort((a, b) => b.length - a.length);
}

function roda(programa, args) {
  try {
    execFileSync(programa, args, { stdio: ['ignore', 'ignore', 'pipe'] });
    return '';
  } catch (erro) {
    return `${programa} ${args.join(' ')}: ${erro.code === 'ENOENT' ? 'nao existe' : String(erro.stderr).trim()}`;
  }
}

// Undoes a mount, as its owner may (fusermount, lazily: a process still in
// it does not stop it) or as root does.
export function desmonta(ponto) {
  const falhas = [];
  for (const [programa, args] of [['fusermount3', ['-u', '-z', ponto]], ['fusermount', ['-u', '-z', ponto]],
    ['umount', ['-l', ponto]]]) {
    const falha = roda(programa, args);
    if (!falha) {
      return;
    }
    falhas.push(falha);
  }
  throw new Error(`nao foi possivel desmontar ${ponto}: ${falhas.join('; ')}`);
}

// Ends the processes with the mark and undoes the mounts in the folder,
// again while any is left (a process may start another, or mount, as it
// goes); the mounts first, while their file systems' processes still
// answer.
export function encerraMarcados(variavel, valor, pasta) {
  const procurado = `${variavel}=${valor}`;
  encerra((p) => p.ambiente.includes(procurado), pasta);
}

// The same for the processes that e accepts.
export function encerra(e, pasta) {
  for (let volta = 0; ; volta++) {
    const montagens = pasta ? montagensEm(pasta) : [];
    for (const ponto of montagens) {
      desmonta(ponto);
    }
    const vivos = processos(e);
    if (!vivos.length && !montagens.length) {
      return;
    }
    if (volta === 500) {
      throw new Error(`processos que nao terminaram: ${vivos.map((p) => `${p.pid} ${p.comando}`).join('; ')}`);
    }
    for (const { pid } of vivos) {
      try {
        process.kill(pid, 'SIGKILL');
      } catch {
        // already ended
      }
    }
    Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 10);
  }
}

function temDbusDaemon() {
  return (process.env.PATH || '/usr/bin:/bin').split(path.delimiter)
    .some((p) => p && fs.existsSync(path.join(p, 'dbus-daemon')));
}

const abertos = new Set();

// The processes of the buses still open, each with its state, what it
// waits in (wchan) and its seconds: where a browser stands.
export function processosAbertos() {
  const tique = 100;
  const desde = Number(fs.readFileSync('/proc/uptime', 'utf8').split(' ')[0]);
  return [...abertos].flatMap((sessao) => processosCom(MARCA, sessao.pasta)).map(({ pid, comando }) => {
    let estado = '?';
    let espera = '?';
    let idade = '?';
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'latin1');
      const campos = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      estado = campos[0];
      idade = (desde - Number(campos[19]) / tique).toFixed(0);
      espera = fs.readFileSync(`/proc/${pid}/wchan`, 'latin1') || '-';
    } catch {
      // ended in between
    }
    return `${pid} ${estado} ${espera} ${idade} s: ${comando.slice(0, 160)}`;
  });
}

// The bus of a browser whose files are in pasta (made if missing): the
// environment to start the browser with (base's, with the bus and the
// mark) and fecha(), which ends it all and removes the folder. Everything
// still open ends, at the latest, with this process.
export function barramento(pasta, base = process.env) {
  fs.mkdirSync(pasta, { recursive: true });
  const env = { ...base, [MARCA]: pasta };
  delete env.DBUS_SESSION_BUS_ADDRESS;
  delete env.DBUS_STARTER_ADDRESS;
  delete env.DBUS_STARTER_BUS_TYPE;
  // The runtime folder of the bus's services (the document portal mounts
  // there), not the caller's desktop's.
  const execucao = path.join(pasta, 'execucao');
  fs.mkdirSync(execucao, { mode: 0o700 });
  env.XDG_RUNTIME_DIR = execucao;
  if (temDbusDaemon()) {
    const endereco = `unix:path=${path.join(execucao, 'bus')}`;
    // Forked, it answers once it listens.
    execFileSync('dbus-daemon', ['--session', '--fork', '--nosyslog', `--address=${endereco}`, '--print-address=1'],
      { env, stdio: ['ignore', 'pipe', 'inherit'] });
    env.DBUS_SESSION_BUS_ADDRESS = endereco;
  }
  const sessao = {
    env,
    pasta,
    fecha() {
      if (!abertos.delete(sessao)) {
        return;
      }
      encerraMarcados(MARCA, pasta, pasta);
      fs.rmSync(pasta, { recursive: true, force: true });
    },
  };
  abertos.add(sessao);
  return sessao;
}

// Also when the test ends early: at a signal, by its exit.
for (const [sinal, numero] of [['SIGINT', 2], ['SIGTERM', 15]]) {
  process.on(sinal, () => process.exit(128 + numero));
}
process.on('exit', () => {
  for (const sessao of [...abertos]) {
    try {
      sessao.fecha();
    } catch (erro) {
      process.stderr.write(`${erro.message}\n`);
      process.exitCode = 1;
    }
  }
});
