#!/usr/bin/env bash
# Installs what is missing, checks the format of the sources (tools/check-format.sh), builds fontedit
# with warnings as errors and runs the whole test suite twice: a plain build, then a build under
# AddressSanitizer and UndefinedBehaviorSanitizer; then fuzzes every reader for about a minute each
# (tools/fuzz.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/install-deps.sh"
# The format first: a difference fails the run before anything is built.
"$top/tools/check-format.sh"
jobs=$(nproc)

cmake -S "$top" -B "$top/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFONTEDIT_BENCH=ON -DFONTEDIT_WERROR=ON
cmake --build "$top/build-test" -j"$jobs"
ctest --test-dir "$top/build-test" --output-on-failure -j"$jobs"

cmake -S "$top" -B "$top/build-asan" -DCMAKE_BUILD_TYPE=Debug -DFONTEDIT_SANITIZE=ON -DFONTEDIT_WERROR=ON
cmake --build "$top/build-asan" -j"$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$top/build-asan" --output-on-failure -j"$jobs"

# Every reader under libFuzzer, from the seed corpus: a finding fails the run.
"$top/tools/fuzz.sh" 60
