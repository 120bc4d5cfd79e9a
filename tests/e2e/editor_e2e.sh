#!/usr/bin/env bash
# Starts fontedit in its own Xvfb display, clicks, types and looks at the screen.
set -euo pipefail
editor=$1
source_dir=$2
for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run tools/install-deps.sh" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
editor_pid=""
cleanup() {
    [ -n "$editor_pid" ] && kill "$editor_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "- $*"; }

# A free display number.
display=""
for n in $(seq 91 140); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || fail "no free display"
Xvfb "$display" -screen 0 1280x1100x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# Start on a copy of an all-clear font so every dot starts white; no readme.html here.
mkdir "$work/run"
for _ in $(seq 8960); do printf ' 255 \r\n'; done >"$work/run/start.8xfont"
cd "$work/run"
"$editor" start.8xfont >"$work/editor.log" 2>&1 &
editor_pid=$!

window=$(xdotool search --sync --onlyvisible --name '^Kestrali Font Editor v1.40$' | head -n 1)
[ -n "$window" ] || fail "no window titled 'Kestrali Font Editor v1.40'"
xdotool windowfocus --sync "$window"
sleep 0.5

shot() { import -window "$window" "$work/$1.png"; }
# pixel FILE X Y -> RRGGBB of the window screenshot
pixel() { convert "$work/$1.png" -crop "1x1+$2+$3" -depth 8 txt:- | tail -n 1 | grep -o '#[0-9A-F]\{6\}' | tr -d '#'; }

eval "$(xdotool getwindowgeometry --shell "$window")"
win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
[ "$win_w" -eq 576 ] || fail "window width $win_w, expected the client width 576"

# The client area starts below the menu bar: find the sheet's top red row at sheet x = 31.
shot start
menu_h=""
for y in $(seq 0 60); do
    if [ "$(pixel start 39 "$y")" = "FF0000" ]; then menu_h=$y; break; fi
done
[ -n "$menu_h" ] || fail "sheet grid not found"
[ $((win_h - menu_h)) -eq 569 ] || fail "client height $((win_h - menu_h)), expected 569"
echo "window ${win_w}x${win_h}, menu bar $menu_h, client 576x$((win_h - menu_h))"

# client (x, y) -> screen
click_client() { xdotool mousemove $((win_x + $1)) $((win_y + menu_h + $2)) click "${3:-1}"; sleep 0.3; }
# Sheet dot (0, 0) of character 17 is painted at client x 34..37, y 36..39 (sheet x 26..29 + 8).
dot_x=35 dot_y=$((menu_h + 37))
[ "$(pixel start $dot_x $dot_y)" = "FFFFFF" ] || fail "dot of 17 not white at start"

click_client 35 38
shot pressed
[ "$(pixel pressed $dot_x $dot_y)" = "000000" ] || fail "a left press did not set the dot"
# 17 is current: its frame column x = 25 (client 33) is lime.
[ "$(pixel pressed 33 $((menu_h + 50)))" = "00FF00" ] || fail "character 17 not framed"

xdotool mousemove $((win_x + 35)) $((win_y + menu_h + 38)) click --repeat 2 --delay 80 1
sleep 0.3
shot doubled
[ "$(pixel doubled $dot_x $dot_y)" = "000000" ] || fail "a double click did not invert the dot twice"

# A key press: Right moves the cursor to 18 (its frame column x = 50, client 58).
xdotool key Right
sleep 0.3
shot moved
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
shot inverted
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
xdotool windowfocus --sync "$window"
xdotool key alt+f
sleep 0.4
xdotool key x
for _ in $(seq 50); do kill -0 "$editor_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$editor_pid" 2>/dev/null; then fail "Exit did not end the program"; fi
wait "$editor_pid" && status=0 || status=$?
editor_pid=""
[ "$status" -eq 0 ] || fail "exit code $status"
echo "editor end to end: every check passed"
