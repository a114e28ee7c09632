// When a report's start began, as the reports list says it: the date in
// words, "3 de janeiro de 2027, 08:07:11", which a screen reader reads as a
// date (of "03/01/2027" it says "03 barra 01 barra 2027"), and the same
// moment for a <time> element's datetime. The browser's Intl writes the
// date where it takes the page's language; where it does not (an engine
// without Portuguese data writes another language, or refuses the option),
// the page's own words do.
//
//   quando(ms)  // { texto: '3 de janeiro de 2027, 08:07:11', datetime: '2027-01-03T08:07:11' }

var MESES = ['janeiro', 'fevereiro', 'março', 'abril', 'maio', 'junho', 'julho', 'agosto', 'setembro',
  'outubro', 'novembro', 'dezembro'];

function dois(n) {
  return (n < 10 ? '0' : '') + n;
}

// The date in words by Intl, or null where Intl does not write it in
// Portuguese with the month's name.
function pelaIntl(data, Intl) {
  try {
    var formato = new Intl.DateTimeFormat('pt-BR', { dateStyle: 'long' });
    if (!/^pt\b/.test(formato.resolvedOptions().locale)) {
      return null;
    }
    var texto = formato.format(data);
    return texto.indexOf(MESES[data.getMonth()]) === -1 ? null : texto;
  } catch (erro) {
    return null;
  }
}

function quando(ms, intl) {
  var data = new Date(ms);
  var dia = pelaIntl(data, intl === undefined ? globalThis.Intl : intl) ||
    data.getDate() + ' de ' + MESES[data.getMonth()] + ' de ' + data.getFullYear();
  var hora = dois(data.getHours()) + ':' + dois(data.getMinutes()) + ':' + dois(data.getSeconds());
  return {
    texto: dia + ', ' + hora,
    datetime: data.getFullYear() + '-' + dois(data.getMonth() + 1) + '-' + dois(data.getDate()) + 'T' + hora,
  };
}

export { quando };
