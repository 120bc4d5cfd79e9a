#!/usr/bin/env bash
# The calculator preview in the real editor under Xvfb: F2 opens it, a typed word shows in the font,
# "Save Picture(&S)..." writes the screen as fontconv --text draws it, and a press on the sheet shows
# in the next picture.
set -euo pipefail
editor=$1
fontconv=$2
source_dir=$3
work=$(mktemp -d)
. "$(dirname "$0")/xvfb_session.sh"
start_xvfb

mkdir "$work/run"
cp "$source_dir/data/default.8xfont" "$work/run/start.8xfont"
cd "$work/run"
start_editor "$editor" start.8xfont

# F2 opens the preview, with the keyboard focus in its text box.
xdotool key F2
preview=$(wait_window '^Calculator Preview$') || true
[ -n "$preview" ] || fail "F2 showed no window titled 'Calculator Preview'"
sleep 0.5
xdotool type --delay 40 'HELLO $'
sleep 0.3

# Save Picture(&S)... through the real file dialog.
save_picture() {
    xdotool key alt+s
    sleep 1
    local dialog
    dialog=$(xdotool search --onlyvisible --name '^Save Picture\.\.\.$' | head -n 1)
    [ -n "$dialog" ] || fail "no Save Picture dialog"
    xdotool type --delay 20 "$work/run/$1"
    xdotool key Return
    sleep 1
    [ -f "$work/run/$1.png" ] || fail "Save Picture wrote no $1.png"
}
save_picture hello
"$fontconv" start.8xfont expected.png --text 'HELLO $' --zoom 4
[ "$(identify -format '%wx%h' hello.png)" = "384x256" ] || fail "the picture is not 384 x 256"
different=$(compare -metric AE hello.png expected.png null: 2>&1 || true)
[ "$different" = "0" ] || fail "the saved picture differs from fontconv --text in $different pixels"

# A press on the sheet, on dot (0, 1) of "H" (character 72: sheet column 8, row 4), shows at once.
xdotool windowfocus --sync "$window"
xdotool mousemove $((win_x + 8 + (5 * 8 + 1) * 5 + 2)) $((win_y + menu_h + (7 * 4) * 5 + 2)) click 1
sleep 0.5
xdotool windowfocus --sync "$preview" 2>/dev/null || true
save_picture edited
different=$(compare -metric AE edited.png hello.png null: 2>&1 || true)
[ "$different" = "16" ] || fail "the press changed $different picture pixels, not one LCD pixel of 4 x 4"

exit_through_menu "$window"
echo "preview end to end: every check passed"
