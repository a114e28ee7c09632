// Whether every npm package that web/package-lock.json pins declares an
// engine that the given node version satisfies (Debian 12's node is 18.20.4):
// a package that asks for a later node does not start under Debian's own.
//
//   node .ci/motores-node.mjs web/package-lock.json 18.20.4
import { readFileSync } from 'node:fs';

const [arquivo, versao] = process.argv.slice(2);
if (!arquivo || !/^\d+\.\d+\.\d+$/.test(versao ?? '')) {
    console.error('uso: node .ci/motores-node.mjs LOCKFILE X.Y.Z');
    process.exit(2);
}

const partes = (texto) => {
    const [a = 0, b = 0, c = 0] = texto.replace(/^v/, '').split('.').map((p) => (/^\d+$/.test(p) ? Number(p) : 0));
    return [a, b, c];
};
const compara = (x, y) => {
    for (let i = 0; i < 3; ++i) {
        if (x[i] !== y[i]) {
            return x[i] < y[i] ? -1 : 1;
        }
    }
    return 0;
};
const alvo = partes(versao);

// One comparator of a range: >=, >, <=, <, =, ^, ~ or a bare version, with x
// or * for what is left open.
function satisfaz(comparador) {
    const m = /^(>=|<=|>|<|=|\^|~)?\s*v?([\dxX*]+(?:\.[\dxX*]+){0,2})$/.exec(comparador);
    if (!m) {
        throw new Error(`range not understood: ${comparador}`);
    }
    const [, op = '=', texto] = m;
    const campos = texto.split('.');
    const abertos = campos.findIndex((c) => /^[xX*]$/.test(c));
    const fixos = abertos < 0 ? campos.length : abertos;
    const v = partes(campos.slice(0, fixos).join('.') || '0');
    const c = compara(alvo, v);
    const prefixo = (n) => alvo.slice(0, n).every((x, i) => x === v[i]);
    switch (op) {
    case '>=': return c >= 0;
    case '>': return c > 0;
    case '<=': return c <= 0;
    case '<': return c < 0;
    case '^': return c >= 0 && prefixo(v[0] !== 0 ? 1 : v[1] !== 0 ? 2 : 3);
    case '~': return c >= 0 && prefixo(fixos >= 2 ? 2 : 1);
    default: return fixos < 3 ? prefixo(fixos) : c === 0;
    }
}

function admite(intervalo) {
    return intervalo.split('||').some((alternativa) => {
        const texto = alternativa.trim().replace(/\s+-\s+/, ' - ');
        if (texto === '' || texto === '*') {
            return true;
        }
        const hifen = /^(\S+) - (\S+)$/.exec(texto);
        if (hifen) {
            return satisfaz(`>=${hifen[1]}`) && satisfaz(`<=${hifen[2]}`);
        }
        return texto.replace(/(>=|<=|>|<|=|\^|~)\s+/g, '$1').split(/\s+/).every(satisfaz);
    });
}

const trava = JSON.parse(readFileSync(arquivo, 'utf8'));
let recusados = 0;
for (const [caminho, pacote] of Object.entries(trava.packages ?? {})) {
    const motor = pacote.engines?.node;
    if (motor && !admite(motor)) {
        console.error(`${caminho || 'the project'} ${pacote.version ?? ''} asks for node ${motor}, not ${versao}`);
        ++recusados;
    }
}
if (recusados) {
    process.exit(1);
}
console.log(`${arquivo}: every package admits node ${versao}`);
