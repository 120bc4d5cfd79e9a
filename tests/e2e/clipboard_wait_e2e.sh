#!/usr/bin/env bash
# Paste from Other Programs in the real editor while another program owns the X clipboard and never
# answers (x_clipboard_owner silent): Ctrl+Shift+V must show the "Error" box after one wait of about
# 3 seconds (under 5: QClipboard's own wait is 5 seconds for each thing it asks), under a busy cursor
# that is gone once the box is closed; the font must stay as it was, and the editor go on working.
set -euo pipefail
editor=$1
owner=$2
source_dir=$3
work=$(mktemp -d)
. "$(dirname "$0")/xvfb_session.sh"
owner_pid=""
trap '[ -n "$owner_pid" ] && kill "$owner_pid" 2>/dev/null; session_cleanup' EXIT
start_xvfb

mkdir "$work/run"
cp "$source_dir/data/default.8xfont" "$work/run/start.8xfont"
cd "$work/run"
start_editor "$editor" start.8xfont

# The pointer rests on the sheet, so that the cursor on the screen is the window's.
xdotool mousemove $((win_x + 100)) $((win_y + menu_h + 100))
sleep 0.3
cursor_before=$("$owner" cursor)

"$owner" --report-cursor silent >"$work/owner.log" 2>&1 &
owner_pid=$!
for _ in $(seq 100); do grep -q '^ready$' "$work/owner.log" && break; sleep 0.1; done
grep -q '^ready$' "$work/owner.log" || fail "the other program did not take the clipboard"

xdotool windowfocus --sync "$window"
start_ns=$(date +%s%N)
xdotool key ctrl+shift+v
box=""
for _ in $(seq 400); do
    box=$(xdotool search --onlyvisible --name '^Error$' 2>/dev/null | head -n 1) || true
    [ -n "$box" ] && break
    sleep 0.025
done
waited_ms=$((($(date +%s%N) - start_ns) / 1000000))
[ -n "$box" ] || fail "no Error box within 10 seconds"
echo "the box came after $waited_ms ms"
[ "$waited_ms" -ge 2000 ] || fail "the box came after $waited_ms ms: the paste did not wait for the other program"
[ "$waited_ms" -lt 5000 ] || fail "the box came after $waited_ms ms: more than one wait of 3 seconds"

cursor_during=$(sed -n 's/^cursor //p' "$work/owner.log")
[ -n "$cursor_during" ] || fail "the other program saw no request"
[ "$cursor_during" != "$cursor_before" ] || fail "no busy cursor while the paste waited"

# The box closed: the cursor is the window's again, and the font is as it was.
xdotool windowfocus --sync "$box"
xdotool key Return
sleep 0.5
[ -z "$(xdotool search --onlyvisible --name '^Error$' 2>/dev/null)" ] || fail "the box is still open"
[ "$("$owner" cursor)" = "$cursor_before" ] || fail "the busy cursor stayed after the paste"
shot "$window" after
different=$(compare -metric AE "$work/start.png" "$work/after.png" null: 2>&1 || true)
[ "$different" = "0" ] || fail "the window differs from before the paste in $different pixels"

kill "$owner_pid"
owner_pid=""
exit_through_menu "$window"
echo "clipboard wait end to end: every check passed"
