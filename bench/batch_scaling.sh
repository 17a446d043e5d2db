#!/usr/bin/env bash
# How a batch export scales with its workers, and what its PNGs cost.
#
# 1. `charvo --export-png=NEW/ -jN` over 1000 and 10,000 documents of the
#    thirteen chart types (the peer workload's bars, shared/bench/peer) into
#    a folder made anew each time, for -j1, 2, 4, 8 and all cores. The runs
#    take turns, ROUNDS times (5 unless set), in an order that moves on each
#    round, so a busy moment of the machine weighs on all of them alike; each
#    one's median counts, with the fastest and slowest round as its spread.
# 2. The PNG encoders on the same thirteen charts and the examples: the
#    program's own, libpng at its default level and its fastest, libdeflate
#    (bench/png_encoders, interleaved the same way).
#
# How idle the machine was: the CPU time that other processes took during
# the runs, in cores, from /proc/stat less the runs' own.
# Usage: bench/batch_scaling.sh PATH/TO/charvo [PATH/TO/charvo_png_encoders]
set -euo pipefail
charvo=$(readlink -f "${1:?usage: $0 PATH/TO/charvo [PATH/TO/charvo_png_encoders]}")
encoders=$(readlink -f "${2:-$(dirname "$charvo")/../bench/charvo_png_encoders}")
rounds=${ROUNDS:-5}
here=$(cd "$(dirname "$0")" && pwd)
peer=${CHARVO_PEER_DIR:-$here/../../shared/bench/peer}
[[ -f $peer/bars.dat ]] || { echo "no peer workload at $peer" >&2; exit 2; }
[[ -x $encoders ]] || { echo "no encoder comparison at $encoders (build charvo_png_encoders)" >&2; exit 2; }
cores=$(nproc)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
types=(A B C D E F G H I J K L M)
for t in "${types[@]}"; do
    python3 "$here/bars_document.py" "$peer/bars.dat" "TYPE$t.CVO" "$t"
done
for count in 1000 10000; do
    mkdir "docs$count"
    for n in $(seq "$count"); do
        ln "TYPE${types[$((n % 13))]}.CVO" "docs$count/$(printf 'D%05d' "$n").CVO"
    done
done

busy_jiffies() {  # all CPUs' busy time so far (user to steal, no idle or iowait)
    awk '/^cpu / { print $2 + $3 + $4 + $7 + $8 + $9 }' /proc/stat
}
hz=$(getconf CLK_TCK)

# Runs one export; prints its wall, user and system seconds (the wall time
# to the microsecond, the CPU times as time(1) gives them, to 10 ms).
run_export() {  # COUNT JOBS
    local out="$work/out" t0 t1
    rm -rf "$out"
    t0=${EPOCHREALTIME/./}
    (cd "docs$1" && /usr/bin/time -o "$work/time" -f '%U %S' "$charvo" --export-png="$out/" \
        -j"$2" D?????.CVO >/dev/null 2>"$work/err") || { cat "$work/err" >&2; exit 1; }
    t1=${EPOCHREALTIME/./}
    echo "$(awk -v d=$((t1 - t0)) 'BEGIN { print d / 1e6 }') $(cat "$work/time")"
}

jobs=(1 2 4 8 "$cores")
declare -A walls cpus
own_cpu=0
start_busy=$(busy_jiffies)
start_time=${EPOCHREALTIME}
for round in $(seq "$rounds"); do
    for count in 1000 10000; do
        for k in "${!jobs[@]}"; do
            j=${jobs[$(((k + round) % ${#jobs[@]}))]}
            read -r wall user sys < <(run_export "$count" "$j")
            walls[$count,$j]+="$wall "
            cpus[$count,$j]+="$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }') "
            own_cpu=$(awk -v a="$own_cpu" -v u="$user" -v s="$sys" 'BEGIN { print a + u + s }')
        done
    done
done
end_busy=$(busy_jiffies)
elapsed=$(awk -v a="$start_time" -v b="${EPOCHREALTIME}" 'BEGIN { print b - a }')

spread() {  # median min max of the numbers given
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)], v[1], v[NR] }'
}
echo "batch export into a new folder: median of $rounds rounds (fastest-slowest), $cores cores"
for count in 1000 10000; do
    # shellcheck disable=SC2086  # the lists are words on purpose
    read -r base _ _ < <(spread ${walls[$count,1]})
    # shellcheck disable=SC2086
    read -r base_cpu _ _ < <(spread ${cpus[$count,1]})
    for j in "${jobs[@]}"; do
        # shellcheck disable=SC2086
        read -r med low high < <(spread ${walls[$count,$j]})
        # shellcheck disable=SC2086
        read -r cpu _ _ < <(spread ${cpus[$count,$j]})
        awk -v n="$count" -v j="$j" -v m="$med" -v lo="$low" -v hi="$high" -v b="$base" \
            -v c="$cpu" -v bc="$base_cpu" 'BEGIN {
            printf "%6d documents -j%-3d %8.4f s (%.4f-%.4f)  %6.2fx of -j1  %6.1f us a document  CPU %.2fx of -j1\n",
                n, j, m, lo, hi, b / m, m / n * 1e6, c / bc }'
    done
done
awk -v busy=$((end_busy - start_busy)) -v hz="$hz" -v own="$own_cpu" -v t="$elapsed" \
    -v c="$cores" 'BEGIN {
    other = (busy / hz - own) / t
    printf "other processes took %.1f of the %d cores on average while the runs went (%.0f s)\n",
        other < 0 ? 0 : other, c, t }'

echo
echo "PNG encoders on the same frames (the thirteen types and the examples)"
mkdir frames
(cd "$work" && "$charvo" --export-png=frames/ TYPE?.CVO >/dev/null)
for example in "$here"/../examples/*.CVO; do
    name=$(basename "$example" .CVO)
    (cd "$(dirname "$example")" && "$charvo" --export-png="$work/frames/$name.png" "$name" >/dev/null)
done
"$encoders" --rounds="$((rounds * 4 + 1))" frames/*.png
