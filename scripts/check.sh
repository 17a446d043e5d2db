#!/usr/bin/env bash
# The checks a change keeps clean, beside the tests: the formatting of the
# C++ sources, shellcheck on the scripts, the layers of the includes and
# clang-tidy. CI runs it from scripts/test.sh; as a pre-commit hook
# (ln -s ../../scripts/check.sh .git/hooks/pre-commit) it checks the staged
# files only, with the compile commands of build/.
# Usage: scripts/check.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$(readlink -f "$0")")/.." && pwd)
cd "$root"
build=${1:-build}
failed=0

# The files are found on disk, not asked of git: a release tarball or a
# Debian source tree has no .git.
sources() {
    local folder
    for folder in "$@"; do
        [[ -d $folder ]] && find "$folder" -type f \( -name '*.cpp' -o -name '*.h' \)
    done | LC_ALL=C sort
}

hook=false
[[ $(basename "$0") == pre-commit ]] && hook=true
if $hook; then
    mapfile -t cxx < <(git diff --cached --name-only --diff-filter=ACM -- '*.cpp' '*.h')
else
    mapfile -t cxx < <(sources src tests bench)
    # No sources found means a wrong folder, not a clean tree.
    ((${#cxx[@]})) || { echo "check: no C++ sources under $root"; exit 1; }
fi
mapfile -t shells < <({
    find scripts tests bench tools -type f -name '*.sh'
    echo .ci/run
} | LC_ALL=C sort)

step() { printf '== %s\n' "$1"; }

step "clang-format"
if ((${#cxx[@]})) && ! clang-format --dry-run --Werror "${cxx[@]}"; then failed=1; fi

step "shellcheck"
if ! shellcheck -x "${shells[@]}"; then failed=1; fi

step "layers"
if ! python3 tools/check_layers.py src; then failed=1; fi

step "clang-tidy"
# The tests with the same configuration; the fuzz targets build with clang
# in a build of their own, not in these compile commands.
mapfile -t tidy < <(printf '%s\n' "${cxx[@]}" | grep -E '^(src|tests)/.*\.cpp$' |
    grep -v '^tests/fuzz/' || true)
if [[ ! -f $build/compile_commands.json ]]; then
    echo "no $build/compile_commands.json: configure a build first (cmake -S . -B $build)"
    failed=1
elif ((${#tidy[@]})); then
    # The font tables are generated into the build before anything uses them.
    cmake --build "$build" --target charvo_fonts >/dev/null
    out=$(run-clang-tidy -p "$build" -j "$(nproc)" -quiet "${tidy[@]/#/$root/}" 2>&1 || true)
    if grep -E 'warning:|error:' <<<"$out"; then failed=1; fi
fi

if ((failed)); then
    echo "check: something to mend (see above)"
    exit 1
fi
echo "check: clean"
