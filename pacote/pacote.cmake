# Installation and the Debian package (make package).
#
# Everything lands where Debian puts it: the programs in bin, the manual
# pages (compressed) in share/man/man1 and share/man/pt_BR/man1, and in
# share/doc/filas the README and the changelog compressed, the copyright
# file as it is. `cmake --install` gives the same files as the package.
include(GNUInstallDirs)

# On Windows: a zip of the four programs, a short README of their own in
# Portuguese (LEIA-ME.txt) and in English (README.txt), the licence
# (LICENSE.txt), all three with Windows line ends, and the manual pages as
# web pages in both languages (manual/en, manual/pt_BR), as they read on
# Windows and linked to each other, all under the folder that the zip
# unpacks to. Each program carries its version information.
if(WIN32)
  install(TARGETS finqueue tracequeue multiqueue lossqueue RUNTIME DESTINATION .)

  # The version information: the product, the version of the project, the
  # program's one-line description, the NAME line of its English page, and
  # the copyright line of the licence.
  file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE filas_copyright REGEX "^Copyright ")
  list(LENGTH filas_copyright filas_quantas)
  if(NOT filas_quantas EQUAL 1)
    message(FATAL_ERROR "LICENSE: not one copyright line")
  endif()
  include(${CMAKE_SOURCE_DIR}/cmake/descricao.cmake)
  enable_language(RC)
  set(filas_versao_rc ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0)
  foreach(filas_programa finqueue tracequeue multiqueue lossqueue)
    filas_descricao(${CMAKE_SOURCE_DIR}/man/${filas_programa}.1.in ${filas_programa}
                    filas_descricao)
    string(REPLACE "\"" "\"\"" filas_descricao "${filas_descricao}")
    set(rc ${CMAKE_BINARY_DIR}/versao/${filas_programa}.rc)
    configure_file(pacote/windows/versao.rc.in ${rc} @ONLY)
    target_sources(${filas_programa} PRIVATE ${rc})
  endforeach()

  # Reads a program's version information through the Windows API, as
  # Explorer does (the Windows CI runs it under Wine on the zip's programs).
  add_executable(le_versao EXCLUDE_FROM_ALL pacote/windows/le_versao.cpp)
  target_link_libraries(le_versao PRIVATE version)

  # The READMEs, LEIA-ME.txt in Portuguese and README.txt in English, and
  # the licence as LICENSE.txt, all with Windows line ends. LEIA-ME.txt has
  # the accents of Portuguese: it is UTF-8 with a byte-order mark, by which
  # Notepad on every Windows reads it as UTF-8; the other two are ASCII.
  string(ASCII 239 187 191 filas_bom)
  foreach(filas_texto LEIA-ME.txt README.txt LICENSE.txt)
    if(filas_texto STREQUAL "LICENSE.txt")
      set(filas_origem ${CMAKE_SOURCE_DIR}/LICENSE)
    else()
      set(filas_origem ${CMAKE_SOURCE_DIR}/pacote/windows/${filas_texto}.in)
    endif()
    file(READ ${filas_origem} filas_conteudo)
    string(CONFIGURE "${filas_conteudo}" filas_conteudo @ONLY)
    string(REPLACE "\n" "\r\n" filas_conteudo "${filas_conteudo}")
    if(filas_texto STREQUAL "LEIA-ME.txt")
      set(filas_conteudo "${filas_bom}${filas_conteudo}")
    endif()
    file(WRITE ${CMAKE_BINARY_DIR}/${filas_texto} "${filas_conteudo}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${filas_origem})
    install(FILES ${CMAKE_BINARY_DIR}/${filas_texto} DESTINATION .)
  endforeach()

  # The manual pages as HTML (cmake/manual_html.cmake). Only the zip needs
  # them: without mandoc the programs build and the zip says what it lacks.
  find_program(MANDOC_EXECUTABLE mandoc)
  if(MANDOC_EXECUTABLE)
    include(${CMAKE_SOURCE_DIR}/cmake/manual_html.cmake)
    filas_manual_html(${CMAKE_BINARY_DIR}/manual filas_html windows)
    add_custom_target(paginas_html ALL DEPENDS ${filas_html})
    install(DIRECTORY ${CMAKE_BINARY_DIR}/manual/ DESTINATION manual FILES_MATCHING PATTERN "*.html")
  else()
    install(CODE "message(FATAL_ERROR \"The zip needs mandoc for its manual pages \"
                                     \"(Debian: apt-get install mandoc)\")")
  endif()

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME filas)
  set(CPACK_PACKAGE_VENDOR "filas")
  set(CPACK_PACKAGE_FILE_NAME filas-${PROJECT_VERSION}-windows-x86_64)
  set(CPACK_STRIP_FILES ON)
  include(CPack)
  return()
endif()

install(TARGETS finqueue tracequeue multiqueue lossqueue
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# As Debian's dh_strip does: the installed programs lose the .comment
# section, the compilers' version notes, which nothing reads.
foreach(programa finqueue tracequeue multiqueue lossqueue)
  install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${programa}\"
    COMMAND_ERROR_IS_FATAL ANY)")
endforeach()

find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(filas_docs_gz)
foreach(doc README.md pacote/changelog)
  get_filename_component(nome ${doc} NAME)
  set(gz ${CMAKE_BINARY_DIR}/doc/${nome}.gz)
  add_custom_command(
    OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
    COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${CMAKE_SOURCE_DIR}/${doc} > ${gz}
    DEPENDS ${CMAKE_SOURCE_DIR}/${doc}
    VERBATIM)
  list(APPEND filas_docs_gz ${gz})
endforeach()
add_custom_target(documentos ALL DEPENDS ${filas_docs_gz})
install(FILES ${filas_docs_gz} pacote/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(FILAS_MANTENEDOR "filas maintainers <maintainers@users.noreply.c-seed-89053f71.example>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME filas)
set(CPACK_PACKAGE_VENDOR "filas")
set(CPACK_PACKAGE_CONTACT "${FILAS_MANTENEDOR}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculators and a simulator for Markovian queues")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FILAS_MANTENEDOR}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The extended description, below the synopsis above.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Four interactive console programs for studying queueing theory. Each one
asks, in Portuguese, for the parameters of one model, shows the model's
measures on a text screen and writes the entries and results of every run
into a plain-text report in the current directory:
 finqueue    M/M/1/K, one server with a finite capacity
 tracequeue  M/M/1 simulated customer by customer, with a trace
 multiqueue  M/M/c with unlimited waiting room (Erlang C)
 lossqueue   M/M/c/c, the loss system (Erlang B)
The programs also read their answers from a pipe, one per line. Manual
pages in English and Brazilian Portuguese describe every entry, formula
and report.")

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git$" "/\\\\.git/" "/build[^/]*/" "\\\\.out$")
include(CPack)
