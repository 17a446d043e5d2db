#!/usr/bin/env bash
# Runs `bash scripts/test.sh` the way the README promises it works: on a
# fresh Debian 12 with nothing installed beyond the basics, in a clean
# environment (no TERM, no LANG), as root or as a plain user with sudo.
#
# Usage (as root on a Debian host):
#   tools/fresh_root.sh [--user] [--rebuild] [ROOT_DIR]
#
#   ROOT_DIR   where the bookworm root lives (default /var/tmp/charvo-root).
#              The first run makes it with debootstrap --variant=minbase and
#              keeps a pristine copy in ROOT_DIR.tar; every later run starts
#              again from that copy, so no run sees what another installed.
#   --user     run the tests as the user dev, who has passwordless sudo
#              (sudo is installed first), instead of as root.
#   --rebuild  make the pristine copy again with debootstrap.
#
# The mirror comes from this machine's apt sources. The project (tracked and
# untracked files, without .git and build folders) is copied to
# /root/charvo or /home/dev/charvo. CHARVO_JOBS is passed on when set.
# Everything is logged to ROOT_DIR.log as well as stdout, and the exit code
# is the test command's. The root stays as the run left it, to look into,
# until the next run starts again from the pristine copy.
set -euo pipefail

usage() { sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2; }

as_user=false
rebuild=false
root_dir=/var/tmp/charvo-root
while [ $# -gt 0 ]; do
  case $1 in
    --user) as_user=true ;;
    --rebuild) rebuild=true ;;
    -h | --help) usage ;;
    -*) echo "unknown option: $1" >&2; usage ;;
    *) root_dir=$1 ;;
  esac
  shift
done

[ "$(id -u)" -eq 0 ] || { echo "fresh_root.sh needs root (debootstrap, mount, chroot)" >&2; exit 2; }
project=$(cd "$(dirname "$0")/.." && pwd)
root_dir=$(realpath -m "$root_dir")
case $root_dir in
  / | /bin | /boot | /dev | /etc | /home | /proc | /root | /run | /sys | /tmp | /usr | /var | /var/tmp)
    echo "refusing to use $root_dir as the root" >&2; exit 2 ;;
esac
pristine=$root_dir.tar
log=$root_dir.log

: >"$log"
exec > >(tee -a "$log") 2>&1
tee_pid=$!

say() { printf '[fresh_root %(%T)T] %s\n' -1 "$*"; }
die() { say "ERROR: $*"; exit 2; }

# --- the mirror, from the host's apt sources -------------------------------

# Prints "URI SUITE" for every enabled deb entry, in both the one-line and
# the deb822 format.
apt_entries() {
  local files=()
  [ -f /etc/apt/sources.list ] && files+=(/etc/apt/sources.list)
  local f
  for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && files+=("$f")
  done
  [ ${#files[@]} -gt 0 ] || return 0
  local file
  for file in "${files[@]}"; do
    case $file in
      *.sources)
        awk '
          function flush() {
            if (types ~ /(^| )deb( |$)/ && tolower(enabled) != "no") {
              n = split(uris, u, " "); m = split(suites, s, " ")
              for (i = 1; i <= n; i++) for (j = 1; j <= m; j++) print u[i], s[j]
            }
            types = uris = suites = ""; enabled = "yes"
          }
          BEGIN { enabled = "yes" }
          /^[ \t]*#/ { next }
          /^[ \t]*$/ { flush(); next }
          {
            key = tolower($0); sub(/:.*/, "", key)
            value = $0; sub(/^[^:]*:[ \t]*/, "", value)
            if (key == "types") types = value
            else if (key == "uris") uris = value
            else if (key == "suites") suites = value
            else if (key == "enabled") enabled = value
          }
          END { flush() }' "$file"
        ;;
      *)
        awk '$1 == "deb" { sub(/\[[^]]*\]/, ""); $0 = $0; print $2, $3 }' "$file"
        ;;
    esac
  done
}

