#!/usr/bin/env bash
# tracequeue with 32767 arrivals: its CPU time beside the CPU time of copying
# the same bytes with cat (the screen output to /dev/null, the report to a
# file), their ratio, and the program's peak resident memory.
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

read -r cpu_programa pico < <("$mede" "$repeticoes" "$tmp/programa" "$tmp/entrada" /dev/null "$programa")
read -r cpu_tela _ < <("$mede" "$repeticoes" "$tmp/tela" /dev/null /dev/null cat "$tmp/tela.txt")
read -r cpu_relatorio _ < <("$mede" "$repeticoes" "$tmp/relatorio" /dev/null "$tmp/copia.out" cat "$tmp/relatorio.txt")

awk -v p="$cpu_programa" -v t="$cpu_tela" -v r="$cpu_relatorio" -v m="$pico" \
    -v bt="$(stat -c %s "$tmp/tela.txt")" -v br="$(stat -c %s "$tmp/relatorio.txt")" 'BEGIN {
    printf "bytes: screen %d, report %d\n", bt, br
    printf "tracequeue CPU time: %.2f ms per run\n", p
    printf "cat CPU time:        %.2f ms per run (screen %.2f + report %.2f)\n", t + r, t, r
    printf "ratio:               %.2f\n", p / (t + r)
    printf "peak resident:       %d KiB\n", m
}'
