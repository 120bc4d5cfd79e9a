#!/usr/bin/env bash
# Starts fontedit in its own Xvfb display, clicks, types and looks at the screen.
set -euo pipefail
editor=$1
source_dir=$2
work=$(mktemp -d)
. "$(dirname "$0")/xvfb_session.sh"
start_xvfb

# Start on a copy of an all-clear font so every dot starts white; no readme.html here.
mkdir "$work/run"
write_clear_font "$work/run/start.8xfont"
cd "$work/run"
# The client area starts below the menu bar, found as the sheet's top red row at sheet x = 31.
start_editor "$editor" start.8xfont
[ "$win_w" -eq 576 ] || fail "window width $win_w, expected the client width 576"
[ -n "$menu_h" ] || fail "sheet grid not found"
[ $((win_h - menu_h)) -eq 569 ] || fail "client height $((win_h - menu_h)), expected 569"
echo "window ${win_w}x${win_h}, menu bar $menu_h, client 576x$((win_h - menu_h))"

# client (x, y) -> screen
click_client() { xdotool mousemove $((win_x + $1)) $((win_y + menu_h + $2)) click "${3:-1}"; sleep 0.3; }
# Sheet dot (0, 0) of character 17 is painted at client x 34..37, y 36..39 (sheet x 26..29 + 8).
dot_x=35 dot_y=$((menu_h + 37))
[ "$(pixel start $dot_x $dot_y)" = "FFFFFF" ] || fail "dot of 17 not white at start"

click_client 35 38
shot "$window" pressed
[ "$(pixel pressed $dot_x $dot_y)" = "000000" ] || fail "a left press did not set the dot"
# 17 is current: its frame column x = 25 (client 33) is lime.
[ "$(pixel pressed 33 $((menu_h + 50)))" = "00FF00" ] || fail "character 17 not framed"

sleep 1 # past the double-click interval, so the next two presses pair with each other only
xdotool mousemove $((win_x + 35)) $((win_y + menu_h + 38)) click --repeat 2 --delay 80 1
sleep 0.3
shot "$window" doubled
[ "$(pixel doubled $dot_x $dot_y)" = "000000" ] || fail "a double click did not invert the dot twice"

# A key press: Right moves the cursor to 18 (its frame column x = 50, client 58).
xdotool key Right
sleep 0.3
shot "$window" moved
[ "$(pixel moved 58 $((menu_h + 50)))" = "00FF00" ] || fail "Right did not move the cursor to 18"

# Edit > ALL > Inverse... confirmed in the real box: every dot of the sheet flips.
xdotool key alt+e
sleep 0.4
xdotool key a
sleep 0.4
xdotool key Down Down Return
sleep 0.6
box=$(xdotool search --onlyvisible --name '^Confirmation$' | head -n 1)
[ -n "$box" ] || fail "no confirmation box"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
sleep 0.6
shot "$window" inverted
[ "$(pixel inverted $dot_x $dot_y)" = "FFFFFF" ] || fail "Inverse all did not clear the set dot"
[ "$(pixel inverted 10 $((menu_h + 2)))" = "000000" ] || fail "Inverse all did not set a clear dot"

# File > Save As... through the real file dialog.
xdotool windowfocus --sync "$window"
xdotool key alt+f
sleep 0.4
xdotool key s
sleep 1
dialog=$(xdotool search --onlyvisible --name '^Save to 8xfont file\.\.\.$' | head -n 1)
[ -n "$dialog" ] || fail "no Save As dialog"
xdotool type --delay 20 "$work/run/saved"
xdotool key Return
sleep 1
[ -f "$work/run/saved.8xfont" ] || fail "Save As wrote no saved.8xfont"
# All dots set but one: 8959 lines " 0 " and one " 255 ".
size=$(stat -c %s "$work/run/saved.8xfont")
[ "$size" -eq $((8959 * 5 + 7)) ] || fail "saved.8xfont is $size bytes"

# File > Exit ends the program with exit code 0.
exit_through_menu "$window"
echo "editor end to end: every check passed"
