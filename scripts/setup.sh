#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libncurses-dev
  libchafa-dev libglib2.0-dev libsdl2-dev libx11-dev libpng-dev zlib1g-dev
  console-setup-linux hershey-fonts-data
  tmux xvfb python3
  xterm mlterm kitty x11-apps xdotool xclip
  gnuplot-nox locales
  libcairo2-dev poppler-utils groff-base man-db dpkg-dev fakeroot file
  debhelper lintian build-essential
  librsvg2-bin libxml2-utils chromium
  clang-format clang-tidy shellcheck
  clang libclang-rt-dev
  libcsv-dev
  libdeflate-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# The variable goes through env inside sudo: sudo starts apt-get with a
# clean environment, and a question (the keyboard layout) would stop here.
as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo "${as_root[@]}"); fi
"${as_root[@]}" apt-get update
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
