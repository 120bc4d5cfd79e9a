#!/usr/bin/env bash
# Glyphs through the X clipboard between two editor processes on one display: in the first a left
# press on the sheet makes "A" current and Ctrl+Shift+C copies it; in the second a press makes
# character 200 current and Ctrl+Shift+V pastes it there while the first still owns the clipboard.
# The pasted glyph must look on the second's sheet exactly as "A" on the first's, and Ctrl+Z must
# bring character 200 back.
set -euo pipefail
editor=$1
source_dir=$2
work=$(mktemp -d)
. "$(dirname "$0")/xvfb_session.sh"
first_pid=""
trap '[ -n "$first_pid" ] && kill "$first_pid" 2>/dev/null; session_cleanup' EXIT
start_xvfb

mkdir "$work/run"
cp "$source_dir/data/default.8xfont" "$work/run/start.8xfont"
cd "$work/run"

# The first editor, moved to the top left of the screen.
start_editor "$editor" start.8xfont
first_pid=$editor_pid first_window=$window menu_top=$menu_h
editor_pid=""
xdotool windowmove "$first_window" 0 0
sleep 0.3

# The second editor: the window of that title that is not the first, moved below it.
"$editor" start.8xfont >"$work/editor2.log" 2>&1 &
editor_pid=$!
second_window=""
for _ in $(seq 100); do
    for id in $(xdotool search --onlyvisible --name '^Kestrali Font Editor v1.40$' 2>/dev/null); do
        [ "$id" != "$first_window" ] && second_window=$id
    done
    [ -n "$second_window" ] && break
    sleep 0.2
done
[ -n "$second_window" ] || fail "the second editor showed no window"
xdotool windowmove "$second_window" 0 560
sleep 0.5

# geometry WINDOW: sets gx, gy, the window's top-left corner on the screen
geometry() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    gx=$X gy=$Y
}
# press WINDOW X Y: a left press at the pixel (X, Y) of the sheet (dot size 4: 5 pixels a dot)
press() {
    geometry "$1"
    xdotool windowfocus --sync "$1"
    xdotool mousemove $((gx + 8 + $2)) $((gy + menu_top + $3)) click 1
    sleep 0.3
}
# glyph_crop SHOT N NAME: character N's square on the sheet, its frame lines included, from a
# screenshot into NAME.png
glyph_crop() {
    convert "$work/$1.png" -crop "26x36+$((8 + 25 * ($2 % 16)))+$((menu_top + 35 * ($2 / 16)))" +repage \
        "$work/$3.png"
}
differing() { compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true; }

# The first: a press on dot (2, 3) of "A" (character 65: sheet column 1, row 4), then copy.
press "$first_window" $((5 * (5 + 2) + 2)) $((5 * (28 + 3) + 2))
xdotool windowfocus --sync "$first_window"
xdotool key ctrl+shift+c
sleep 0.5
shot "$first_window" first
glyph_crop first 65 copied

# The second: a press on a dot of character 200 (sheet column 8, row 12), then paste.
press "$second_window" $((5 * (40 + 2) + 2)) $((5 * (84 + 3) + 2))
shot "$second_window" before
glyph_crop before 200 before200
[ "$(differing copied before200)" != "0" ] || fail "character 200 already looks like the copied glyph"
xdotool windowfocus --sync "$second_window"
xdotool key ctrl+shift+v
sleep 1
kill -0 "$first_pid" 2>/dev/null || fail "the first editor ended"
shot "$second_window" pasted
glyph_crop pasted 200 pasted200
different=$(differing copied pasted200)
[ "$different" = "0" ] || fail "the pasted glyph differs from the copied one in $different pixels"

# One undo step brings character 200 back.
xdotool windowfocus --sync "$second_window"
xdotool key ctrl+z
sleep 0.5
shot "$second_window" undone
glyph_crop undone 200 undone200
different=$(differing before200 undone200)
[ "$different" = "0" ] || fail "after Ctrl+Z character 200 differs from before the paste in $different pixels"

exit_through_menu "$second_window"
editor_pid=$first_pid
first_pid=""
exit_through_menu "$first_window"
echo "clipboard end to end: every check passed"
