#!/usr/bin/env bash
# Start-up of two builds of charvo, for the README's figures: the mean wall
# time of N runs of `charvo --version` and of a one-chart PNG export, each
# build in turn, runs interleaved so that the machine's load falls on both.
# Usage: start_up.sh SHARED_CHARVO STATIC_CHARVO [N]
set -euo pipefail
shared=$(realpath "$1")
static=$(realpath "$2")
runs=${3:-200}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/examples/BAR.CVO" "$work/"
cd "$work"

# Microseconds for `runs` runs of the command.
time_runs() {
  local start end
  start=$(date +%s%N)
  for ((i = 0; i < runs; i++)); do "$@" >/dev/null; done
  end=$(date +%s%N)
  echo $(((end - start) / 1000 / runs))
}

for job in version export; do
  total_shared=0
  total_static=0
  for round in 1 2 3; do
    for build in shared static; do
      binary=$shared
      [ "$build" = static ] && binary=$static
      if [ "$job" = version ]; then
        us=$(time_runs "$binary" --version)
      else
        us=$(time_runs "$binary" --export-png=out.png BAR)
      fi
      if [ "$build" = shared ]; then total_shared=$((total_shared + us)); else total_static=$((total_static + us)); fi
    done
    : "$round"
  done
  echo "$job: shared $((total_shared / 3)) us, static $((total_static / 3)) us a run (mean of $((3 * runs)))"
done
