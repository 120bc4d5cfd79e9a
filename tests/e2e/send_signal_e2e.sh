#!/usr/bin/env bash
# SIGTERM and SIGINT while the real editor sends to a slow calculator (the simulated TI-83 Plus reading
# the data one byte every 3 ms, at the far end of the virtual link: FONTEDIT_TEST_CABLE=vti). The
# signal comes once the data has begun to go out: the send stops as after Cancel, the editor ends
# within 3 seconds with status 0, the copy of its unsaved work is kept, and the calculator does not
# store the program.
set -euo pipefail
editor=$1
calculator=$2
work=$(mktemp -d)
. "$(dirname "$0")/xvfb_session.sh"
calculator_pid=""
trap 'if [ -n "$calculator_pid" ]; then kill "$calculator_pid" 2>/dev/null || true; fi; session_cleanup' EXIT
start_xvfb

mkdir "$work/run"
write_clear_font "$work/run/start.8xfont"
cd "$work/run"
export FONTEDIT_TEST_CABLE=vti

# The editor as a terminal starts it: a background job of a script would ignore SIGINT, and the editor
# leaves a signal ignored at its start ignored.
printf '#!/bin/sh\nexec env --default-signal=INT "%s" "$@"\n' "$editor" >"$work/editor"
chmod +x "$work/editor"

# client (x, y) -> a click on the screen; the sheet dot (0, 0) of character 17 is at client (35, 37).
click_client() { xdotool mousemove $((win_x + $1)) $((win_y + menu_h + $2)) click 1; }
copies() { find "$XDG_DATA_HOME/fontedit/recovery" -name '*.8xfont' 2>/dev/null | sort; }

for signal in TERM INT; do
    export XDG_DATA_HOME="$work/data-$signal"
    rm -f received
    "$calculator" slow "$work/run/received" >"$work/calculator.out" 2>"$work/calculator.err" &
    calculator_pid=$!
    for _ in $(seq 100); do grep -q ready "$work/calculator.out" 2>/dev/null && break; sleep 0.1; done
    grep -q ready "$work/calculator.out" || fail "the simulated calculator did not start: $(cat "$work/calculator.err")"

    start_editor "$work/editor" start.8xfont
    click_client 35 38 # unsaved work: one dot set
    sleep 0.3

    # File > Send to Calculator(&L)..., a name, and Send in the dialog.
    xdotool key alt+f
    sleep 0.4
    xdotool key l
    sleep 1
    xdotool search --onlyvisible --name '^Send to Calculator$' >/dev/null || fail "SIG$signal: no name question"
    xdotool type --delay 40 'Sig'
    xdotool key Return
    sleep 1
    xdotool search --onlyvisible --name '^Send to Calculator$' >/dev/null || fail "SIG$signal: no Send dialog"
    xdotool key Return

    # Once the data has begun to reach the calculator, the signal.
    for _ in $(seq 200); do grep -q '^data$' "$work/calculator.out" && break; sleep 0.05; done
    grep -q '^data$' "$work/calculator.out" || fail "SIG$signal: the data never began: $(cat "$work/calculator.err")"
    sleep 0.3
    start_ns=$(date +%s%N)
    kill -"$signal" "$editor_pid"
    for _ in $(seq 200); do kill -0 "$editor_pid" 2>/dev/null || break; sleep 0.05; done
    ended_ms=$((($(date +%s%N) - start_ns) / 1000000))
    kill -0 "$editor_pid" 2>/dev/null && fail "SIG$signal: the editor still runs 10 s after the signal"
    status=0
    wait "$editor_pid" || status=$?
    editor_pid=""
    echo "SIG$signal: the editor ended $ended_ms ms after the signal, with status $status"
    [ "$ended_ms" -lt 3000 ] || fail "SIG$signal: the editor took $ended_ms ms to end"
    [ "$status" -eq 0 ] || fail "SIG$signal: exit status $status, expected 0 as after Exit"

    # The copy of the unsaved work is kept, the dot in it.
    copy=$(copies)
    [ "$(echo "$copy" | grep -c .)" -eq 1 ] || fail "SIG$signal: expected one copy, found: $copy"
    [ "$(grep -c '^ 0 ' "$copy" || true)" -eq 1 ] || fail "SIG$signal: the copy does not hold the dot set"

    # The calculator did not store the program.
    calculator_status=0
    for _ in $(seq 200); do kill -0 "$calculator_pid" 2>/dev/null || break; sleep 0.05; done
    wait "$calculator_pid" || calculator_status=$?
    calculator_pid=""
    [ "$calculator_status" -eq 3 ] || fail "SIG$signal: the calculator ended with $calculator_status, not 3 (did not take): $(cat "$work/calculator.err")"
    [ ! -e received ] || fail "SIG$signal: the calculator stored the program"
done
echo "send ended by signals end to end: every check passed"
