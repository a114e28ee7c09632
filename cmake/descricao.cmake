# filas_descricao(PAGE PROGRAM OUT): the program's one-line description, the
# NAME line of its manual page PAGE ("PROGRAM \- description", and on the
# English pages " (filas)" after it, which is left out), with its first
# letter in capitals. Used for the Windows version information and the
# web page.
function(filas_descricao pagina programa saida)
  file(STRINGS ${pagina} linha ENCODING UTF-8 REGEX "^${programa} \\\\- ")
  list(LENGTH linha quantas)
  if(NOT quantas EQUAL 1)
    message(FATAL_ERROR "${pagina}: no NAME line \"${programa} \\- ...\"")
  endif()
  string(REGEX REPLACE "^${programa} \\\\- " "" descricao "${linha}")
  # The English pages name the package at the end, for apropos.
  string(REGEX REPLACE " \\(filas\\)$" "" descricao "${descricao}")
  string(SUBSTRING "${descricao}" 0 1 inicial)
  string(SUBSTRING "${descricao}" 1 -1 resto)
  string(TOUPPER "${inicial}" inicial)
  set(${saida} "${inicial}${resto}" PARENT_SCOPE)
endfunction()
