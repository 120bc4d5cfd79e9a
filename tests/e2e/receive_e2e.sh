#!/usr/bin/env bash
# Receive from Calculator in the real editor under Xvfb, a simulated TI-83 Plus at the far end of the
# virtual link (the test hook FONTEDIT_TEST_CABLE=vti) holding a font program fontconv compiled: File >
# Receive from Calculator, the dialog's Receive, the font program chosen, then Save As; the file saved
# must be the font the program holds, byte for byte.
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
echo "receive end to end: every check passed"
