#!/usr/bin/env bash
# Installs the build into a scratch root, as cmake --install puts it, indexes
# its manual pages with mandb there and checks them as a user finds them:
#   - man filas shows the English page under LC_ALL=C and the Portuguese one
#     under LC_ALL=pt_BR.UTF-8 and with man -L pt_BR; LANG=pt_BR, where no
#     such locale is generated, gives the English page;
#   - apropos fila and apropos queue, under LC_ALL=C, find the four programs
#     and filas(7).
# The pt_BR.UTF-8 locale is the system's, or else one made by localedef in the
# scratch directory (LOCPATH).
#
#   bash procura.sh CMAKE BUILD MAN MANDB APROPOS LOCALEDEF
# A tool that is not installed is passed as an empty or missing path; without
# man-db the script exits 77 (skipped).
set -euo pipefail
cmake=$1
build=$2
man=$3
mandb=$4
apropos=$5
localedef=$6

for ferramenta in "$man" "$mandb" "$apropos"; do
    if [[ ! -x $ferramenta ]]; then
        echo "man-db is not installed (Debian: man-db): skipped"
        exit 77
    fi
done

raiz=$(mktemp -d)
trap 'rm -rf "$raiz"' EXIT
falhou=0
problema() {
    echo "$1"
    if [[ -n ${2-} ]]; then
        printf '%s\n' "$2"
    fi
    falhou=1
}

DESTDIR="$raiz/instalado" "$cmake" --install "$build" --prefix /usr > /dev/null
paginas="$raiz/instalado/usr/share/man"
for pagina in man7/filas.7.gz pt_BR/man7/filas.7.gz; do
    [[ -f $paginas/$pagina ]] || problema "not installed: share/man/$pagina"
done
indice=$("$mandb" -q "$paginas" 2>&1) || problema "mandb fails" "$indice"

export MANPATH=$paginas MANPAGER=cat MANWIDTH=80
unset LANGUAGE LC_MESSAGES

# The first lines of man filas: the header and the name of the first section.
cabecalho() {
    "$@" filas 2>/dev/null | head -n 3 | sed 's/  */ /g' | tr '\n' '|' || true
}
ingles='FILAS(7) Miscellaneous Information Manual FILAS(7)||NAME|'
portugues='FILAS(7) Manual de Informações Diversas FILAS(7)||NOME|'

mostrada=$(LC_ALL=C cabecalho "$man")
[[ $mostrada == "$ingles" ]] || problema "LC_ALL=C man filas does not show the English page" "$mostrada"
mostrada=$(LC_ALL=C.UTF-8 cabecalho "$man" -L pt_BR)
[[ $mostrada == "$portugues" ]] ||
    problema "man -L pt_BR filas does not show the Portuguese page" "$mostrada"
if LC_ALL=pt_BR locale 2>&1 | grep -q 'Cannot set'; then
    mostrada=$(LC_ALL='' LANG=pt_BR cabecalho "$man")
    [[ $mostrada == "$ingles" ]] ||
        problema "LANG=pt_BR man filas, with no such locale, does not show the English page" \
            "$mostrada"
fi

if ! LC_ALL=pt_BR.UTF-8 locale 2>&1 | grep -q 'Cannot set'; then
    echo "the system's pt_BR.UTF-8 locale"
elif [[ -x $localedef ]] && "$localedef" -i pt_BR -f UTF-8 "$raiz/pt_BR.UTF-8" 2>/dev/null; then
    export LOCPATH=$raiz
    echo "a pt_BR.UTF-8 locale made by localedef"
else
    problema "no pt_BR.UTF-8 locale, and localedef cannot make one (Debian: locales)"
fi
mostrada=$(LC_ALL=pt_BR.UTF-8 cabecalho "$man")
[[ $mostrada == "$portugues" ]] ||
    problema "LC_ALL=pt_BR.UTF-8 man filas does not show the Portuguese page" "$mostrada"
unset LOCPATH

for palavra in fila queue; do
    achadas=$(LC_ALL=C "$apropos" "$palavra" 2>&1 | sed 's/ - .*//; s/  *$//' | sort) || true
    esperadas=$(printf '%s\n' "filas (7)" "finqueue (1)" "lossqueue (1)" "multiqueue (1)" \
        "tracequeue (1)")
    [[ $achadas == "$esperadas" ]] ||
        problema "apropos $palavra finds other pages than the four programs and filas(7):" \
            "$(diff <(printf '%s\n' "$esperadas") <(printf '%s\n' "$achadas") || true)"
done

((falhou == 0)) || exit 1
echo "man filas in both languages, apropos fila and apropos queue: ok"
