#!/usr/bin/env bash
# Installs what is missing, builds fontedit and starts it on the shipped default font.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/install-deps.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release -DFONTEDIT_TESTS=OFF
cmake --build "$top/build" -j"$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat >&2 <<MSG
fontedit is built ($top/build/ui/fontedit), but this machine has no display to show its window.
Run it inside a virtual X server, for example:
    cd "$top/data" && xvfb-run -s "-screen 0 1280x1100x24" "$top/build/ui/fontedit"
or log in to a desktop session and run tools/run.sh there.
MSG
    exit 1
fi
# The data folder holds default.8xfont and readme.html, which the editor finds in its current directory.
cd "$top/data"
exec "$top/build/ui/fontedit"
