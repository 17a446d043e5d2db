# Sourced by the gnuplot comparisons: finds the peer workload and gnuplot,
# and copies the workload into a scratch folder $work (removed at exit).
# Expects $here, the bench folder.
# shellcheck shell=bash
peer=${CHARVO_PEER_DIR:-$here/../../shared/bench/peer}
[[ -f $peer/bars.gp ]] || { echo "no peer workload at $peer" >&2; exit 2; }
command -v gnuplot >/dev/null || { echo "gnuplot is needed (gnuplot-nox)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$peer/bars.dat" "$peer/bars.gp" "$work/"
