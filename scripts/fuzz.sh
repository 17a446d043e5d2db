#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (in build-fuzz) and runs them all at
# once, each for a bounded time, from its seeds. Fails on any crash, failed
# check, sanitizer report, leak or hang. What made a target fail is kept in
# build-fuzz/regressions/NAME/ and printed in base64, so that it can be put
# into tests/fuzz/regressions/NAME/, where every build replays it.
#
#   fuzz.sh [SECONDS]     (default 60 each; FUZZ_TARGETS="documents keys" picks)
#
# Without clang or its libFuzzer runtime it says so and does nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
read -ra targets <<<"${FUZZ_TARGETS:-documents keys csv_import terminal_answers terminal_mouse}"
build=${FUZZ_BUILD:-$root/build-fuzz}

if ! command -v clang++ >/dev/null ||
  ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  echo "fuzz: no clang with libFuzzer here; the fuzz targets are not run"
  exit 0
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCHARVO_FUZZ=ON >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

work="$build/work"
rm -rf "$work" "$build/regressions"
# A leak ends the run like a crash; a check that fails aborts.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_target() {
  local name=$1 dir="$work/$1"
  mkdir -p "$dir/corpus" "$dir/found"
  # A run of an input past 10 s is a hang; so is a step that never returns.
  (cd "$dir" && "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -dict="$root/tests/fuzz/dict/$name.dict" \
    -artifact_prefix=found/ corpus "$root/tests/fuzz/corpus/$name" >log 2>&1)
}

declare -A pids
for name in "${targets[@]}"; do
  run_target "$name" &
  pids[$name]=$!
done

failed=0
for name in "${targets[@]}"; do
  rc=0
  wait "${pids[$name]}" || rc=$?
  dir="$work/$name"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$dir/log" | tail -n 1)
  echo "fuzz $name: ${runs:-?} runs, ${rate:-?} per second, exit $rc"
  found=("$dir"/found/*)
  if [ "$rc" -eq 0 ] && [ ! -e "${found[0]}" ]; then continue; fi
  failed=1
  grep -E "ERROR|SUMMARY|fuzz check failed|runtime error" "$dir/log" | head -n 20 || true
  mkdir -p "$build/regressions/$name"
  for input in "${found[@]}"; do
    [ -e "$input" ] || continue
    cp "$input" "$build/regressions/$name/"
    echo "kept $build/regressions/$name/$(basename "$input") (add it to tests/fuzz/regressions/$name/):"
    base64 -w 0 "$input"
    echo
  done
  echo "whole log: $dir/log"
done
exit "$failed"
