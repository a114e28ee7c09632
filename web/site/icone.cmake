# The site's icon as an address of its own (data:), which each page names in
# its <link rel="icon">: the browser draws it from the page itself, with no
# request of its own beside the page's (Firefox makes that request from the
# browser, outside the page, and under load it now and then reports the
# service worker's answer to it as failed, though the file is in the cache).
# The drawing's quotes become apostrophes, and the characters an address
# may not carry as they are are escaped.
function(filas_icone_embutido svg saida)
  file(READ ${svg} texto)
  string(REPLACE "\n" "" texto "${texto}")
  string(REPLACE "%" "%25" texto "${texto}")
  string(REPLACE "\"" "'" texto "${texto}")
  string(REPLACE "#" "%23" texto "${texto}")
  string(REPLACE "<" "%3C" texto "${texto}")
  string(REPLACE ">" "%3E" texto "${texto}")
  set(${saida} "data:image/svg+xml,${texto}" PARENT_SCOPE)
endfunction()
