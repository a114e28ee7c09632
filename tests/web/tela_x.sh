#!/bin/sh
# Runs a test on an X display of its own, and returns only once that
# display's server has ended too:
#
#   tela_x.sh /usr/bin/xvfb-run -a -s "-screen 0 1920x1080x24" node test.mjs ...
#
# xvfb-run signals its Xvfb at the end and does not wait for it, so on a busy
# machine the server outlived the test, and the check of what the tests
# left found it. Its authority file, in a folder of this run, names the
# server (Xvfb's "-auth FILE"); the wait for it ends within 30 s.
xvfb_run=$1
shift
pasta=$(mktemp -d "${TMPDIR:-/tmp}/tela_x.XXXXXX") || exit 1
autoridade=$pasta/Xauthority
"$xvfb_run" -f "$autoridade" "$@"
status=$?
espera=0
while pgrep -f -- "-auth $autoridade" >/dev/null && [ "$espera" -lt 300 ]; do
    sleep 0.1
    espera=$((espera + 1))
done
if pgrep -f -- "-auth $autoridade" >/dev/null; then
    echo "tela_x.sh: the X server of $autoridade did not end in 30 s; ended now" >&2
    pkill -KILL -f -- "-auth $autoridade"
fi
rm -rf "$pasta"
exit "$status"
