// The list of the page's reports (web/relatorios/relatorios.js) as the
// page shows it: an item per report, the current start's first, with what
// it holds and whether it is kept, its text when opened, and its buttons
// (download, forget); the button that forgets them all; the list's word
// when a report it offered is gone (another tab forgot it), in a live
// region after it; and the question before the page is left while a
// report holds what was not downloaded.
//
//   new ListaDeRelatorios(relatorios, { lista: ol, esqueceTodos: botao });

import { quando as quandoEmPalavras } from './quando.js';

var decodifica = new TextDecoder();

function ListaDeRelatorios(relatorios, opcoes) {
  this.relatorios = relatorios;
  this.lista = opcoes.lista;
  this.itens = new Map(); // per report: {li, detalhes, resumo, texto, baixa, esquece, mostrado}
  this.aviso = elemento('p', 'aviso');
  this.aviso.setAttribute('role', 'status');
  this.lista.after(this.aviso);
  relatorios.vista = this;

  opcoes.esqueceTodos.addEventListener('click', function () {
    relatorios.esqueceTodos();
  });

  // Leaving asks first while a report holds what was not downloaded.
  window.addEventListener('beforeunload', function (evento) {
    if (relatorios.antesDeSair() > 0) {
      evento.preventDefault();
      evento.returnValue = 'Há relatórios não baixados.';
      return evento.returnValue;
    }
    return undefined;
  });
}

// When the report's start began, in words (web/relatorios/quando.js).
function quando(r) {
  return quandoEmPalavras(r.inicio).texto;
}

var avisos = {
  esquecido: function (r) {
    return 'O relatório do início de ' + quando(r) +
      ' foi esquecido em outra aba ou janela deste navegador: não há o que baixar.';
  },
};

ListaDeRelatorios.prototype.avisa = function (tipo, r) {
  this.aviso.textContent = avisos[tipo](r);
};

ListaDeRelatorios.prototype.tira = function (r) {
  var item = this.itens.get(r);
  if (item) {
    item.li.remove();
    this.itens.delete(r);
  }
};

function elemento(tipo, classe, texto) {
  var e = document.createElement(tipo);
  if (classe) {
    e.className = classe;
  }
  if (texto !== undefined) {
    e.textContent = texto;
  }
  return e;
}

function execucoes(n) {
  return n === 0 ? 'nenhuma simulação concluída' : n === 1 ? '1 simulação' : n + ' simulações';
}

var situacoes = {
  nada: 'nada digitado ainda',
  guardando: 'sendo guardado neste navegador',
  guardado: 'guardado neste navegador',
  recusado: 'o navegador recusou guardá-lo (sem espaço?): baixe-o antes de sair',
  indisponivel: 'este navegador não guarda relatórios: baixe-o antes de sair',
  // A copy kept before the browser refused the rest of its report.
  parcial: 'só uma cópia parcial guardada neste navegador, que recusou guardar o resto (sem espaço?)',
  esquecendo: 'sendo esquecido neste navegador',
};

ListaDeRelatorios.prototype.item = function (r) {
  var eu = this;
  var li = elemento('li', 'relatorio');
  var detalhes = elemento('details');
  var resumo = elemento('summary');
  var texto = elemento('pre', 'texto');
  detalhes.appendChild(resumo);
  detalhes.appendChild(texto);
  detalhes.addEventListener('toggle', function () {
    eu.desenhaItem(r);
  });
  var botoes = elemento('div', 'botoes');
  var baixa = elemento('button', null, 'Baixar ' + this.relatorios.nome);
  baixa.type = 'button';
  baixa.addEventListener('click', function () {
    r.baixa();
  });
  var esquece = elemento('button', null, 'Esquecer');
  esquece.type = 'button';
  esquece.addEventListener('click', function () {
    eu.relatorios.esquece(r);
  });
  botoes.appendChild(baixa);
  botoes.appendChild(esquece);
  li.appendChild(detalhes);
  li.appendChild(botoes);
  this.itens.set(r, {
    li: li,
    detalhes: detalhes,
    resumo: resumo,
    texto: texto,
    baixa: baixa,
    esquece: esquece,
    mostrado: null, // what the open text shows
  });
  return li;
};

ListaDeRelatorios.prototype.desenhaItem = function (r) {
  var p = this.itens.get(r);
  var momento = quandoEmPalavras(r.inicio);
  var inicio = momento.texto;
  var tamanho = r.tamanho;
  var situacao = r.fora
    ? situacoes.esquecendo
    : r.temConteudo()
      ? (r.baixado ? 'baixado; ' : 'não baixado; ') +
        situacoes[r.restaurado && r.parcial ? 'parcial' : r.guarda]
      : situacoes.nada;
  var antes = r === this.relatorios.atual ? 'Este início, ' : 'Início de ';
  var depois = ': ' + execucoes(r.execucoes) + ', ' + tamanho.toLocaleString('pt-BR') + ' bytes; ' + situacao;
  if (p.resumo.textContent !== antes + inicio + depois) {
    // The moment as a <time>, in words.
    var tempo = elemento('time', null, inicio);
    tempo.dateTime = momento.datetime;
    p.resumo.textContent = '';
    p.resumo.appendChild(document.createTextNode(antes));
    p.resumo.appendChild(tempo);
    p.resumo.appendChild(document.createTextNode(depois));
  }
  var baixa = 'Baixar ' + r.arquivo();
  if (p.baixa.textContent !== baixa) {
    p.baixa.textContent = baixa;
  }
  p.baixa.setAttribute('aria-label', baixa + ' do início de ' + inicio);
  p.esquece.setAttribute('aria-label', 'Esquecer o relatório do início de ' + inicio);
  p.li.classList.toggle('recusado', r.guarda === 'recusado' || r.guarda === 'indisponivel' ||
    (r.restaurado && r.parcial));
  // The text only while it is open, as it is now: the page's, or the
  // storage's at its size of the moment.
  var texto = r.restaurado ? r.tamanho : r.bytes;
  if (p.detalhes.open && p.mostrado !== texto) {
    p.mostrado = texto;
    r.texto().then(function (bytes) {
      if (bytes) {
        p.texto.textContent = decodifica.decode(bytes);
      }
    });
  }
};

// The items in the list's order; an item that is in its place is not
// moved, so the focus stays on its buttons.
ListaDeRelatorios.prototype.desenha = function () {
  var todos = this.relatorios.todos;
  for (var i = 0; i < todos.length; i++) {
    var r = todos[i];
    var item = this.itens.get(r);
    var li = item ? item.li : this.item(r);
    if (this.lista.children[i] !== li) {
      this.lista.insertBefore(li, this.lista.children[i] || null);
    }
    this.desenhaItem(r);
  }
};

export { ListaDeRelatorios };
