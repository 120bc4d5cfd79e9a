#!/usr/bin/env bash
# Checks that every C++ source and header (under version control) in model, formats, link, platform, ui, cli,
# tests, bench and fuzz is formatted as .clang-format says; names each file that is not and fails.
# The test command (tools/test.sh) runs this first. `clang-format -i FILE` formats a file; a table
# laid out by hand may sit between `// clang-format off` and `// clang-format on`.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
folders=(model formats document link platform ui cli tests bench fuzz)
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(for folder in "${folders[@]}"; do git ls-files -- "$folder/*.h" "$folder/*.cpp"; done)
else
    # A copy without its history (an unpacked archive): every source file there is.
    mapfile -t files < <(find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
fi
[ ${#files[@]} -gt 0 ] || { echo "check-format: no source files found" >&2; exit 1; }
if ! clang-format --dry-run -Werror "${files[@]}"; then
    echo "check-format: the files above differ from .clang-format; run clang-format -i on them" >&2
    exit 1
fi
echo "check-format: ${#files[@]} files formatted as .clang-format says"
