// The reports' storage in memory, for the tests of the list's logic
// (web/relatorios/relatorios.js): the interface of web/relatorios/banco.js,
// whose writes a test can refuse (a share used up) or hold until it lets
// them go.
//
//   const m = new MemoriaDeRelatorios({ registros, textos, aberto: true });
//   m.recusa = true;   // every write refused from now on
//   m.segura = true;   // writes wait for m.solta()
//   m.escritas         // [{id, registro, bytes}] or [{id, apagado: true}], in order
export class MemoriaDeRelatorios {
  constructor({ registros = [], textos = [], aberto = true } = {}) {
    this.disponivel = aberto;
    this.aberto = Promise.resolve(aberto);
    this.tabela = new Map(registros.map((r) => [r.id, { ...r }]));
    this.textos = new Map(textos.map((t) => [t.id, { ...t }]));
    this.recusa = false;
    this.segura = false;
    this.seguras = [];
    this.escritas = [];
  }

  registros() {
    return Promise.resolve(this.disponivel ? [...this.tabela.values()].map((r) => ({ ...r })) : undefined);
  }

  texto(id) {
    return Promise.resolve(this.disponivel ? this.textos.get(id) : undefined);
  }

  faz(trabalho) {
    if (!this.segura) {
      return Promise.resolve(trabalho());
    }
    return new Promise((pronto) => this.seguras.push(() => pronto(trabalho())));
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
      if (this.recusa) {
        falha({ name: 'QuotaExceededError' });
        return undefined;
      }
      this.escritas.push({ id: registro.id, registro: { ...registro }, bytes });
      this.tabela.set(registro.id, { ...registro });
      if (bytes) {
        this.textos.set(registro.id, { id: registro.id, bytes });
      }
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
