#!/usr/bin/env bash
# Installs what is missing, builds fontedit, installs it the way a user does (one folder holding the
# program, default.8xfont and readme.html: build/run) and starts it there. Compile writes into that
# folder, the file dialogs start there, and Help finds readme.html there. The desktop is left alone:
# the README says how to install for good.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/install-deps.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release -DFONTEDIT_TESTS=OFF -DFONTEDIT_REGISTER_DESKTOP=OFF
cmake --build "$top/build" -j"$(nproc)"
folder="$top/build/run"
cmake --install "$top/build" --prefix "$folder" >/dev/null
# The git recipe of the README names the converter by its full path: this one.
echo "fontconv: $folder/fontconv"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat >&2 <<MSG
fontedit is built and installed in $folder, but this machine has no display to show its window.
Run it inside a virtual X server, for example:
    cd "$folder" && xvfb-run -a -s "-screen 0 1280x1100x24" ./fontedit
or log in to a desktop session and run tools/run.sh there.
MSG
    exit 1
fi
cd "$folder"
exec ./fontedit "$@"
