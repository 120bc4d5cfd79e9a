#!/usr/bin/env bash
# Installs into a folder of its own, then starts the installed editor the way the desktop entry does
# (in the entry's working directory) in an Xvfb display, compiles a font into its folder, and opens a
# font file the way a double click does.
#
#   installed_editor_test.sh CMAKE BUILD_DIR SOURCE_DIR
set -euo pipefail
cmake=$1
build=$2
src=$3

work=$(mktemp -d)
. "$src/tests/e2e/xvfb_session.sh"

prefix="$work/my apps/fontedit"
data="$work/data"
HOME="$work/home" XDG_DATA_HOME="$data" "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "cmake --install"; }
entry="$data/applications/fontedit.desktop"
[ -f "$entry" ] || fail "no desktop entry"
folder=$(sed -n 's/^Path=//p' "$entry")
[ "$folder" = "$prefix" ] || fail "the entry's Path is '$folder', not the install folder"
[ -x "$folder/fontedit" ] || fail "no installed fontedit"

start_xvfb

# Started from the menu: no argument, the entry's working directory; the default font loads.
# No program on its PATH can open readme.html (no xdg-open): Help must fall back to its own box.
cd "$folder"
mkdir "$work/empty-path"
PATH="$work/empty-path" "$folder/fontedit" >"$work/editor.log" 2>&1 &
editor_pid=$!
window=$(wait_window '^Kestrali Font Editor v1.40$') || true
[ -n "$window" ] || fail "the installed editor shows no window"
xdotool windowfocus --sync "$window"
sleep 0.5
shot "$window" started
menu_h=$(menu_height started)
[ -n "$menu_h" ] || fail "sheet grid not found"
# The sheet is not blank: the default font has set dots (some black pixel on the sheet's row of "A").
convert "$work/started.png" -crop "401x35+8+$((menu_h + 140))" -format '%[fx:minima.r]' info: >"$work/min.txt"
[ "$(cat "$work/min.txt")" = "0" ] || fail "the default font was not loaded"

# Compile(&C)... -> the name box -> "Complie completed!" -> DESK1.8xp in the program's folder.
xdotool key alt+f
sleep 0.4
xdotool key c
sleep 0.8
box=$(wait_window '^Compile$') || true
[ -n "$box" ] || fail "no Compile box"
xdotool type --delay 30 DESK1
xdotool key Return
sleep 0.8
done_box=$(wait_window '^Compiling$') || true
[ -n "$done_box" ] || fail "no 'Compiling' box"
xdotool key Return
sleep 0.3
[ -f "$folder/DESK1.8xp" ] || fail "no DESK1.8xp in the program's folder"
"$folder/fontconv" "$folder/default.8xfont" "$work/DESK1.8xp"
cmp "$folder/DESK1.8xp" "$work/DESK1.8xp" || fail "the compiled font differs from fontconv's"

# Help(&H)...: readme.html is in the folder, but nothing can show it: the built-in help box appears.
xdotool windowfocus --sync "$window"
xdotool key alt+h
sleep 0.4
xdotool key h
help_box=$(wait_window '^Help$') || true
[ -n "$help_box" ] || fail "Help showed nothing when the desktop could not open readme.html"
xdotool key Return
sleep 0.3

exit_through_menu "$window"

# A double click on a font file runs the entry's Exec line with the file: that font is shown.
for _ in $(seq 8960); do printf ' 0 \r\n'; done >"$work/black.8xfont"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$exec_line" = "\"$prefix/fontedit\" %f" ] || [ "$exec_line" = "$prefix/fontedit %f" ] ||
    fail "unexpected Exec line: $exec_line"
"$folder/fontedit" "$work/black.8xfont" >"$work/editor2.log" 2>&1 &
editor_pid=$!
window=$(wait_window '^Kestrali Font Editor v1.40$') || true
[ -n "$window" ] || fail "no window for the opened file"
sleep 0.5
shot "$window" opened
[ "$(pixel opened 10 $((menu_h + 2)))" = "000000" ] || fail "the opened font is not shown"
kill "$editor_pid"
echo "installed editor: every check passed"
