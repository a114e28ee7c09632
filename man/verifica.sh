#!/usr/bin/env bash
# Checks one configured manual page:
#   - a page that is not plain ASCII is UTF-8 and says so on its first line,
#     where preconv and man-db read the encoding;
#   - groff renders it with no warning of any kind (-ww), on a terminal and
#     on its default device; mandoc's lint finds no warning or error; man -l
#     shows it with groff's warnings on and none is given;
#   - its NAME line, as mandb indexes it, holds the words that apropos is
#     asked for: "fila", and on the English pages "queue" too;
#   - every section that the pages of its section promise is there;
#   - on an 80-column terminal no line is wider than 80 columns.
#
#   bash verifica.sh GROFF MANDOC MAN LEXGROG PAGE
# A tool that is not installed is passed as an empty or missing path; its
# checks are left out and the script exits 77 (skipped) once the others pass.
set -euo pipefail
groff=$1
mandoc=$2
man=$3
lexgrog=$4
pagina=$5

faltou=()
falhou=0
problema() {
    echo "$pagina: $1"
    if [[ -n ${2-} ]]; then
        printf '%s\n' "$2"
    fi
    falhou=1
}

if LC_ALL=C grep -qP '[^\x00-\x7f]' "$pagina"; then
    if ! iconv -f UTF-8 -t UTF-8 "$pagina" >/dev/null 2>&1; then
        problema "not valid UTF-8"
    fi
    if [[ $(head -n 1 "$pagina") != '.\" -*- coding: UTF-8 -*-' ]]; then
        problema "not ASCII, and the first line is not the encoding line" \
            '.\" -*- coding: UTF-8 -*-'
    fi
fi

if [[ -x $groff ]]; then
    # On a terminal, and on groff's default device (PostScript).
    for dispositivo in -Tutf8 -Tps; do
        avisos=$("$groff" -k -man -ww -z "$dispositivo" "$pagina" 2>&1 >/dev/null) ||
            problema "groff -k -man -ww -z $dispositivo fails"
        [[ -z $avisos ]] || problema "groff -k -man -ww -z $dispositivo warns:" "$avisos"
    done
else
    faltou+=("groff (Debian: groff-base)")
fi

if [[ -x $mandoc ]]; then
    avisos=$("$mandoc" -Tlint -Wwarning "$pagina" 2>&1) || problema "mandoc -Tlint fails"
    [[ -z $avisos ]] || problema "mandoc -Tlint -Wwarning warns:" "$avisos"
else
    faltou+=("mandoc (Debian: mandoc)")
fi

if [[ -x $man ]]; then
    avisos=$(LC_ALL=C.UTF-8 MANWIDTH=80 MANPAGER=cat "$man" --warnings=w -l "$pagina" 2>&1 \
        >/dev/null) || problema "man -l fails"
    [[ -z $avisos ]] || problema "man --warnings=w -l warns:" "$avisos"
else
    faltou+=("man (Debian: man-db)")
fi

if [[ -x $lexgrog ]]; then
    # In English both words: apropos under the C locale reads the English
    # pages only.
    if [[ $pagina == */pt_BR/* ]]; then
        palavras=(fila)
    else
        palavras=(queue fila)
    fi
    indice=$("$lexgrog" "$pagina" 2>&1) || problema "lexgrog finds no NAME line" "$indice"
    for palavra in "${palavras[@]}"; do
        [[ $indice == *"$palavra"* ]] || problema "the NAME line does not say $palavra" "$indice"
    done
else
    faltou+=("lexgrog (Debian: man-db)")
fi

# A program's page (section 1), or the package's (section 7).
if [[ $pagina == *.7 && $pagina == */pt_BR/* ]]; then
    secoes=("NOME" "DESCRIÇÃO" "ARQUIVOS" "VEJA TAMBÉM")
elif [[ $pagina == *.7 ]]; then
    secoes=("NAME" "DESCRIPTION" "FILES" "SEE ALSO")
elif [[ $pagina == */pt_BR/* ]]; then
    secoes=("NOME" "SINOPSE" "DESCRIÇÃO" "DIÁLOGO" "ENTRADA POR PIPE" "RELATÓRIO"
            "STATUS DE SAÍDA" "AMBIENTE" "EXEMPLOS" "NOTAS" "VEJA TAMBÉM")
else
    secoes=("NAME" "SYNOPSIS" "DESCRIPTION" "DIALOGUE" "PIPED INPUT" "REPORT"
            "EXIT STATUS" "ENVIRONMENT" "EXAMPLES" "NOTES" "SEE ALSO")
fi
falta=0
for secao in "${secoes[@]}"; do
    if ! grep -qxF -e ".SH $secao" -e ".SH \"$secao\"" "$pagina"; then
        echo "$pagina: no section $secao"
        falta=1
    fi
done
((falta == 0)) || falhou=1

# As man shows it on an 80-column terminal: plain text, no bold or underline.
if [[ -x $groff ]]; then
    texto=$("$groff" -k -man -Tutf8 -P-cbou -rLL=78n "$pagina" 2>/dev/null)
    # Continuation bytes of UTF-8 take no column.
    largas=$(printf '%s\n' "$texto" | LC_ALL=C sed 's/[\x80-\xbf]//g' |
        LC_ALL=C awk 'length($0) > 80 { print NR ": " $0 }')
    [[ -z $largas ]] || problema "lines wider than 80 columns:" "$largas"
fi

((falhou == 0)) || exit 1
if ((${#faltou[@]})); then
    echo "$pagina: ok, but not checked with ${faltou[*]}: skipped"
    exit 77
fi
echo "$pagina: ok"
