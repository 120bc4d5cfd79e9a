# Shared by the tests that drive the real editor: an Xvfb display of their own, finding a window by
# its title, screenshots and pixels. Source it; it sets DISPLAY and cleans up on exit.
# Needs: work (a scratch folder).

for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run tools/install-deps.sh" >&2; exit 1; }
done

xvfb_pid=""
editor_pid=""
session_cleanup() {
    [ -n "$editor_pid" ] && kill "$editor_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"
}
trap session_cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# start_xvfb [WIDTHxHEIGHT]: a screen of that size (1280x1100 unless given)
start_xvfb() {
    local screen=${1:-1280x1100} display=""
    # The server takes a free display itself and writes its number once it accepts clients: two
    # sessions started together never pick the same one.
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 200); do
        display=$(head -n 1 "$work/display")
        [ -n "$display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$display"
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
    # Copies of unsaved work go to a data folder of the test's own.
    export XDG_DATA_HOME="$work/data-home"
}

# start_wm: a window manager (openbox) that frames the windows and tells their frames; waits until it
# has set the area windows may use.
start_wm() {
    command -v openbox >/dev/null || fail "missing openbox: run tools/install-deps.sh"
    openbox >"$work/openbox.log" 2>&1 &
    for _ in $(seq 50); do
        [[ "$(xprop -root _NET_WORKAREA 2>/dev/null)" == *=* ]] && return
        sleep 0.1
    done
    fail "openbox did not start"
}

# frame WINDOW -> "LEFT TOP RIGHT BOTTOM" of the window with its frame (right and bottom exclusive)
frame() {
    local info x y w h l r t b
    info=$(xwininfo -id "$1")
    x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    w=$(awk '/^ *Width:/ {print $2}' <<<"$info")
    h=$(awk '/^ *Height:/ {print $2}' <<<"$info")
    IFS=', ' read -r l r t b <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //')"
    echo "$((x - l)) $((y - t)) $((x + w + r)) $((y + h + b))"
}

# work_area -> "LEFT TOP RIGHT BOTTOM" of the area the window manager leaves to windows (exclusive)
work_area() {
    local l t w h
    IFS=', ' read -r l t w h _ <<<"$(xprop -root _NET_WORKAREA | sed 's/.*= //')"
    echo "$l $t $((l + w)) $((t + h))"
}

# wait_window TITLE-REGEX -> prints the window id
wait_window() { timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n 1; }

# shot WINDOW NAME: a screenshot of the window into $work/NAME.png
shot() { import -window "$1" "$work/$2.png"; }

# pixel NAME X Y -> RRGGBB of that screenshot
pixel() { convert "$work/$1.png" -crop "1x1+$2+$3" -depth 8 txt:- | tail -n 1 | grep -o '#[0-9A-F]\{6\}' | tr -d '#'; }

# menu_height NAME: rows above the client area, found as the sheet's top red row (sheet x = 31)
menu_height() {
    local y
    for y in $(seq 0 60); do
        if [ "$(pixel "$1" 39 "$y")" = "FF0000" ]; then echo "$y"; return; fi
    done
    fail "sheet grid not found"
}

# write_clear_font FILE: a font text file whose every dot is clear (white)
write_clear_font() { for _ in $(seq 8960); do printf ' 255 \r\n'; done >"$1"; }

# start_editor EDITOR FONT: starts the editor on FONT in the current folder and waits for its main
# window; sets editor_pid, window, win_x, win_y, win_w, win_h and menu_h (screenshot "start").
start_editor() {
    "$1" "$2" >"$work/editor.log" 2>&1 &
    editor_pid=$!
    window=$(wait_window '^Kestrali Font Editor v1.40$') || true
    [ -n "$window" ] || fail "no window titled 'Kestrali Font Editor v1.40'"
    xdotool windowfocus --sync "$window"
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$window")"
    win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
    shot "$window" start
    menu_h=$(menu_height start)
}

# wait_exit: waits for the editor to end and sets exit_status
wait_exit() {
    for _ in $(seq 50); do kill -0 "$editor_pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$editor_pid" 2>/dev/null; then fail "the editor did not end"; fi
    exit_status=0
    wait "$editor_pid" || exit_status=$?
    editor_pid=""
}

# exit_through_menu WINDOW: File > Exit(&X), then the editor must end with exit code 0
exit_through_menu() {
    xdotool windowfocus --sync "$1"
    xdotool key alt+f
    sleep 0.4
    xdotool key x
    wait_exit
    [ "$exit_status" -eq 0 ] || fail "exit code $exit_status"
}
