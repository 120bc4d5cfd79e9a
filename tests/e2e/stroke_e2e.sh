#!/usr/bin/env bash
# Draws strokes in the real editor under Xvfb with the mouse held down, takes them back with Ctrl+Z
# and brings them again with Ctrl+Shift+Z, looking at the screen after each step.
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

# At dot size 4 sheet dot (X, Y) is painted at sheet x 5X+1..5X+4; the sheet starts at client x 8.
# sheet_x/sheet_y: the middle of a dot in window coordinates (screenshots); to_screen: for xdotool.
sheet_x() { echo $((8 + 5 * $1 + 2)); }
sheet_y() { echo $((menu_h + 5 * $1 + 2)); }
to_screen() { echo $((win_x + $1)) $((win_y + $2)); }
# The glyph editor view starts at client (417, 24); cell (c, r) has its middle at (30c + 15, 30r + 15).
editor_x() { echo $((417 + 30 * $1 + 15)); }
editor_y() { echo $((menu_h + 24 + 30 * $1 + 15)); }

# row_is NAME COLOUR FROM TO: dots FROM..TO of sheet dot row 10 all have COLOUR in screenshot NAME
row_is() {
    local X
    for X in $(seq "$3" "$4"); do
        [ "$(pixel "$1" "$(sheet_x "$X")" "$(sheet_y 10)")" = "$2" ] || return 1
    done
}

# A fast stroke along dot row 10 from dot column 1 to 12 (characters 16, 17 and 18) in three moves.
xdotool mousemove $(to_screen "$(sheet_x 1)" "$(sheet_y 10)")
sleep 0.2
xdotool mousedown 1
for X in 4 9 12; do
    sleep 0.1
    xdotool mousemove $(to_screen "$(sheet_x $X)" "$(sheet_y 10)")
done
sleep 0.1
xdotool mouseup 1
sleep 0.4
shot "$window" stroked
row_is stroked 000000 1 12 || fail "the stroke left a gap in dot row 10"
[ "$(pixel stroked "$(sheet_x 0)" "$(sheet_y 10)")" = "FFFFFF" ] || fail "the stroke set a dot before its start"
[ "$(pixel stroked "$(sheet_x 13)" "$(sheet_y 10)")" = "FFFFFF" ] || fail "the stroke set a dot past its end"
[ "$(pixel stroked "$(sheet_x 5)" "$(sheet_y 11)")" = "FFFFFF" ] || fail "the stroke set a dot off its row"
# The character under the pointer at the end, 18, is current: its frame column x = 50 (client 58).
[ "$(pixel stroked 58 $((menu_h + 50)))" = "00FF00" ] || fail "character 18 not framed after the stroke"

xdotool key ctrl+z
sleep 0.4
shot "$window" undone
row_is undone FFFFFF 1 12 || fail "Ctrl+Z did not take the stroke back"
[ "$(pixel undone 58 $((menu_h + 50)))" = "00FF00" ] || fail "Ctrl+Z moved the cursor"

xdotool key ctrl+shift+z
sleep 0.4
shot "$window" redone
row_is redone 000000 1 12 || fail "Ctrl+Shift+Z did not bring the stroke back"
[ "$(pixel redone 58 $((menu_h + 50)))" = "00FF00" ] || fail "Ctrl+Shift+Z moved the cursor"

# A stroke in the glyph editor view down column 0 of character 18, then out of the view to the left.
xdotool mousemove $(to_screen "$(editor_x 0)" "$(editor_y 0)")
sleep 0.2
xdotool mousedown 1
sleep 0.1
xdotool mousemove $(to_screen "$(editor_x 0)" "$(editor_y 6)")
sleep 0.1
xdotool mousemove $(to_screen 380 "$(editor_y 6)")
sleep 0.1
xdotool mouseup 1
sleep 0.4
shot "$window" editor
for r in 0 1 2 3 4 5 6; do
    [ "$(pixel editor "$(editor_x 0)" "$(editor_y "$r")")" = "000000" ] || fail "editor cell (0, $r) not set"
    # The same dot on the sheet: character 18 is dot column 10, dot row 7 + r.
    [ "$(pixel editor "$(sheet_x 10)" $((menu_h + 5 * (7 + r) + 2)))" = "000000" ] || fail "sheet dot of row $r not set"
done
[ "$(pixel editor "$(editor_x 1)" "$(editor_y 5)")" = "FFFFFF" ] || fail "the editor stroke left column 0"

xdotool key ctrl+z
sleep 0.4
shot "$window" editor_undone
for r in 0 1 2 3 4 5 6; do
    want=FFFFFF
    [ "$r" -eq 3 ] && want=000000 # dot row 10 of the sheet stroke, still there
    [ "$(pixel editor_undone "$(editor_x 0)" "$(editor_y "$r")")" = "$want" ] || fail "Ctrl+Z left editor cell (0, $r)"
done
row_is editor_undone 000000 1 12 || fail "Ctrl+Z took back more than the editor stroke"

# Alt+Right moves the dots of character 18 (row 3, columns 0 to 2) one place right; the cursor stays.
xdotool key alt+Right
sleep 0.4
shot "$window" moved
[ "$(pixel moved "$(editor_x 0)" "$(editor_y 3)")" = "FFFFFF" ] || fail "Alt+Right left editor cell (0, 3)"
[ "$(pixel moved "$(editor_x 3)" "$(editor_y 3)")" = "000000" ] || fail "Alt+Right did not set editor cell (3, 3)"
[ "$(pixel moved 58 $((menu_h + 50)))" = "00FF00" ] || fail "Alt+Right moved the cursor"

exit_through_menu "$window"
echo "strokes end to end: every check passed"
