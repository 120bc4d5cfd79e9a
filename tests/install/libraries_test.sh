#!/usr/bin/env bash
# The shared libraries each built program loads at start (ldd): none that a row below keeps out of it,
# and none that cannot be found.
#   libraries_test.sh NAME=PROGRAM...
set -euo pipefail

# One row a library kept out of a program: the program's name, the start of the library's file name,
# and why it is not loaded at start.
rows='
fontconv libQt6Gui      the picture kinds are in the module fontedit-pictures
fontconv libQt6Widgets  fontconv has no window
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
    while read -r who library why; do
        [ "$who" = "$name" ] || continue
        if awk '{ print $1 }' <<<"$libraries" | grep -q "^$library"; then
            echo "FAIL: $name loads $library at start, though $why" >&2
            failed=1
        fi
    done <<<"$rows"
    echo "$name: $(wc -l <<<"$libraries") libraries"
done
exit "$failed"