entries=$(apt_entries)
mirror_for() { awk -v suite="$1" '$2 == suite { sub(/\/+$/, "", $1); print $1; exit }' <<<"$entries"; }
mirror=$(mirror_for bookworm)
[ -n "$mirror" ] || mirror=$(mirror_for stable)
[ -n "$mirror" ] || die "no deb entry for bookworm in /etc/apt/sources.list{,.d/*}"
security=$(mirror_for bookworm-security)

# --- mounts, and their removal whatever happens ----------------------------

# Lists what is mounted at or below the root, deepest first.
mounts_below() {
  awk -v r="$root_dir" '$5 == r || index($5, r "/") == 1 { print $5 }' /proc/self/mountinfo | sort -r
}
# Processes left running inside the root (a display server, a tmux server)
# would keep the mounts busy; they are ours, started by the test run.
stop_leftovers() {
  local p pids=()
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$root_dir" ] && pids+=("${p#/proc/}")
  done
  [ ${#pids[@]} -gt 0 ] || return 0
  say "stopping processes left in the root: ${pids[*]}"
  kill -TERM "${pids[@]}" 2>/dev/null || true
  sleep 2
  kill -KILL "${pids[@]}" 2>/dev/null || true
}
unmount_all() {
  stop_leftovers
  local m
  while read -r m; do
    [ -n "$m" ] || continue
    umount "$m" 2>/dev/null || umount -l "$m" || say "could not unmount $m"
  done < <(mounts_below)
}
# The exit code is the test command's once it has run (status), else
# whatever ended the script.
cleanup() {
  local rc=${status:-$?}
  [ -d "$root_dir" ] && unmount_all
  say "log: $log"
  exec >&- 2>&-
  wait "$tee_pid" 2>/dev/null || true
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

mount_in() { # TYPE SOURCE TARGET [OPTIONS]
  mkdir -p "$root_dir$3"
  mount -t "$1" ${4:+-o "$4"} "$2" "$root_dir$3"
}

# A minimal /dev of its own rather than the host's: the few nodes programs
# expect, and a private devpts so ptys made inside stay inside.
make_dev() {
  mount_in tmpfs tmpfs /dev mode=0755,nosuid
  local d=$root_dir/dev
  mknod -m 666 "$d/null" c 1 3
  mknod -m 666 "$d/zero" c 1 5
  mknod -m 666 "$d/full" c 1 7
  mknod -m 666 "$d/random" c 1 8
  mknod -m 666 "$d/urandom" c 1 9
  mknod -m 666 "$d/tty" c 5 0
  ln -s /proc/self/fd "$d/fd"
  ln -s /proc/self/fd/0 "$d/stdin"
  ln -s /proc/self/fd/1 "$d/stdout"
  ln -s /proc/self/fd/2 "$d/stderr"
  ln -s /proc/kcore "$d/core"
  mount_in devpts devpts /dev/pts newinstance,ptmxmode=0666,mode=0620,gid=5
  ln -s pts/ptmx "$d/ptmx"
  mount_in tmpfs tmpfs /dev/shm mode=1777,nosuid,nodev
}

# --- the root ---------------------------------------------------------------

remove_root() {
  [ -e "$root_dir" ] || return 0
  unmount_all
  [ -z "$(mounts_below)" ] || die "something is still mounted below $root_dir"
  rm -rf --one-file-system "$root_dir"
}

make_pristine() {
  say "debootstrap --variant=minbase bookworm $root_dir $mirror"
  remove_root
  rm -f "$pristine"
  debootstrap --variant=minbase bookworm "$root_dir" "$mirror"
  # The sources a bookworm install starts with: the release, its updates
  # and, when the host has one, the security archive.
  {
    echo "deb $mirror bookworm main"
    echo "deb $mirror bookworm-updates main"
    [ -z "$security" ] || echo "deb $security bookworm-security main"
  } >"$root_dir/etc/apt/sources.list"
  # No init system runs in a chroot: packages must not start their daemons,
  # which would outlive the run and keep the mounts busy.
  printf '#!/bin/sh\nexit 101\n' >"$root_dir/usr/sbin/policy-rc.d"
  chmod 755 "$root_dir/usr/sbin/policy-rc.d"
  chroot "$root_dir" apt-get clean
  say "saving the pristine root as $pristine"
  tar -C "$root_dir" --numeric-owner --xattrs -cf "$pristine.partial" .
  mv "$pristine.partial" "$pristine"
}

# Copies the tracked and untracked (not ignored) files, never .git or a
# build folder, so the run sees the tree as a fresh clone plus local edits.
copy_project() {
  local dest=$root_dir$1
  mkdir -p "$dest"
  if git -C "$project" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$project" ls-files -z -co --exclude-standard |
      while IFS= read -r -d '' f; do
        case $f in .git | .git/* | build* | */.git | */.git/*) continue ;; esac
        # Files deleted in the worktree are still listed as tracked.
        [ -e "$project/$f" ] || [ -L "$project/$f" ] || continue
        printf '%s\0' "$f"
      done |
      tar -C "$project" --null --no-recursion -T - --owner=0 --group=0 -cf - |
      tar -C "$dest" -xf -
  else
    tar -C "$project" --exclude=.git --exclude='./build*' --owner=0 --group=0 -cf - . |
      tar -C "$dest" -xf -
  fi
  [ ! -e "$dest/.git" ] || die "the copy has a .git"
}

start=$SECONDS
phase_start=$SECONDS
phase() { say "($((SECONDS - phase_start)) s) $*"; phase_start=$SECONDS; }

say "project $project, root $root_dir, mirror $mirror${security:+, security $security}, as $($as_user && echo dev || echo root)"
if $rebuild || [ ! -f "$pristine" ]; then
  make_pristine
  phase "pristine root made"
fi
say "restoring the root from $pristine"
remove_root
mkdir -p "$root_dir"
tar -C "$root_dir" --numeric-owner --xattrs -xf "$pristine"
phase "root restored"

mount_in proc proc /proc nosuid,nodev,noexec
mount_in sysfs sysfs /sys nosuid,nodev,noexec,ro
make_dev
rm -f "$root_dir/etc/resolv.conf"
cp -L /etc/resolv.conf "$root_dir/etc/resolv.conf"
# The root shares the host's name; an installed system lists its own name in
# /etc/hosts (sudo complains on every call when it cannot resolve it).
printf '127.0.1.1\t%s\n' "$(hostname)" >>"$root_dir/etc/hosts"

clean_path=/usr/sbin:/usr/bin:/sbin:/bin
jobs_env=()
[ -z "${CHARVO_JOBS:-}" ] || jobs_env=("CHARVO_JOBS=$CHARVO_JOBS")

if $as_user; then
  home=/home/dev
  say "installing sudo and adding the user dev"
  chroot "$root_dir" env -i HOME=/root PATH="$clean_path" DEBIAN_FRONTEND=noninteractive \
    bash -c 'apt-get update -q && apt-get install -y -q sudo' </dev/null
  chroot "$root_dir" useradd -m -s /bin/bash dev
  echo 'dev ALL=(ALL) NOPASSWD:ALL' >"$root_dir/etc/sudoers.d/dev"
  chmod 0440 "$root_dir/etc/sudoers.d/dev"
  copy_project "$home/charvo"
  chroot "$root_dir" chown -R dev:dev "$home/charvo"
  runner=(runuser -u dev --)
  phase "user dev ready"
else
  home=/root
  copy_project "$home/charvo"
  runner=()
fi
phase "project copied to $home/charvo"

say "running scripts/test.sh"
# In the background, so that a TERM or INT is acted on at once (bash runs
# its traps only between foreground commands); the subshell's exit code is
# the test command's.
(
  set +e
  chroot "$root_dir" "${runner[@]}" env -i HOME="$home" PATH="$clean_path" "${jobs_env[@]}" \
    bash -c "cd $home/charvo && bash scripts/test.sh" </dev/null 2>&1 |
    while IFS= read -r line || [ -n "$line" ]; do
      # A clock on the suite's own phase lines shows where the time goes.
      case $line in "== "*" ==") say "$line" ;; *) printf '%s\n' "$line" ;; esac
    done
  exit "${PIPESTATUS[0]}"
) &
rc=0
wait $! || rc=$?
phase "scripts/test.sh finished with exit code $rc"
say "total $((SECONDS - start)) s"
status=$rc
