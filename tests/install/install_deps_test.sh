#!/usr/bin/env bash
# tools/install-deps.sh with dpkg-query, apt-get and id answered by stand-ins: it never asks apt-get for
# a package whose twin is installed (fontforge-nox beside FontForge's window program), installs the
# first of the twins when neither is there, and always tells apt-get to remove nothing.
#   install_deps_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
# Every package is installed but those in FAKE_MISSING.
cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
package=${*: -1}
for missing in $FAKE_MISSING; do
    [ "$missing" = "$package" ] && exit 1
done
printf 'install ok installed'
STUB
cat >"$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "$*" >>"$FAKE_LOG"
STUB
printf '#!/bin/sh\necho 0\n' >"$work/bin/id"
chmod +x "$work/bin/"*

failures=0
# check MISSING EXPECTED: EXPECTED is the apt-get install line's packages, or "" for no apt-get at all.
check() {
    local log="$work/apt.log"
    rm -f "$log"
    FAKE_MISSING=$1 FAKE_LOG=$log PATH="$work/bin:$PATH" bash "$source_dir/tools/install-deps.sh" >/dev/null
    local got=""
    [ -f "$log" ] && got=$(grep '^install ' "$log" || true)
    local want=""
    [ -n "$2" ] && want="install -y -qq --no-install-recommends --no-remove $2"
    if [ "$got" != "$want" ]; then
        echo "FAIL: missing \"$1\": apt-get got \"$got\", want \"$want\"" >&2
        failures=$((failures + 1))
    fi
}

check "" ""
check "fontforge-nox" ""                    # FontForge's window program is there: nothing to do
check "fontforge" ""                        # fontforge-nox is there
check "fontforge-nox fontforge" "fontforge-nox"
check "fontforge xvfb" "xvfb"
check "xdotool fontforge-nox fontforge" "fontforge-nox xdotool"

[ "$failures" -eq 0 ] && echo "install-deps: every case as expected"
exit "$failures"
