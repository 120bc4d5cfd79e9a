#!/usr/bin/env bash
# Unsaved work survives the end of the real editor under Xvfb: a dot is set, the editor is killed
# (SIGKILL, then SIGTERM), and at the next start in the same data folder the "Restore" question
# brings the dot back when Enter takes its default answer, Yes. Escape at the question keeps the copy:
# the start after it asks again.
# SHOTS=DIR keeps the screenshots there.
set -euo pipefail
editor=$(realpath "$1")
work=$(mktemp -d)
. "$(dirname "$0")/xvfb_session.sh"
keep_shots() { if [ -n "${SHOTS:-}" ]; then mkdir -p "$SHOTS" && cp "$work"/*.png "$SHOTS"/ 2>/dev/null || true; fi; }
trap 'keep_shots; session_cleanup' EXIT
start_xvfb

mkdir "$work/run"
write_clear_font "$work/run/start.8xfont"
cd "$work/run"

# client (x, y) -> a click on the screen
click_client() { xdotool mousemove $((win_x + $1)) $((win_y + menu_h + $2)) click 1; }
# Sheet dot (0, 0) of character 17 is painted at client x 34..37, y 36..39; that of 18 five pixels on
# per dot column, at client x 59..62.
dot17_x=35 dot18_x=60 dot_y=37
# set_dots NAME: how many dots a copy of the font text has set (one " 0 " line each)
set_dots() { grep -c '^ 0 ' "$1" || true; }
# copies: the copies of unsaved work in the data folder of this session, one a line
copies() { find "$XDG_DATA_HOME/fontedit/recovery" -name '*.8xfont' 2>/dev/null | sort; }

# restart_and_restore NAME [KEY]: starts the editor again in this folder; the "Restore" question must
# come once the window is up, and KEY (Return unless given) answers it (screenshots NAME-question and
# NAME).
restart_and_restore() {
    "$editor" start.8xfont >"$work/editor.log" 2>&1 &
    editor_pid=$!
    window=$(wait_window '^Kestrali Font Editor v1.40$') || true
    [ -n "$window" ] || fail "$1: no editor window"
    local box
    box=$(wait_window '^Restore$') || true
    [ -n "$box" ] || fail "$1: no Restore question"
    sleep 0.5
    shot "$box" "$1-question"
    xdotool windowfocus --sync "$box"
    xdotool key "${2:-Return}"
    sleep 0.6
    [ -z "$(xdotool search --onlyvisible --name '^Restore$' 2>/dev/null)" ] || fail "$1: a second question"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    win_x=$X win_y=$Y
    shot "$window" "$1"
    menu_h=$(menu_height "$1")
}

# ---- SIGKILL: the copy written a moment after the change is all that is left ----
start_editor "$editor" start.8xfont
[ -z "$(xdotool search --onlyvisible --name '^Restore$' 2>/dev/null)" ] || fail "a question with nothing to restore"
[ "$(pixel start $dot17_x $((menu_h + dot_y)))" = "FFFFFF" ] || fail "the dot of 17 is not white at the start"
click_client $dot17_x 38
sleep 2
shot "$window" pressed
[ "$(pixel pressed $dot17_x $((menu_h + dot_y)))" = "000000" ] || fail "the press did not set the dot"
copy=$(copies)
[ "$(echo "$copy" | grep -c .)" -eq 1 ] || fail "expected one copy in $XDG_DATA_HOME/fontedit/recovery, found: $copy"
[ "$(set_dots "$copy")" -eq 1 ] || fail "the copy does not hold the one dot set"
kill -KILL "$editor_pid"
wait_exit
[ -e "${copy%.8xfont}.lock" ] || fail "the killed editor's lock is gone"

restart_and_restore escaped Escape
[ "$(pixel escaped $dot17_x $((menu_h + dot_y)))" = "FFFFFF" ] || fail "Escape restored the copy"
[ "$(copies)" = "$copy" ] || fail "Escape did not keep the copy: $(copies)"
exit_through_menu "$window"
[ ! -e "${copy%.8xfont}.lock" ] || fail "the copy kept by Escape is still locked"

restart_and_restore killed
[ "$(pixel killed $dot17_x $((menu_h + dot_y)))" = "000000" ] || fail "SIGKILL: the dot was not restored"
[ "$(pixel killed $dot18_x $((menu_h + dot_y)))" = "FFFFFF" ] || fail "SIGKILL: a dot never set is set"
[ ! -e "$copy" ] || fail "the restored copy was not removed"
exit_through_menu "$window"

# ---- SIGTERM: the copy is brought up to date and the editor ends as its Exit command does ----
export XDG_DATA_HOME="$work/data-home-term"
start_editor "$editor" start.8xfont
click_client $dot17_x 38
sleep 2
# Well within the copy's second of delay: only the signal's handling can put this dot in the copy.
click_client $dot18_x 38
sleep 0.3
kill -TERM "$editor_pid"
wait_exit
term_status=$exit_status
copy=$(copies)
[ "$(echo "$copy" | grep -c .)" -eq 1 ] || fail "SIGTERM: expected one copy, found: $copy"
[ "$(set_dots "$copy")" -eq 2 ] || fail "SIGTERM: the copy was not brought up to date (exit status $term_status)"

restart_and_restore terminated
[ "$(pixel terminated $dot17_x $((menu_h + dot_y)))" = "000000" ] || fail "SIGTERM: the first dot was not restored"
[ "$(pixel terminated $dot18_x $((menu_h + dot_y)))" = "000000" ] || fail "SIGTERM: the second dot was not restored"
exit_through_menu "$window"
[ "$term_status" -eq 0 ] || fail "SIGTERM: exit status $term_status, expected 0 as after Exit"
echo "recovery end to end: every check passed"
