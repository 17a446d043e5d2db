# Sourced by the gnuplot comparisons with their arguments, PATH/TO/charvo
# [DOCUMENTS] [GNUPLOT-CHARTS]: sets charvo, documents (1000 unless given),
# charts (200) and rounds (ROUNDS, 5), finds the peer workload and gnuplot,
# and copies the workload into a scratch folder $work (removed at exit).
# Expects $here, the bench folder.
# shellcheck shell=bash
# Read first, so that a wrong command line is told before anything is made;
# the comparisons that source this use them.
# shellcheck disable=SC2034
{
    charvo=$(readlink -f "${1:?usage: $0 PATH/TO/charvo [DOCUMENTS] [GNUPLOT-CHARTS]}")
    documents=${2:-1000}
    charts=${3:-200}
    rounds=${ROUNDS:-5}
}

peer=${CHARVO_PEER_DIR:-$here/../../shared/bench/peer}
[[ -f $peer/bars.gp ]] || { echo "no peer workload at $peer" >&2; exit 2; }
command -v gnuplot >/dev/null || { echo "gnuplot is needed (gnuplot-nox)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$peer/bars.dat" "$peer/bars.gp" "$work/"

# peer_documents COUNT: $work/docs/D0001.CVO... of the thirteen chart types
# in turn, each the peer workload's bars; `names` holds them without .CVO.
peer_documents() {
    local t n name
    local types=(A B C D E F G H I J K L M)
    mkdir "$work/docs"
    for t in "${types[@]}"; do
        python3 "$here/bars_document.py" "$work/bars.dat" "$work/TYPE$t.CVO" "$t"
    done
    names=()
    for n in $(seq "$1"); do
        name=$(printf 'D%04d' "$n")
        cp "$work/TYPE${types[$((n % 13))]}.CVO" "$work/docs/$name.CVO"
        names+=("docs/$name")
    done
}

elapsed_us() {  # runs the command, prints its wall time in microseconds
    local t0 t1
    t0=${EPOCHREALTIME/./}
    "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    t1=${EPOCHREALTIME/./}
    echo $((t1 - t0))
}
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
