#!/usr/bin/env bash
# fontconv --send with a temporary folder on a full disk (a 64 KiB tmpfs mounted in a mount namespace of
# the test's own): one line with the system's reason, exit status 1, nothing sent. Skipped (77) where no
# tmpfs can be mounted.
#   send_full_temp_folder_test.sh FONTCONV FONT
set -euo pipefail
fontconv=$1
font=$2
if ! unshare --mount --propagation private true 2>/dev/null; then
    echo "cannot make a mount namespace here"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tmp"
status=0
FONTEDIT_TEST_CABLE=vti unshare --mount --propagation private bash -c '
    mount -t tmpfs -o size=64k tmpfs "$1/tmp" || exit 77
    dd if=/dev/zero of="$1/tmp/filler" bs=4k 2>/dev/null || true
    TMPDIR="$1/tmp" "$2" --send --name FULL "$3" 2>"$1/stderr"
' _ "$work" "$fontconv" "$font" || status=$?
[ "$status" -eq 77 ] && { echo "cannot mount a tmpfs here"; exit 77; }
cat "$work/stderr"
[ "$status" -eq 1 ] || { echo "FAIL: exit status $status, want 1" >&2; exit 1; }
[ "$(wc -l <"$work/stderr")" -eq 1 ] || { echo "FAIL: not one line" >&2; exit 1; }
grep -q "could not be written to a temporary folder: .*No space left on device" "$work/stderr" ||
    { echo "FAIL: the system's reason is missing" >&2; exit 1; }
echo "send with a full temporary folder: as expected"
