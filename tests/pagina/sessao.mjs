// The page's terminal without a browser, for the tests of its logic: the
// line editor (web/terminal/linha.js) writing on a screen (tela.mjs) and
// handing over to the input queue (web/terminal/entrada.js), each input
// event typed as the page types it (the editor, then the queue's atende);
// and the program's reads, which record what they got.
//
//   const s = sessao({ colunas: 80, prompt: 'Taxa: ' });
//   s.digita('3\r');               // one input event
//   const l = s.linha();           // a read of a line: l.pronta, l.texto
//   const t = s.tecla();           // a key wait: t.pronta, t.byte
//   s.eventos                      // ['espera', tipo] and ['retoma'], in order
import { EditorDeLinha } from '../../web/terminal/linha.js';
import { FilaDeEntrada } from '../../web/terminal/entrada.js';
import { Tela } from './tela.mjs';

const decodifica = new TextDecoder();

export function sessao({ colunas = 80, prompt = '' } = {}) {
  const tela = new Tela(colunas);
  const eventos = [];
  const sinais = [];
  const fila = new FilaDeEntrada({
    aoEsperar: (tipo) => eventos.push(['espera', tipo]),
    aoRetomar: () => eventos.push(['retoma']),
  });
  const editor = new EditorDeLinha(fila, { sinal: (numero) => sinais.push(numero) });
  editor.activate(tela);
  tela.write(prompt);
  return {
    tela,
    fila,
    editor,
    eventos,
    sinais,
    digita(texto) {
      editor.entrada(texto);
      fila.atende();
    },
    linha(maximo = 4096) {
      const leitura = { pronta: false, texto: null };
      fila.leLinha(maximo, (bytes) => {
        leitura.pronta = true;
        leitura.texto = decodifica.decode(bytes);
      });
      return leitura;
    },
    tecla() {
      const leitura = { pronta: false, byte: null };
      fila.tecla((byte) => {
        leitura.pronta = true;
        leitura.byte = byte;
      });
      return leitura;
    },
  };
}
