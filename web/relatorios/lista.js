// The list of the page's reports (web/relatorios/relatorios.js) as the
// page shows it: an item per report, the current start's first, with what
// it holds and whether it is kept, its text when opened, and its buttons
// (download, forget); the button that forgets them all; and the question
// before the page is left while a report holds what was not downloaded.
//
//   new ListaDeRelatorios(relatorios, { lista: ol, esqueceTodos: botao });

var decodifica = new TextDecoder();

function ListaDeRelatorios(relatorios, opcoes) {
  this.relatorios = relatorios;
  this.lista = opcoes.lista;
  this.itens = new Map(); // per report: {li, detalhes, resumo, texto, baixa, esquece, mostrado}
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
  var quando = new Date(r.inicio).toLocaleString('pt-BR');
  var tamanho = r.tamanho;
  var situacao = r.temConteudo()
    ? (r.baixado ? 'baixado; ' : 'não baixado; ') + situacoes[r.guarda]
    : situacoes.nada;
  var resumo = (r === this.relatorios.atual ? 'Este início, ' : 'Início de ') + quando + ': ' +
    execucoes(r.execucoes) + ', ' + tamanho.toLocaleString('pt-BR') + ' bytes; ' + situacao;
  if (p.resumo.textContent !== resumo) {
    p.resumo.textContent = resumo;
  }
  p.baixa.setAttribute('aria-label', 'Baixar ' + this.relatorios.nome + ' do início de ' + quando);
  p.esquece.setAttribute('aria-label', 'Esquecer o relatório do início de ' + quando);
  p.li.classList.toggle('recusado', r.guarda === 'recusado' || r.guarda === 'indisponivel');
  // The text only while it is open, as it is now.
  if (p.detalhes.open && p.mostrado !== (r.restaurado || r.bytes)) {
    p.mostrado = r.restaurado || r.bytes;
    r.texto().then(function (bytes) {
      p.texto.textContent = decodifica.decode(bytes);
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
