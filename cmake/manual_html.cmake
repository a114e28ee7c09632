# The manual pages as HTML, by mandoc, which reads the encoding line of the
# Portuguese pages and writes UTF-8: DESTINO/en/PROGRAM.html and
# DESTINO/pt_BR/PROGRAM.html for the four programs. mandoc's HTML drops an
# empty input line inside an example, where groff keeps it as a blank line:
# the page it reads has .sp there instead, which means the same to both, so
# the reports in the examples keep their layout. SAIDA gets the list of the
# pages made.
function(filas_manual_html destino saida)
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
