#!/usr/bin/env bash
# Send to Calculator in the real editor under Xvfb, a simulated TI-83 Plus at the far end of the
# virtual link (the test hook FONTEDIT_TEST_CABLE=vti): File > Send to Calculator, a name typed, Archive
# picked in the dialog, and the calculator must receive the program fontconv writes, byte for byte.
set -euo pipefail
editor=$1
fontconv=$2
calculator=$3
source_dir=$4
work=$(mktemp -d)
. "$(dirname "$0")/xvfb_session.sh"
start_xvfb

mkdir "$work/run"
cp "$source_dir/data/default.8xfont" "$work/run/start.8xfont"
cd "$work/run"

# The calculator first: its end of the link must be open before the editor's.
"$calculator" take "$work/run/received" >"$work/calculator.out" 2>"$work/calculator.err" &
calculator_pid=$!
for _ in $(seq 100); do grep -q ready "$work/calculator.out" 2>/dev/null && break; sleep 0.1; done
grep -q ready "$work/calculator.out" || fail "the simulated calculator did not start: $(cat "$work/calculator.err")"

export FONTEDIT_TEST_CABLE=vti
start_editor "$editor" start.8xfont

# File > Send to Calculator(&L)..., the name asked as Compile asks it.
xdotool key alt+f
sleep 0.4
xdotool key l
sleep 1
xdotool search --onlyvisible --name '^Send to Calculator$' >/dev/null || fail "no name question"
xdotool type --delay 40 'E2e'
xdotool key Return
sleep 1
# The dialog: Archive (Alt+A), then Send (Enter).
xdotool search --onlyvisible --name '^Send to Calculator$' >/dev/null || fail "no Send dialog"
xdotool key alt+a
sleep 0.3
shot "$(xdotool search --onlyvisible --name '^Send to Calculator$' | head -n 1)" dialog
xdotool key Return

# The calculator takes the program and ends.
for _ in $(seq 300); do kill -0 "$calculator_pid" 2>/dev/null || break; sleep 0.1; done
calculator_status=0
wait "$calculator_pid" || calculator_status=$?
[ "$calculator_status" -eq 0 ] || fail "the calculator did not take the program ($calculator_status): $(cat "$work/calculator.err")"

# What it received: the header as the .8xp holds it (bytes 57 to 68), the archive flag 80h, the data
# (bytes 72 to 1876).
"$fontconv" --name E2E start.8xfont e2e.8xp
{ tail -c +58 e2e.8xp | head -c 12; printf '\200'; tail -c +73 e2e.8xp | head -c 1805; } >expected
cmp -s received expected || fail "the calculator received other bytes than fontconv's .8xp holds"

# The box that says so, closed with Enter.
sleep 1
box=$(xdotool search --onlyvisible --name '^Send to Calculator$' | head -n 1) || true
[ -n "$box" ] || fail "no box told the outcome"
shot "$box" told
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
sleep 0.5

exit_through_menu "$window"
echo "send end to end: every check passed"
