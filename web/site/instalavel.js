// Installable and offline: where the site is served over http(s), its
// service worker (sw.js) keeps every file of it in the browser, so that a
// page opened once opens again without a network, and the site can be put
// on a phone's home screen or a Chromebook's shelf (manifest.webmanifest).
// Opened from disk (file://) the site works as it is, without it.
//
//   registra(); // once a page has loaded

function registra() {
  if (!('serviceWorker' in navigator) ||
      (location.protocol !== 'https:' && location.protocol !== 'http:')) {
    return;
  }
  navigator.serviceWorker.register('sw.js').catch(function (erro) {
    // Over plain http from another host the browser refuses it: the page
    // works as before, only not offline.
    console.warn('filas: sem funcionamento offline:', erro && erro.message);
  });
}

export { registra };
