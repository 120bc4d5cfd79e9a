#!/usr/bin/env bash
# The shared libraries each built program or module loads at start (ldd): none that an "out" row keeps
# out of it, every one that a "needs" row names (so that a renamed library cannot pass the "out" rows
# unseen), and none that cannot be found.
#   libraries_test.sh NAME=FILE...
set -euo pipefail

# One row per rule: the program's or module's name, out or needs, the start of the library's file
# name, and why.
rows='
fontconv out   libQt6Gui      the picture kinds are in the module fontedit-pictures
fontconv out   libQt6Widgets  fontconv has no window
fontconv out   libticalcs     the calculator link is in the module fontedit-link
fontconv out   libticables    the calculator link is in the module fontedit-link
fontconv out   libtifiles     the calculator link is in the module fontedit-link
fontconv out   libusb         libticables brings it, with the calculator link
fontconv out   libarchive     libtifiles brings it, with the calculator link
fontedit out   libticalcs     the calculator link is in the module fontedit-link
fontedit out   libticables    the calculator link is in the module fontedit-link
fontedit out   libtifiles     the calculator link is in the module fontedit-link
fontedit out   libusb         libticables brings it, with the calculator link
fontedit out   libarchive     libtifiles brings it, with the calculator link
link     needs libticalcs     the module is the calculator link
link     needs libticables    the module is the calculator link
link     needs libtifiles     the module is the calculator link
pictures needs libQt6Gui      the module reads and writes pictures with Qt Gui
'

failed=0
for given in "$@"; do
    name=${given%%=*}
    program=${given#*=}
    libraries=$(ldd "$program") || { echo "FAIL: ldd $program" >&2; exit 1; }
    if grep -q "not found" <<<"$libraries"; then
        echo "FAIL: $name: a library is not found: $(grep "not found" <<<"$libraries")" >&2
        failed=1
    fi
    while read -r who rule library why; do
        [ "$who" = "$name" ] || continue
        if awk '{ print $1 }' <<<"$libraries" | grep -q "^$library"; then
            found=1
        else
            found=0
        fi
        if [ "$rule" = out ] && [ "$found" = 1 ]; then
            echo "FAIL: $name loads $library at start, though $why" >&2
            failed=1
        elif [ "$rule" = needs ] && [ "$found" = 0 ]; then
            echo "FAIL: $name does not load $library, though $why" >&2
            failed=1
        fi
    done <<<"$rows"
    echo "$name: $(wc -l <<<"$libraries") libraries"
done
exit "$failed"
