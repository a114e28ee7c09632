// The browser's language, as the chart library reads it once as it loads
// (to write the numbers of its axes): a language that Intl does not take
// would stop the library there, and the study panel with it. WebKitGTK
// under LANG=C says "C". The page's own language stands in for such a one.

try {
  new Intl.NumberFormat(navigator.language);
} catch (erro) {
  Object.defineProperty(navigator, 'language', { value: 'pt-BR', configurable: true });
}
