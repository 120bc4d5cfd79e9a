#!/usr/bin/env bash
# The editor's window and its preview on small screens with a window manager that frames them: at
# start and at every dot size the whole window, title bar and frame included, lies inside the area the
# window manager leaves to windows, and the calculator preview opens beside or over the editor, inside
# that area too.
set -euo pipefail
editor=$1
source_dir=$2
work=$(mktemp -d)
. "$(dirname "$0")/xvfb_session.sh"

# inside NAME WINDOW: within 5 s the window's frame lies inside the work area; prints the frame
inside() {
    local area f
    area=($(work_area))
    for _ in $(seq 50); do
        f=($(frame "$2"))
        if ((f[0] >= area[0] && f[1] >= area[1] && f[2] <= area[2] && f[3] <= area[3])); then
            echo "${f[*]}"
            return
        fi
        sleep 0.1
    done
    fail "$1: the window's frame ${f[*]} is not inside the work area ${area[*]}"
}

run_screen() {
    local screen=$1 d editor_frame preview preview_frame
    start_xvfb "$screen"
    start_wm
    mkdir -p "$work/$screen"
    cp "$source_dir/data/default.8xfont" "$work/$screen/start.8xfont"
    cd "$work/$screen"
    start_editor "$editor" start.8xfont
    inside "$screen at start" "$window" >/dev/null
    for d in 2 3 4 5 6 7 8; do
        xdotool key alt+e
        sleep 0.3
        xdotool key s
        sleep 0.3
        xdotool key "$d"
        sleep 0.5
        editor_frame=($(inside "$screen at dot size $d" "$window"))
    done
    xdotool key F2
    preview=$(wait_window '^Calculator Preview$') || true
    [ -n "$preview" ] || fail "$screen: F2 showed no preview"
    sleep 0.5
    preview_frame=($(inside "$screen: the preview" "$preview"))
    # Beside the editor or over it: level with some part of it, not somewhere else on the screen.
    ((preview_frame[1] < editor_frame[3] && preview_frame[3] > editor_frame[1])) ||
        fail "$screen: the preview ${preview_frame[*]} is neither beside nor over the editor ${editor_frame[*]}"
    [ "$screen" != 1366x768 ] || shot root "window-$screen"
    kill "$editor_pid" 2>/dev/null || true
    wait "$editor_pid" 2>/dev/null || true
    editor_pid=""
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
    cd "$work"
}

for screen in 1366x768 1280x720 1024x600; do
    run_screen "$screen"
done
echo "PASS: the window and the preview stay inside the work area on 1366x768, 1280x720 and 1024x600"
