# The manual pages as HTML, by mandoc, which reads the encoding line of the
# Portuguese pages and writes UTF-8: DESTINO/en/PROGRAM.html and
# DESTINO/pt_BR/PROGRAM.html for the four programs. mandoc's HTML drops an
# empty input line inside an example, where groff keeps it as a blank line:
# the page it reads has .sp there instead, which means the same to both, so
# the reports in the examples keep their layout. SAIDA gets the list of the
# pages made.
#
# VARIANTE is linux or windows. The linux pages are the man pages as they
# are. The windows pages are those of the zip: the sources mark what holds
# on one system only, with roff comments that man never shows,
#
#   .\" so-linux          .\" so-windows
#   (roff lines)          .\"| (roff lines, each behind .\"| )
#   .\" fim               .\" fim
#
# and for Windows the first block is dropped and the second one's lines are
# taken out of their comments. There a terminal is a console window, and
# the page names it so.
function(filas_manual_html destino saida variante)
  if(NOT variante MATCHES "^(linux|windows)$")
    message(FATAL_ERROR "filas_manual_html: variant ${variante}, not linux or windows")
  endif()
  find_program(MANDOC_EXECUTABLE mandoc)
  if(NOT MANDOC_EXECUTABLE)
    message(FATAL_ERROR "The manual pages as HTML need mandoc (Debian: apt-get install mandoc)")
  endif()
  set(paginas)
  foreach(idioma en pt_BR)
    if(idioma STREQUAL "en")
      set(origem ${CMAKE_SOURCE_DIR}/man)
    else()
      set(origem ${CMAKE_SOURCE_DIR}/man/${idioma})
    endif()
    foreach(programa finqueue tracequeue multiqueue lossqueue)
      file(READ ${origem}/${programa}.1.in texto)
      if(variante STREQUAL "windows")
        filas_manual_windows("${texto}" ${origem}/${programa}.1.in texto)
      endif()
      # Twice: the first pass leaves every other line of a run of empty ones.
      string(REPLACE "\n\n" "\n.sp\n" texto "${texto}")
      string(REPLACE "\n\n" "\n.sp\n" texto "${texto}")
      set(fonte ${CMAKE_CURRENT_BINARY_DIR}/manual/${idioma}/${programa}.1)
      file(CONFIGURE OUTPUT ${fonte} CONTENT "${texto}" @ONLY)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${origem}/${programa}.1.in)
      set(html ${destino}/${idioma}/${programa}.html)
      add_custom_command(
        OUTPUT ${html}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${destino}/${idioma}
        COMMAND ${MANDOC_EXECUTABLE} -man -Thtml -Wwarning ${fonte} > ${html}
        DEPENDS ${fonte}
        VERBATIM)
      list(APPEND paginas ${html})
    endforeach()
  endforeach()
  set(${saida} ${paginas} PARENT_SCOPE)
endfunction()

# The Windows page from the text of a page's source (PAGINA names it in the
# messages): the blocks marked as above, line by line.
function(filas_manual_windows texto pagina saida)
  # The lines as a list: the brackets and semicolons of roff kept out of
  # CMake's way first, and put back at the end.
  string(REPLACE "[" "@filas_abre@" texto "${texto}")
  string(REPLACE "]" "@filas_fecha@" texto "${texto}")
  string(REPLACE ";" "@filas_ponto_e_virgula@" texto "${texto}")
  string(REGEX REPLACE "\n$" "" texto "${texto}")
  string(REPLACE "\n" ";" linhas "${texto}")
  set(bloco "")
  set(resultado "")
  set(numero 0)
  foreach(linha IN LISTS linhas)
    math(EXPR numero "${numero} + 1")
    if(linha STREQUAL ".\\\" so-linux" OR linha STREQUAL ".\\\" so-windows")
      if(NOT bloco STREQUAL "")
        message(FATAL_ERROR "${pagina}:${numero}: a block inside a block")
      endif()
      string(REGEX REPLACE "^.* " "" bloco "${linha}")
      continue()
    elseif(linha STREQUAL ".\\\" fim")
      if(bloco STREQUAL "")
        message(FATAL_ERROR "${pagina}:${numero}: the end of no block")
      endif()
      set(bloco "")
      continue()
    endif()
    if(bloco STREQUAL "so-linux")
      continue()
    elseif(bloco STREQUAL "so-windows")
      if(NOT linha MATCHES "^\\.\\\\\"\\|")
        message(FATAL_ERROR "${pagina}:${numero}: a line of a Windows block not behind .\\\"|")
      endif()
      string(REGEX REPLACE "^\\.\\\\\"\\| ?" "" linha "${linha}")
    endif()
    string(APPEND resultado "${linha}\n")
  endforeach()
  if(NOT bloco STREQUAL "")
    message(FATAL_ERROR "${pagina}: a block ${bloco} with no end")
  endif()
  string(REPLACE "terminal" "console" resultado "${resultado}")
  string(REPLACE "@filas_abre@" "[" resultado "${resultado}")
  string(REPLACE "@filas_fecha@" "]" resultado "${resultado}")
  string(REPLACE "@filas_ponto_e_virgula@" ";" resultado "${resultado}")
  set(${saida} "${resultado}" PARENT_SCOPE)
endfunction()
