# The site's manual page from the page mandoc writes (ENTRADA): it carries
# its language (IDIOMA, en or pt_BR), fits a narrow screen (a wide example
# scrolls inside its own box, which takes the focus and is named), gives its
# links a finger's size, names the site's icon, and begins with a note
# on where the program in the page differs from the one in a terminal, with
# links to the program's page, the other three manuals, this one in the
# other language and the site's index. Written to SAIDA. The icon, from the
# drawing ICONE, is carried in the page.
#
#   cmake -DENTRADA=... -DSAIDA=... -DIDIOMA=en -DPROGRAMA=finqueue -DICONE=favicon.svg -P manual_web.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/icone.cmake)

# The SHA-256 digest of texto in base64, as a Content-Security-Policy names
# a style by it.
function(filas_base64_sha256 texto saida)
  string(SHA256 hex "${texto}")
  set(alfabeto "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  # 32 bytes: ten groups of three, then two bytes and one '='.
  string(APPEND hex "00")
  set(b64 "")
  foreach(i RANGE 0 10)
    math(EXPR pos "${i} * 6")
    string(SUBSTRING "${hex}" ${pos} 6 grupo)
    math(EXPR valor "0x${grupo}")
    foreach(desloca 18 12 6 0)
      if(i EQUAL 10 AND desloca EQUAL 0)
        string(APPEND b64 "=")
      else()
        math(EXPR letra "(${valor} >> ${desloca}) & 63")
        string(SUBSTRING "${alfabeto}" ${letra} 1 c)
        string(APPEND b64 "${c}")
      endif()
    endforeach()
  endforeach()
  set(${saida} "${b64}" PARENT_SCOPE)
endfunction()
filas_icone_embutido(${ICONE} icone)
file(READ ${ENTRADA} html)
set(programas finqueue tracequeue multiqueue lossqueue)
list(REMOVE_ITEM programas ${PROGRAMA})
set(outros "")
foreach(outro IN LISTS programas)
  if(NOT outros STREQUAL "")
    string(APPEND outros ", ")
  endif()
  string(APPEND outros "<a href=\"${outro}.html\"><code>${outro}</code></a>")
endforeach()
if(IDIOMA STREQUAL "en")
  set(lingua en)
  set(outro_idioma pt_BR)
  string(CONCAT nota
      "<p>This is the manual of the program in a terminal. In its <a href=\"../../${PROGRAMA}.html\">web page</a> the program runs the same, with these differences: the report stays in the page, whose button downloads it (its lines end in LF); the page has no command line (no <code>--help</code> or <code>--version</code>) and no Ctrl-Z; Ctrl-C and Ctrl-\\ end the program, Enter or the button start it again; the environment (<code>TERM</code>, signals from outside) does not apply.</p>\n"
      "<p>The other manuals: ${outros}. <a href=\"../${outro_idioma}/${PROGRAMA}.html\" hreflang=\"pt-BR\">This manual in Brazilian Portuguese</a>. <a href=\"../../index.html\">The four programs</a>.</p>")
else()
  set(lingua pt-BR)
  set(outro_idioma en)
  string(CONCAT nota
      "<p>Este é o manual do programa num terminal. Na sua <a href=\"../../${PROGRAMA}.html\">página</a> o programa roda igual, com estas diferenças: o relatório fica na página, cujo botão o baixa (as linhas terminam em LF); a página não tem linha de comando (nem <code>--help</code> nem <code>--version</code>) nem Ctrl-Z; Ctrl-C e Ctrl-\\ terminam o programa, Enter ou o botão o iniciam de novo; o ambiente (<code>TERM</code>, sinais de fora) não se aplica.</p>\n"
      "<p>Os outros manuais: ${outros}. <a href=\"../${outro_idioma}/${PROGRAMA}.html\" hreflang=\"en\">Este manual em inglês</a>. <a href=\"../../index.html\">Os quatro programas</a>.</p>")
endif()
foreach(marca "<html>" "<meta charset=\"utf-8\"/>" "<style>" "</style>" "<body>")
  string(FIND "${html}" "${marca}" onde)
  if(onde LESS 0)
    message(FATAL_ERROR "${ENTRADA}: no ${marca} in mandoc's page")
  endif()
endforeach()
string(REPLACE "<html>" "<html lang=\"${lingua}\">" html "${html}")
string(REPLACE "</style>"
       "  pre { overflow-x: auto; max-width: 100%; line-height: 1.3; }\n    pre:focus-visible { outline: 3px solid #1f3a93; outline-offset: 2px; }\n    body { line-height: 1.85; }\n    a { padding: 0.35em 0; }\n    table.head, table.foot { width: 100%; table-layout: fixed; }\n    td { overflow-wrap: anywhere; }\n    @media (max-width: 30em) { td.head-vol { display: none; } }\n    nav.filas { border: 1px solid #888; padding: 0 1em; margin-bottom: 1em; }\n  </style>\n  <link rel=\"icon\" href=\"${icone}\" type=\"image/svg+xml\"/>"
       html "${html}")
string(REPLACE "<body>" "<body>\n<nav class=\"filas\">\n${nota}\n</nav>" html "${html}")

# Every preformatted block (a formula, a screen, a session) keeps its lines:
# where the screen is narrower it scrolls sideways within itself, so it
# takes the focus (the keyboard scrolls it) and is a region named by its
# section and its number there.
if(IDIOMA STREQUAL "en")
  set(bloco "block")
else()
  set(bloco "bloco")
endif()
set(resto "${html}")
set(html "")
set(secao "")
set(numero 0)
while(TRUE)
  string(FIND "${resto}" "<pre>" onde)
  if(onde LESS 0)
    break()
  endif()
  string(SUBSTRING "${resto}" 0 ${onde} antes)
  math(EXPR depois "${onde} + 5")
  string(SUBSTRING "${resto}" ${depois} -1 resto)
  if("${antes}" MATCHES ".*<h[12] class=\"S[hs]\"[^>]*><a class=\"permalink\" href=\"[^\"]*\">([^<]*)</a>")
    string(REGEX REPLACE "[ \t\n]+" " " titulo "${CMAKE_MATCH_1}")
    if(NOT titulo STREQUAL secao)
      set(secao "${titulo}")
      set(numero 0)
    endif()
  endif()
  math(EXPR numero "${numero} + 1")
  string(APPEND html "${antes}<pre tabindex=\"0\" role=\"region\" aria-label=\"${secao}, ${bloco} ${numero}\">")
endwhile()
string(APPEND html "${resto}")

# What the page may load: its own style (mandoc's, by its digest) and its
# icon (a data: address); no script at all, nothing else.
string(FIND "${html}" "<style>" inicio)
string(FIND "${html}" "</style>" fim)
math(EXPR inicio "${inicio} + 7")
math(EXPR tamanho "${fim} - ${inicio}")
string(SUBSTRING "${html}" ${inicio} ${tamanho} estilo)
filas_base64_sha256("${estilo}" digesto)
string(REPLACE "<meta charset=\"utf-8\"/>"
       "<meta charset=\"utf-8\"/>\n  <meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'sha256-${digesto}'; img-src data:; object-src 'none'; base-uri 'none'; form-action 'none'\"/>"
       html "${html}")
file(WRITE ${SAIDA} "${html}")
