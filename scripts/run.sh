#!/usr/bin/env bash
# Sets everything up, builds charvo and starts it; arguments go to charvo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target charvo
exec "$root/build/src/charvo" "$@"
