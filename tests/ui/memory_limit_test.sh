#!/usr/bin/env bash
# The editor under small address-space limits: one line on standard error and status 1, never a
# crash. A limit the editor fits in starts it (it is then ended by the timeout).
set -euo pipefail
editor=$1
font=$2
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$runtime
for mib in 90 110 120; do
    status=0
    prlimit --as=$((mib << 20)) "$editor" "$font" >"$runtime/out" 2>"$runtime/err" || status=$?
    [ "$status" -eq 1 ] || { echo "FAIL: $mib MiB: status $status"; cat "$runtime/err"; exit 1; }
    [ "$(wc -l <"$runtime/err")" -eq 1 ] || { echo "FAIL: $mib MiB: not one line"; cat "$runtime/err"; exit 1; }
    grep -q "^fontedit: out of memory (the address space is limited to $mib MiB" "$runtime/err" ||
        { echo "FAIL: $mib MiB: wrong line"; cat "$runtime/err"; exit 1; }
done
status=0
timeout 3 prlimit --as=$((256 << 20)) "$editor" "$font" >/dev/null 2>"$runtime/err" || status=$?
[ "$status" -eq 124 ] || { echo "FAIL: 256 MiB: status $status before the timeout"; cat "$runtime/err"; exit 1; }
echo "memory limits: every check passed"
