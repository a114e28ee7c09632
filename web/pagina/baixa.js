// A download: a Blob saved under a name, as the browser saves a download
// (the study panel's data and pictures, and the reports).
//
//   baixa(blob, nome)

function baixa(blob, nome) {
  var endereco = URL.createObjectURL(blob);
  var a = document.createElement('a');
  a.href = endereco;
  a.download = nome;
  a.hidden = true;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(function () {
    URL.revokeObjectURL(endereco);
  }, 60000);
}

export { baixa };
