// A task for when the browser is idle (at most 300 ms on), so that what the
// page draws after a run never holds up the program's screen or the typing;
// the next task where the browser has no idle callbacks.
function quandoOcioso(faz) {
  if (window.requestIdleCallback) {
    requestIdleCallback(faz, { timeout: 300 });
  } else {
    setTimeout(faz, 0);
  }
}

export { quandoOcioso };
