// The reports' storage in memory, for the tests of the list's logic
// (web/relatorios/relatorios.js): the interface of web/relatorios/banco.js,
// whose writes a test can refuse (a share used up, or one of so many
// bytes) or hold until it lets them go; and another tab's view of the same
// storage, which hears of the changes of the others on a channel, as the
// site's tabs do on a BroadcastChannel, or, without one, when the test
// shows it again.
//
//   const m = new MemoriaDeRelatorios({ registros, textos, aberto: true });
//   m.recusa = true;   // every write refused from now on
//   m.cota = 1000;     // a write refused when the texts would pass 1000 bytes
//   m.segura = true;   // writes wait for m.solta()
//   m.escritas         // [{id, registro, bytes}] or [{id, apagado: true}], in order
//   const b = m.aba({ canal: false }); // another tab over the same storage
//   b.mostra();        // that tab shown again: it reads the storage
export class MemoriaDeRelatorios {
  constructor({ registros = [], textos = [], aberto = true } = {}, disco = null, canal = true) {
    this.disponivel = aberto;
    this.aberto = Promise.resolve(aberto);
    this.disco = disco || {
      tabela: new Map(registros.map((r) => [r.id, { ...r }])),
      textos: new Map(textos.map((t) => [t.id, { ...t }])),
      escritas: [],
      abas: [],
      cota: Infinity,
    };
    this.disco.abas.push(this);
    this.canal = canal;
    this.ouvintes = [];
    this.recusa = false;
    this.segura = false;
    this.seguras = [];
  }

  get tabela() {
    return this.disco.tabela;
  }

  get textos() {
    return this.disco.textos;
  }

  get escritas() {
    return this.disco.escritas;
  }

  get cota() {
    return this.disco.cota;
  }

  set cota(bytes) {
    this.disco.cota = bytes;
  }

  aba({ canal = true } = {}) {
    return new MemoriaDeRelatorios({ aberto: this.disponivel }, this.disco, canal);
  }

  aoMudar(f) {
    this.ouvintes.push(f);
  }

  mostra() {
    this.ouvintes.forEach((f) => f());
  }

  // The other tabs with a channel hear of a change, after it.
  conta(ok) {
    if (ok) {
      for (const aba of this.disco.abas) {
        if (aba !== this && aba.canal) {
          queueMicrotask(() => aba.mostra());
        }
      }
    }
    return ok;
  }

  registros() {
    return Promise.resolve(this.disponivel ? [...this.tabela.values()].map((r) => ({ ...r })) : undefined);
  }

  texto(id) {
    return Promise.resolve(this.disponivel ? this.textos.get(id) : undefined);
  }

  faz(trabalho) {
    if (!this.segura) {
      return Promise.resolve(this.conta(trabalho()));
    }
    return new Promise((pronto) => this.seguras.push(() => pronto(this.conta(trabalho()))));
  }

  solta() {
    const seguras = this.seguras;
    this.seguras = [];
    seguras.forEach((solta) => solta());
  }

  guarda(registro, bytes, falha) {
    return this.faz(() => {
      if (!this.disponivel) {
        return undefined;
      }
      let ocupado = 0;
      for (const [id, texto] of this.textos) {
        ocupado += id === registro.id ? 0 : texto.bytes.length;
      }
      if (this.recusa || (bytes && ocupado + bytes.length > this.cota)) {
        if (falha) {
          falha({ name: 'QuotaExceededError' });
        }
        return undefined;
      }
      if (!bytes) {
        // Over the record kept, or nothing.
        const guardado = this.tabela.get(registro.id);
        if (!guardado) {
          return false;
        }
        const novo = { ...guardado, baixado: registro.baixado, parcial: registro.parcial };
        this.escritas.push({ id: registro.id, registro: { ...novo }, bytes });
        this.tabela.set(registro.id, novo);
        return true;
      }
      this.escritas.push({ id: registro.id, registro: { ...registro }, bytes });
      this.tabela.set(registro.id, { ...registro });
      this.textos.set(registro.id, { id: registro.id, bytes });
      return true;
    });
  }

  apaga(id) {
    return this.faz(() => {
      if (!this.disponivel || this.recusa) {
        return undefined;
      }
      this.escritas.push({ id, apagado: true });
      this.tabela.delete(id);
      this.textos.delete(id);
      return true;
    });
  }
}
