#!/usr/bin/env bash
# fontconv copied alone into a folder, without its picture module, then beside a broken one, then
# beside a Qt plugin that is no picture module (where Qt's GIF plugin is installed): each picture
# command fails on one line that names the module's file and the reason, with exit status 1 and no
# file written; the commands without pictures work as they do beside the module.
#   picture_module_test.sh FONTCONV FONT [FOREIGN_PLUGIN]
set -euo pipefail
fontconv=$1
font=$2
foreign=${3:-/usr/lib/x86_64-linux-gnu/qt6/plugins/imageformats/libqgif.so}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# What the built fontconv, beside its module, makes: the files the lone copy must match or read (the
# program's name comes from the file's).
mkdir "$work/want"
"$fontconv" "$font" "$work/want/out.8xp"
"$fontconv" --text-art "$font" >"$work/want/out.txt"
"$fontconv" "$font" "$work/sheet.png"
"$fontconv" "$font" "$work/sheet.bmp"

mkdir "$work/alone"
cp "$fontconv" "$work/alone/fontconv"
module="$work/alone/fontedit-pictures.so"
states="missing broken"
if [ -f "$foreign" ]; then
    states+=" foreign"
else
    echo "no Qt plugin at $foreign: the foreign module is not tried"
fi
for state in $states; do
    case $state in
    broken) printf 'not a shared library\n' >"$module" ;;
    foreign) cp "$foreign" "$module" ;;
    esac
    rm -f "$work"/out.*
    "$work/alone/fontconv" "$font" "$work/out.8xp" || fail "$state module: .8xfont -> .8xp fails"
    cmp -s "$work/out.8xp" "$work/want/out.8xp" || fail "$state module: the .8xp differs"
    "$work/alone/fontconv" --text-art "$font" >"$work/out.txt" || fail "$state module: --text-art fails"
    cmp -s "$work/out.txt" "$work/want/out.txt" || fail "$state module: the text art differs"

    # Each picture command: written (sheet PNG, screen), read whole (PNG, BMP), read as a grid.
    while IFS='|' read -r what args; do
        status=0
        # shellcheck disable=SC2086 # the arguments are words
        "$work/alone/fontconv" $args 2>"$work/err" || status=$?
        [ "$status" -eq 1 ] || fail "$state module, $what: exit status $status, not 1"
        [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$state module, $what: not one line: $(cat "$work/err")"
        grep -qF "The picture module cannot be loaded! $module" "$work/err" ||
            fail "$state module, $what: the line does not name the module: $(cat "$work/err")"
        case $state in
        missing) reason="is missing$" ;;
        broken) reason=": .*not a valid" ;;
        foreign) reason=" is not the picture module of this version$" ;;
        esac
        grep -q "$reason" "$work/err" || fail "$state module, $what: not the reason: $(cat "$work/err")"
        written=$(find "$work" -maxdepth 1 -name 'out.*' ! -name out.8xp ! -name out.txt)
        [ -z "$written" ] || fail "$state module, $what: written: $written"
    done <<LIST
sheet PNG|$font $work/out.png
screen|--text Hi $font $work/out.png
PNG read|$work/sheet.png $work/out.8xfont
BMP read|$work/sheet.bmp $work/out.8xfont
grid|--grid 6x8+1+1 $work/sheet.png $work/out.8xfont
LIST
done
echo "fontconv without its picture module: as expected"
