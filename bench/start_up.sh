#!/usr/bin/env bash
# Start-up of charvo against the floor a program cannot go below: the
# shared and the static build's `--version` and one-chart PNG export, an
# empty static C program and an empty dynamically linked C++ program, all
# in one run, each round running every command once in turn (so that the
# machine's load falls on all alike), timed without a shell in between
# (start_up_timer.c). Prints each command's median and the ratios the
# builds are held to: the shared build's --version at most 1.5 and its
# export at most 2 times the empty C++ program, the static build's export
# at most 1.5 times the empty static program.
# Usage: start_up.sh SHARED_CHARVO STATIC_CHARVO [ROUNDS]
set -euo pipefail
shared=$(realpath "$1")
static=$(realpath "$2")
rounds=${3:-500}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/examples/BAR.CVO" "$work/"
cd "$work"

cc -O2 -o timer "$root/bench/start_up_timer.c"
echo 'int main(void) { return 0; }' >empty.c
# Linked as the static charvo is (-static-pie), so that both pay the same
# self-relocation.
cc -O2 -static-pie -o empty-static empty.c
echo 'int main() { return 0; }' >empty.cpp
# With libstdc++ and its own needs loaded, as any C++ program has them.
c++ -O2 -Wl,--no-as-needed -o empty-cpp empty.cpp

names=("shared --version" "static --version" "empty static C" "empty dynamic C++"
  "shared export" "static export")
mapfile -t medians < <(./timer "$rounds" "$shared --version" "$static --version" \
  "$work/empty-static" "$work/empty-cpp" "$shared --export-png=out.png BAR" \
  "$static --export-png=out.png BAR")
[ ${#medians[@]} -eq ${#names[@]} ] || { echo "the timer failed" >&2; exit 1; }
echo "medians of $rounds interleaved runs, microseconds:"
for i in "${!names[@]}"; do printf '  %-18s %6d\n' "${names[$i]}" "${medians[$i]}"; done

# NAME RUN FLOOR TARGET: the ratio RUN / FLOOR against its target.
ratio() {
  awk -v name="$1" -v run="$2" -v floor="$3" -v target="$4" 'BEGIN {
    r = run / floor
    printf "  %-38s %5.2f (target %.1f) %s\n", name, r, target, r <= target ? "ok" : "OVER"
  }'
}
echo "ratios:"
ratio "shared --version / empty dynamic C++" "${medians[0]}" "${medians[3]}" 1.5
ratio "shared export / empty dynamic C++" "${medians[4]}" "${medians[3]}" 2
ratio "static export / empty static C" "${medians[5]}" "${medians[2]}" 1.5
