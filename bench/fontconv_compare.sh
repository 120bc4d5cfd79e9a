#!/usr/bin/env bash
# Whole-process time of fontconv builds side by side: one conversion run by each program in turn,
# round after round (A B C A B C ...), each round timing a loop of LOOP runs of it (/usr/bin/time: wall,
# user and system seconds) in a folder of the program's own, so that every program writes the same
# file name. Prints each program's median CPU (user + system) and wall time of one run, and the median
# and range of its ratio to the first program's, round by round. A second copy of the same binary
# among the programs gives the noise band.
#
#   fontconv_compare.sh ROUNDS LOOP PROGRAM... -- ARGUMENT...
#   e.g. fontconv_compare.sh 15 10 /tmp/before /tmp/before-copy /tmp/after -- "$PWD/data/default.8xfont" out.8xp
set -euo pipefail
rounds=$1
loop=$2
shift 2
programs=()
while [ "$1" != -- ]; do
    programs+=("$1")
    shift
done
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for p in "${!programs[@]}"; do mkdir "$work/p$p"; done

for ((r = 0; r < rounds; r++)); do
    for p in "${!programs[@]}"; do
        (cd "$work/p$p" && /usr/bin/time -f "%e %U %S" -o "$work/time" \
            bash -c 'for ((i = 0; i < $1; i++)); do "${@:2}" >/dev/null 2>&1; done' _ "$loop" "${programs[p]}" "$@")
        read -r wall user system <"$work/time"
        echo "$r $p $wall $user $system" >>"$work/times"
    done
done

# Every program's outputs, byte for byte, against the first program's.
for p in "${!programs[@]}"; do
    diff -r "$work/p0" "$work/p$p" >/dev/null || echo "WARNING: ${programs[p]} wrote other bytes than ${programs[0]}"
done

awk -v loop="$loop" -v n="${#programs[@]}" '
    function median(list, count,   sorted, i, j, t) {
        for (i = 1; i <= count; i++) sorted[i] = list[i]
        for (i = 2; i <= count; i++)
            for (j = i; j > 1 && sorted[j - 1] > sorted[j]; j--) { t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t }
        return count % 2 ? sorted[(count + 1) / 2] : (sorted[count / 2] + sorted[count / 2 + 1]) / 2
    }
    function least(list, count,   i, m) { m = list[1]; for (i = 2; i <= count; i++) if (list[i] < m) m = list[i]; return m }
    function most(list, count,   i, m) { m = list[1]; for (i = 2; i <= count; i++) if (list[i] > m) m = list[i]; return m }
    { cpu[$1, $2] = $4 + $5; wall[$1, $2] = $3; if ($1 + 1 > rounds) rounds = $1 + 1 }
    END {
        for (p = 0; p < n; p++) {
            for (r = 0; r < rounds; r++) {
                c[r + 1] = cpu[r, p] / loop; w[r + 1] = wall[r, p] / loop
                rc[r + 1] = cpu[r, p] / cpu[r, 0]; rw[r + 1] = wall[r, p] / wall[r, 0]
            }
            printf "program %d: cpu %.4f s, wall %.4f s a run; to program 0: cpu %.3f (%.3f-%.3f), wall %.3f (%.3f-%.3f)\n",
                p, median(c, rounds), median(w, rounds), median(rc, rounds), least(rc, rounds), most(rc, rounds),
                median(rw, rounds), least(rw, rounds), most(rw, rounds)
        }
    }' "$work/times"
