# The site's service worker (SAIDA) from its model (MODELO): the list of the
# site's files (LISTA, one path relative to SITE a line) and a digest of
# all of them, which names the cache, so that any change of any file makes
# the browsers take the whole new site.
#
#   cmake -DSITE=... -DLISTA=... -DMODELO=... -DSAIDA=... -P trabalhador.cmake
file(STRINGS ${LISTA} arquivos)
set(resumos "")
set(FILAS_ARQUIVOS_SITE "")
foreach(arquivo IN LISTS arquivos)
  file(SHA256 ${SITE}/${arquivo} resumo)
  string(APPEND resumos "${resumo} ${arquivo}\n")
  if(NOT FILAS_ARQUIVOS_SITE STREQUAL "")
    string(APPEND FILAS_ARQUIVOS_SITE ",\n  ")
  endif()
  string(APPEND FILAS_ARQUIVOS_SITE "'${arquivo}'")
endforeach()
string(SHA256 FILAS_VERSAO_SITE "${resumos}")
string(SUBSTRING "${FILAS_VERSAO_SITE}" 0 16 FILAS_VERSAO_SITE)
configure_file(${MODELO} ${SAIDA} @ONLY)
