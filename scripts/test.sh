#!/usr/bin/env bash
# Sets everything up and runs the whole test suite twice: a normal build, and
# a build with AddressSanitizer and UndefinedBehaviorSanitizer; between them
# the static checks (formatting, shellcheck, layers, clang-tidy) and the
# Debian package (built, installed, run and removed again); then the fuzz
# targets, built with clang, a minute each. CHARVO_JOBS limits the parallel
# jobs (default: every core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
jobs=${CHARVO_JOBS:-$(nproc)}
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

# Each phase says how long the one before it took.
started=$SECONDS
phase() {
    echo "== $1 (at $((SECONDS - started)) s) =="
}

run_suite() {
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja -DCHARVO_WERROR=$werror "$@"
  cmake --build "$dir" --parallel "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

phase "normal build"
run_suite "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
phase "checks"
bash "$root/scripts/check.sh" "$root/build"
phase "package"
bash "$root/scripts/package_test.sh" "$jobs"
phase "sanitizer build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DCHARVO_SANITIZE=ON
phase "fuzzing"
# Each target a minute, all at once; any crash, leak or hang fails.
bash "$root/scripts/fuzz.sh" 60
phase "done"
