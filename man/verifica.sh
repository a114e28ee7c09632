#!/usr/bin/env bash
# Checks one configured manual page:
#   - groff renders it with no warning of any kind (-ww);
#   - every section that the pages promise is there;
#   - on an 80-column terminal no line is wider than 80 columns.
#
#   bash verifica.sh GROFF PAGE
# Exits 77 (skipped) when groff is not installed.
set -euo pipefail
groff=$1
pagina=$2

if [[ ! -x $groff ]]; then
    echo "groff not found: page check skipped (Debian: apt-get install groff-base)"
    exit 77
fi

avisos=$("$groff" -k -man -ww -z -Tutf8 "$pagina" 2>&1 >/dev/null)
if [[ -n $avisos ]]; then
    echo "$pagina: groff warns:"
    printf '%s\n' "$avisos"
    exit 1
fi

if [[ $pagina == */pt_BR/* ]]; then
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
((falta == 0)) || exit 1

# As man shows it on an 80-column terminal: plain text, no bold or underline.
texto=$("$groff" -k -man -Tutf8 -P-cbou -rLL=78n "$pagina" 2>/dev/null)
# Continuation bytes of UTF-8 take no column.
largas=$(printf '%s\n' "$texto" | LC_ALL=C sed 's/[\x80-\xbf]//g' |
    LC_ALL=C awk 'length($0) > 80 { print NR ": " $0 }')
if [[ -n $largas ]]; then
    echo "$pagina: lines wider than 80 columns:"
    printf '%s\n' "$largas"
    exit 1
fi
echo "$pagina: ok"
