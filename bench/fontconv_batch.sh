#!/usr/bin/env bash
# fontconv over a batch of fonts as a build converts them: a generated Makefile, one rule per font, run
# with make -j2. The fonts take the three conversions in turn: a .8xfont to a .8xp, a BDF font to a
# .8xfont, and a gzip-compressed PCF font read as INPUT to a .8xfont. The PCF fonts are the small
# ones of the system's X11 misc folder; the others are made from them once, by the first fontconv.
#
#   fontconv_batch.sh DIR FONTCONV [FONTCONV...]   make DIR/in (once) and DIR/run-N/Makefile for the
#                                                  Nth fontconv; then time `make -s -B -j2 -C DIR/run-N`
#   fontconv_batch.sh --time ROUNDS DIR            the runs in turn (run-1 run-2 ... run-1 ...), ROUNDS
#                                                  rounds, `make -s -B -j2` timed by /usr/bin/time; each
#                                                  run's CPU (user + system) and wall time to run-1's,
#                                                  round by round, and their medians
#   fontconv_batch.sh --compare DIR                every run's outputs byte for byte against run-1's
#
# Environment: FONTS (default 100), PCF_FOLDER (default /usr/share/fonts/X11/misc).
set -euo pipefail

if [ "${1:-}" = --time ]; then
    rounds=$2
    dir=$3
    times=$(mktemp)
    trap 'rm -f "$times"' EXIT
    for ((r = 1; r <= rounds; r++)); do
        for run in "$dir"/run-*; do
            /usr/bin/time -f "$r ${run##*-} %e %U %S" -a -o "$times" make -s -B -j2 -C "$run"
        done
    done
    awk '
        function median(list, count,   i, j, t) {
            for (i = 2; i <= count; i++)
                for (j = i; j > 1 && list[j - 1] > list[j]; j--) { t = list[j]; list[j] = list[j - 1]; list[j - 1] = t }
            return count % 2 ? list[(count + 1) / 2] : (list[count / 2] + list[count / 2 + 1]) / 2
        }
        { cpu[$1, $2] = $4 + $5; wall[$1, $2] = $3; if ($1 > rounds) rounds = $1; if ($2 > runs) runs = $2 }
        END {
            for (n = 1; n <= runs; n++) {
                line = ""
                for (r = 1; r <= rounds; r++) {
                    c[r] = cpu[r, n] / cpu[r, 1]; w[r] = wall[r, n] / wall[r, 1]
                    line = line sprintf(" %.3f/%.3f", c[r], w[r])
                }
                printf "run-%d to run-1, cpu/wall by round:%s; median cpu %.3f, wall %.3f\n", n, line, median(c, rounds), median(w, rounds)
            }
        }' "$times"
    exit 0
fi

if [ "${1:-}" = --compare ]; then
    dir=$2
    status=0
    for run in "$dir"/run-*; do
        [ "$run" = "$dir/run-1" ] && continue
        if diff -r "$dir/run-1/out" "$run/out" >/dev/null; then
            echo "$(basename "$run"): every output the same as run-1's ($(ls "$run/out" | wc -l) files)"
        else
            echo "$(basename "$run"): outputs differ from run-1's" >&2
            status=1
        fi
    done
    exit "$status"
fi

dir=$1
shift
fonts=${FONTS:-100}
pcfFolder=${PCF_FOLDER:-/usr/share/fonts/X11/misc}
mkdir -p "$dir/in"
if [ ! -e "$dir/in/done" ]; then
    mapfile -t pcfs < <(ls "$pcfFolder"/[4-6]x*.pcf.gz)
    [ "${#pcfs[@]}" -gt 0 ] || { echo "no PCF fonts in $pcfFolder" >&2; exit 1; }
    for ((k = 0; k < fonts; k++)); do
        pcf=${pcfs[k % ${#pcfs[@]}]}
        case $((k % 3)) in
        0) "$1" "$pcf" "$dir/in/f$k.8xfont" 2>/dev/null ;;
        1) "$1" "$pcf" "$dir/in/f$k.bdf" 2>/dev/null ;;
        2) cp "$pcf" "$dir/in/f$k.pcf.gz" ;;
        esac
    done
    touch "$dir/in/done"
fi

n=0
for fontconv in "$@"; do
    n=$((n + 1))
    run="$dir/run-$n"
    mkdir -p "$run/out"
    {
        echo "# fontconv: $fontconv"
        targets=""
        for ((k = 0; k < fonts; k++)); do
            case $((k % 3)) in
            0) input=f$k.8xfont output=f$k.8xp ;;
            1) input=f$k.bdf output=f$k.8xfont ;;
            2) input=f$k.pcf.gz output=f$k.8xfont ;;
            esac
            targets+=" out/$output"
            printf 'out/%s: ../in/%s\n\t@%s $< $@ 2>/dev/null\n' "$output" "$input" "$fontconv"
        done
        printf 'all:%s\n.DEFAULT_GOAL := all\n' "$targets"
    } >"$run/Makefile"
    echo "$run: make -s -B -j2 -C $run"
done
