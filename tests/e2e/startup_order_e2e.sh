#!/usr/bin/env bash
# The start-up helper thread in either order against the application object (the test hook
# FONTEDIT_TEST_STARTUP_ORDER: helper-first makes the main thread wait until the helper has ended,
# helper-last makes the helper wait until the application object exists). Either way the real window
# under Xvfb takes presses and Ctrl+Z, and Qt prints no warning about its main thread. Then, on the
# same window, a right press while the left button holds a stroke 255 px below the glyph editor's top
# changes nothing and ends nothing.
set -euo pipefail
editor=$(realpath "$1")
work=$(mktemp -d)
. "$(dirname "$0")/xvfb_session.sh"
start_xvfb

mkdir "$work/run"
write_clear_font "$work/run/start.8xfont"
cd "$work/run"

to_screen() { echo $((win_x + $1)) $((win_y + $2)); }
# The glyph editor view starts at client (417, 24); cell (c, r) has its middle at (30c + 15, 30r + 15).
editor_x() { echo $((417 + 30 * $1 + 15)); }
editor_y() { echo $((menu_h + 24 + 30 * $1 + 15)); }
cell_is() { [ "$(pixel "$1" "$(editor_x "$2")" "$(editor_y "$3")")" = "$4" ]; }

for order in helper-first helper-last; do
    FONTEDIT_TEST_STARTUP_ORDER=$order start_editor "$editor" start.8xfont
    xdotool mousemove $(to_screen "$(editor_x 2)" "$(editor_y 3)") click 1
    sleep 0.4
    shot "$window" "$order-pressed"
    cell_is "$order-pressed" 2 3 000000 || fail "$order: a press did not set the dot"
    xdotool key ctrl+z
    sleep 0.4
    shot "$window" "$order-undone"
    cell_is "$order-undone" 2 3 FFFFFF || fail "$order: Ctrl+Z did not take the press back"

    if [ "$order" = helper-last ]; then
        # Left held from cell (1, 0) down and out of the view; there a right press and release.
        xdotool mousemove $(to_screen "$(editor_x 1)" "$(editor_y 0)") mousedown 1
        sleep 0.1
        xdotool mousemove $(to_screen "$(editor_x 1)" $((menu_h + 24 + 255)))
        sleep 0.1
        xdotool mousedown 3
        sleep 0.1
        xdotool mouseup 3
        sleep 0.1
        xdotool mousemove $(to_screen "$(editor_x 4)" "$(editor_y 0)")
        sleep 0.1
        xdotool mouseup 1
        sleep 0.4
        kill -0 "$editor_pid" 2>/dev/null || fail "the editor ended during the stroke"
        shot "$window" "second-button"
        for r in 0 1 2 3 4 5 6; do
            cell_is second-button 1 "$r" 000000 || fail "the stroke did not set cell (1, $r)"
        done
        # The stroke went on after the right press: back up to cell (4, 0).
        cell_is second-button 4 0 000000 || fail "the right press ended the stroke"
        cell_is second-button 0 0 FFFFFF || fail "a dot off the stroke was set"
        xdotool key ctrl+z
        sleep 0.4
        shot "$window" second-button-undone
        for r in 0 1 2 3 4 5 6; do
            cell_is second-button-undone 1 "$r" FFFFFF || fail "Ctrl+Z did not take the whole stroke back"
        done
    fi
    exit_through_menu "$window"
    if grep -i 'thread' "$work/editor.log"; then fail "$order: Qt warned about threads"; fi
done
echo "start-up orders end to end: every check passed"
