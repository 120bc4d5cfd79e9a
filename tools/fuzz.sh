#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang and runs each for SECONDS (default 60) from
# the seed corpus checked in under fuzz/corpus/, with the dictionaries of the text formats. A crash,
# a failed check, a leak, a time-out or a run out of memory fails the run; the input that caused it
# is kept in build-fuzz/findings/ and its log in build-fuzz/<target>.log.
#
#   tools/fuzz.sh            about a minute per target (the test command runs this)
#   tools/fuzz.sh 3600       an hour per target; what the fuzzer learns stays in build-fuzz/corpus/
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${FONTEDIT_FUZZ_BUILD:-$top/build-fuzz}
targets=(fonttext compiled sheetbitmap bdf freetype picturegrid glyphclip)

cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DFONTEDIT_FUZZ=ON -DFONTEDIT_TESTS=OFF -DFONTEDIT_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/%/_fuzz}"

export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p "$build/findings"
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    dictionary=()
    [ -f "$top/fuzz/$target.dict" ] && dictionary=(-dict="$top/fuzz/$target.dict")
    log="$build/$target.log"
    if ! "$build/fuzz/${target}_fuzz" "${dictionary[@]}" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
        "$corpus" "$top/fuzz/corpus/${target}_fuzz" >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "fuzz: $target found a fault; the input is in $build/findings/" >&2
        exit 1
    fi
    # The last status line holds the coverage (cov: edges, ft: features); the stats the executions.
    status=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz: $target: $runs executions in ${seconds} s; last status: $status"
done
