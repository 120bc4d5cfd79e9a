#!/usr/bin/env bash
# Which shared libraries each program loads at start, by ldd: the link libraries (and the dozen they
# bring in) only with the calculator link module, which the programs load on the first send, reception
# or probe of the cables.
#   program_libraries_test.sh BIN_FOLDER LINK_MODULE_FILE
set -euo pipefail
bin=$1
module=$2
failed=0

# One row per rule: the file, absent|present, and an extended regular expression of library names.
rows=(
    "fontedit absent libticalcs|libticables|libtifiles|libusb|libarchive|libxml2"
    "fontconv absent libticalcs|libticables|libtifiles|libusb|libarchive|libxml2"
    "$module present libticalcs"
    "$module present libticables"
    "$module present libtifiles"
)

for row in "${rows[@]}"; do
    read -r file rule pattern <<<"$row"
    libraries=$(ldd "$bin/$file") || { echo "FAIL: ldd $bin/$file failed"; failed=1; continue; }
    found=$(grep -E -o "($pattern)[^ ]*" <<<"$libraries" | sort -u | tr '\n' ' ' || true)
    if [[ $rule == absent && -n $found ]]; then
        echo "FAIL: $file loads $found at start"
        failed=1
    elif [[ $rule == present && -z $found ]]; then
        echo "FAIL: $file does not link any of: $pattern"
        failed=1
    else
        echo "ok: $file $rule $pattern"
    fi
done
exit $failed
