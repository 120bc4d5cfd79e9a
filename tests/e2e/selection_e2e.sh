#!/usr/bin/env bash
# Selects a run on the sheet of the real editor under Xvfb with a right-button drag from character
# 65 to 90, inverts the whole run with Ctrl+R and takes it back with Ctrl+Z, looking at the screen
# after each step.
set -euo pipefail
editor=$(realpath "$1")
work=$(mktemp -d)
. "$(dirname "$0")/xvfb_session.sh"
start_xvfb

# Start on an all-clear font so every dot starts white.
mkdir "$work/run"
write_clear_font "$work/run/start.8xfont"
cd "$work/run"
start_editor "$editor" start.8xfont

# At dot size 4 a character's cell is 25 x 35 pixels and the sheet starts at client x 8. In window
# coordinates (screenshots): dot_x/dot_y, the middle of dot row 3, column 2 of character n;
# side_x/side_y, a pixel on the left side of n's cell; to_screen: for xdotool.
dot_x() { echo $((8 + 25 * ($1 % 16) + 12)); }
dot_y() { echo $((menu_h + 35 * ($1 / 16) + 17)); }
side_x() { echo $((8 + 25 * ($1 % 16))); }
side_y() { echo $((menu_h + 35 * ($1 / 16) + 10)); }
to_screen() { echo $((win_x + $1)) $((win_y + $2)); }

# glyphs_are NAME COLOUR FROM TO: the middle dot of characters FROM..TO has COLOUR in screenshot NAME
glyphs_are() {
    local n
    for n in $(seq "$3" "$4"); do
        [ "$(pixel "$1" "$(dot_x "$n")" "$(dot_y "$n")")" = "$2" ] || { echo "character $n" >&2; return 1; }
    done
}

# frames_of NAME: the left sides of 65, 66, 89 and 90 (90 is current), and of 92, between two characters
# not selected
frames_of() {
    [ "$(pixel "$1" "$(side_x 65)" "$(side_y 65)")" = "0000FF" ] || fail "$1: 65 not framed in blue"
    [ "$(pixel "$1" "$(side_x 66)" "$(side_y 66)")" = "0000FF" ] || fail "$1: 66 not framed in blue"
    [ "$(pixel "$1" "$(side_x 89)" "$(side_y 89)")" = "0000FF" ] || fail "$1: 89 not framed in blue"
    [ "$(pixel "$1" "$(side_x 90)" "$(side_y 90)")" = "00FF00" ] || fail "$1: 90 (current) not framed in lime"
    [ "$(pixel "$1" "$(side_x 92)" "$(side_y 92)")" = "FF0000" ] || fail "$1: 92 is framed"
}

# The drag: pressed on 65, through 70 and 80 to 90, released there.
xdotool mousemove $(to_screen "$(dot_x 65)" "$(dot_y 65)")
sleep 0.2
xdotool mousedown 3
for n in 70 80 90; do
    sleep 0.1
    xdotool mousemove $(to_screen "$(dot_x $n)" "$(dot_y $n)")
done
sleep 0.1
xdotool mouseup 3
sleep 0.4
shot "$window" selected
frames_of selected
glyphs_are selected FFFFFF 64 91 || fail "the drag changed a dot"

xdotool key ctrl+r
sleep 0.4
shot "$window" inverted
glyphs_are inverted 000000 65 90 || fail "Ctrl+R did not invert every glyph of the run"
glyphs_are inverted FFFFFF 64 64 || fail "Ctrl+R inverted 64, before the run"
glyphs_are inverted FFFFFF 91 91 || fail "Ctrl+R inverted 91, after the run"
frames_of inverted
# The glyph editor view shows the current character, 90, inverted: its cell (2, 3).
[ "$(pixel inverted $((417 + 75)) $((menu_h + 24 + 105)))" = "000000" ] || fail "the glyph editor does not show 90 inverted"

xdotool key ctrl+z
sleep 0.4
shot "$window" undone
glyphs_are undone FFFFFF 64 91 || fail "one Ctrl+Z did not take back the whole run"
frames_of undone

# A plain right press selects the character pressed alone.
xdotool mousemove $(to_screen "$(dot_x 20)" "$(dot_y 20)")
sleep 0.1
xdotool click 3
sleep 0.4
shot "$window" pressed
[ "$(pixel pressed "$(side_x 66)" "$(side_y 66)")" = "FF0000" ] || fail "a right press left 66 framed"
[ "$(pixel pressed "$(side_x 20)" "$(side_y 20)")" = "00FF00" ] || fail "a right press did not make 20 current"

exit_through_menu "$window"
echo "selection end to end: every check passed"
