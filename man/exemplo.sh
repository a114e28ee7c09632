#!/usr/bin/env bash
# Runs the piped example of one manual page and compares the report that the
# program writes with the report the page shows. The page shows, in its
# EXAMPLES section,
#       $ printf 'INPUT' | PROGRAM > /dev/null
#       $ cat REPORT
#       the report, line by line
# and the rendered page (tabs expanded to every 8 columns from the block's
# indent) must hold exactly what the program writes.
#
#   bash exemplo.sh GROFF PAGE PROGRAM
# Exits 77 (skipped) when groff is not installed.
set -euo pipefail
groff=$1
pagina=$2
programa=$3
nome=$(basename "$programa")

if [[ ! -x $groff ]]; then
    echo "groff not found: example check skipped (Debian: apt-get install groff-base)"
    exit 77
fi

texto=$("$groff" -k -man -Tutf8 -P-cbou -rLL=78n "$pagina" 2>/dev/null)

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf '%s\n' "$texto" > "$tmp/pagina.txt"

# The example as the page shows it: the input, the report's name, the report.
LC_ALL=C.UTF-8 awk -v nome="$nome" -v dir="$tmp" '
    function recuo(s) { match(s, /^ */); return RLENGTH }
    estado == 0 && $0 ~ "^ *\\$ printf \x27[^\x27]*\x27 \\| " nome " > /dev/null$" {
        entrada = $0
        sub(/^ *\$ printf \x27/, "", entrada)
        sub(/\x27.*$/, "", entrada)
        printf "%s", entrada > (dir "/entrada")
        estado = 1
        next
    }
    estado == 1 {
        if ($0 !~ /^ *\$ cat [^ ]+$/) { exit 1 }
        margem = recuo($0)
        relatorio = $0
        sub(/^ *\$ cat /, "", relatorio)
        print relatorio > (dir "/nome")
        estado = 2
        next
    }
    estado == 2 {
        if ($0 != "" && recuo($0) < margem) { exit 0 }
        linhas[++n] = substr($0, margem + 1)
    }
    END {
        while (n > 0 && linhas[n] == "") { n-- }
        for (i = 1; i <= n; i++) { print linhas[i] > (dir "/mostrado") }
        if (estado != 2 || n == 0) { exit 1 }
    }' "$tmp/pagina.txt" || {
    echo "$pagina: no piped example of $nome with its report"
    exit 1
}

relatorio=$(cat "$tmp/nome")
mkdir "$tmp/execucao"
# The page writes the input as printf's format, with \n for each line end.
# shellcheck disable=SC2059
(cd "$tmp/execucao" && printf "$(cat "$tmp/entrada")" | "$programa" > /dev/null)
# The report may end without a line end; the page's copy always has one.
{ cat "$tmp/execucao/$relatorio"; [[ -z $(tail -c 1 "$tmp/execucao/$relatorio") ]] || echo; } |
    expand -t 8 | sed 's/ *$//' > "$tmp/escrito"
sed 's/ *$//' "$tmp/mostrado" > "$tmp/mostrado.limpo"
if ! diff -u "$tmp/mostrado.limpo" "$tmp/escrito"; then
    echo "$pagina: the example report differs from what $nome writes (- page, + program)"
    exit 1
fi
echo "$pagina: the example report is what $nome writes"
