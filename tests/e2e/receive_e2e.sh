#!/usr/bin/env bash
# Receive from Calculator in the real editor under Xvfb, a simulated TI-83 Plus at the far end of the
# virtual link (the test hook FONTEDIT_TEST_CABLE=vti) holding a font program fontconv compiled: File >
# Receive from Calculator, the dialog's Receive, the font program chosen, then Save As; the file saved
# must be the font the program holds, byte for byte. Then SIGTERM while a slow calculator sends: the
# reception stops as after Cancel and the editor ends within 3 seconds, its unsaved work kept.
set -euo pipefail
editor=$1
fontconv=$2
calculator=$3
source_dir=$4
work=$(mktemp -d)
. "$(dirname "$0")/xvfb_session.sh"
start_xvfb

mkdir "$work/run"
cd "$work/run"
write_clear_font start.8xfont
# The calculator holds the default font, compiled as E2E.
"$fontconv" --name E2E "$source_dir/data/default.8xfont" e2e.8xp
"$fontconv" e2e.8xp expected.8xfont

"$calculator" hold "$work/run/unused" e2e.8xp >"$work/calculator.out" 2>"$work/calculator.err" &
calculator_pid=$!
for _ in $(seq 100); do grep -q ready "$work/calculator.out" 2>/dev/null && break; sleep 0.1; done
grep -q ready "$work/calculator.out" || fail "the simulated calculator did not start: $(cat "$work/calculator.err")"

export FONTEDIT_TEST_CABLE=vti
start_editor "$editor" start.8xfont

# File > Receive from Calculator(&R)...: the cable dialog, then Receive (Enter).
xdotool key alt+f
sleep 0.4
xdotool key r
sleep 1
dialog=$(xdotool search --onlyvisible --name '^Receive from Calculator$' | head -n 1) || true
[ -n "$dialog" ] || fail "no Receive dialog"
shot "$dialog" dialog
xdotool key Return

# The list of font programs: E2E, opened with Enter.
for _ in $(seq 100); do grep -q 'sent E2E' "$work/calculator.out" && break; sleep 0.1; done
grep -q 'sent E2E' "$work/calculator.out" || fail "the calculator did not send E2E: $(cat "$work/calculator.err")"
sleep 1
choice=$(xdotool search --onlyvisible --name '^Receive from Calculator$' | head -n 1) || true
[ -n "$choice" ] || fail "no list of font programs"
shot "$choice" choice
xdotool windowfocus --sync "$choice" 2>/dev/null || true
xdotool key Return
sleep 1

# File > Save As...: the working font is now the program's.
xdotool windowfocus --sync "$window"
xdotool key alt+f
sleep 0.4
xdotool key s
sleep 1
save=$(xdotool search --onlyvisible --name '^Save to 8xfont file\.\.\.$' | head -n 1) || true
[ -n "$save" ] || fail "no Save As dialog"
xdotool type --delay 20 "$work/run/saved"
xdotool key Return
sleep 1
[ -f saved.8xfont ] || fail "Save As wrote no saved.8xfont"
cmp -s saved.8xfont expected.8xfont || fail "the font received is not the one the calculator holds"

kill "$calculator_pid" 2>/dev/null || true
exit_through_menu "$window"
wait "$calculator_pid" 2>/dev/null || true

# SIGTERM while the calculator sends one byte every 3 ms (1805 bytes of data: more than 5 seconds).
export XDG_DATA_HOME="$work/data-signal"
"$calculator" hold-slow "$work/run/unused" e2e.8xp >"$work/calculator.out" 2>"$work/calculator.err" &
calculator_pid=$!
for _ in $(seq 100); do grep -q ready "$work/calculator.out" 2>/dev/null && break; sleep 0.1; done
grep -q ready "$work/calculator.out" || fail "the slow calculator did not start: $(cat "$work/calculator.err")"
start_editor "$editor" start.8xfont
xdotool mousemove $((win_x + 35)) $((win_y + menu_h + 38)) click 1 # unsaved work: one dot set
sleep 0.3
xdotool key alt+f
sleep 0.4
xdotool key r
sleep 1
xdotool search --onlyvisible --name '^Receive from Calculator$' >/dev/null || fail "no Receive dialog"
xdotool key Return
sleep 1.5
start_ns=$(date +%s%N)
kill -TERM "$editor_pid"
for _ in $(seq 200); do kill -0 "$editor_pid" 2>/dev/null || break; sleep 0.05; done
ended_ms=$((($(date +%s%N) - start_ns) / 1000000))
kill -0 "$editor_pid" 2>/dev/null && fail "SIGTERM: the editor still runs 10 s after the signal"
status=0
wait "$editor_pid" || status=$?
editor_pid=""
echo "SIGTERM while receiving: the editor ended $ended_ms ms after the signal, with status $status"
[ "$ended_ms" -lt 3000 ] || fail "SIGTERM while receiving: the editor took $ended_ms ms to end"
[ "$status" -eq 0 ] || fail "SIGTERM while receiving: exit status $status, expected 0"
copy=$(find "$XDG_DATA_HOME/fontedit/recovery" -name '*.8xfont' 2>/dev/null)
[ "$(echo "$copy" | grep -c .)" -eq 1 ] || fail "SIGTERM while receiving: expected one copy, found: $copy"
[ "$(grep -c '^ 0 ' "$copy" || true)" -eq 1 ] || fail "SIGTERM while receiving: the copy is not the unsaved work"
kill "$calculator_pid" 2>/dev/null || true
echo "receive end to end: every check passed"
