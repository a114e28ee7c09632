#!/usr/bin/env bash
# tracequeue with 32767 arrivals: its CPU time beside the CPU time of copying
# the same bytes with cat (the screen output to /dev/null, the report to a
# file), their ratio, and the program's peak resident memory. The three are
# run side by side, one after the other in every repetition, so a change in
# the machine's load falls on all three; the figures are the medians.
#
#   bash bench/tracequeue.sh [build directory]   (default: build)
set -euo pipefail
build=${1:-build}
programa=$(realpath "$build/tracequeue/tracequeue")
mede=$(realpath "$build/bench/mede")
repeticoes=${REPETICOES:-30}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf '32767\n0.9\n1\n\nn\n' > "$tmp/entrada"
mkdir "$tmp/programa" "$tmp/tela" "$tmp/relatorio" "$tmp/amostra"

# One run to keep the bytes that cat will copy.
(cd "$tmp/amostra" && "$programa" < "$tmp/entrada" > "$tmp/tela.txt")
cp "$tmp/amostra/fila_saida.out" "$tmp/relatorio.txt"

for ((r = 0; r < repeticoes; r++)); do
    mkdir "$tmp/programa/$r" "$tmp/tela/$r" "$tmp/relatorio/$r"
    read -r cpu_programa pico < <("$mede" 1 "$tmp/programa/$r" "$tmp/entrada" /dev/null "$programa")
    read -r cpu_tela _ < <("$mede" 1 "$tmp/tela/$r" /dev/null /dev/null cat "$tmp/tela.txt")
    read -r cpu_relatorio _ < <("$mede" 1 "$tmp/relatorio/$r" /dev/null "$tmp/copia.out" \
        cat "$tmp/relatorio.txt")
    echo "$cpu_programa $cpu_tela $cpu_relatorio $pico"
done > "$tmp/medidas"

awk -v bt="$(stat -c %s "$tmp/tela.txt")" -v br="$(stat -c %s "$tmp/relatorio.txt")" '
function mediana(v, n,    i, j, t) {
    for (i = 2; i <= n; i++) {
        t = v[i]
        for (j = i - 1; j >= 1 && v[j] > t; j--) v[j + 1] = v[j]
        v[j + 1] = t
    }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}
{ n++; p[n] = $1; t[n] = $2; r[n] = $3; c[n] = $2 + $3; if ($4 > m) m = $4 }
END {
    mp = mediana(p, n); mt = mediana(t, n); mr = mediana(r, n); mc = mediana(c, n)
    printf "bytes: screen %d, report %d\n", bt, br
    printf "tracequeue CPU time: %.2f ms per run (median of %d)\n", mp, n
    printf "cat CPU time:        %.2f ms per run (screen %.2f + report %.2f)\n", mc, mt, mr
    printf "ratio:               %.2f\n", mp / mc
    printf "peak resident:       %d KiB\n", m
}' "$tmp/medidas"
