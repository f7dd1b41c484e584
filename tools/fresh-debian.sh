#!/usr/bin/env bash
# Checks that a new minimal Debian 12 system needs nothing but the two commands: makes one with
# debootstrap in DIR (default build/debian12), clones this tree's HEAD into it, and runs
# ./run.sh and then ./test.sh there as root, with a clean environment and no display.
# Needs root and debootstrap; the new system takes its packages from this machine's own apt
# sources (tools/apt-sources.sh), and keeps them as its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(realpath -m "${1:-$root/build/debian12}")
jobs=${CORVATH_JOBS:-$(nproc)}
[ "$(id -u)" -eq 0 ] || { echo "fresh-debian: run as root" >&2; exit 2; }
command -v debootstrap >/dev/null || "$root/tools/install-deps.sh" debootstrap
sources=$("$root/tools/apt-sources.sh")
if [ ! -x "$dir/bin/bash" ]; then
  # The main suite's archive bootstraps the system; the rest come in with its sources below.
  mirror=$(awk '$2 == "bookworm" { print $1; exit }' <<<"$sources")
  [ -n "$mirror" ] || { echo "fresh-debian: no apt source of this machine has bookworm" >&2; exit 2; }
  debootstrap --variant=minbase bookworm "$dir" "$mirror"
fi
# The same sources, with the keyrings they are signed by.
"$root/tools/apt-sources.sh" --into "$dir"
mounts=(proc sys dev dev/pts)
cleanup() { for ((i=${#mounts[@]}-1; i>=0; i--)); do umount "$dir/${mounts[$i]}" 2>/dev/null || true; done; }
trap cleanup EXIT
for m in "${mounts[@]}"; do mount --bind "/$m" "$dir/$m"; done
cp /etc/resolv.conf "$dir/etc/resolv.conf"
rm -rf "$dir/root/corvath"
git clone -q "$root" "$dir/root/corvath"
chroot "$dir" /usr/bin/env -i HOME=/root TERM=dumb CORVATH_JOBS="$jobs" \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  /bin/bash -c 'cd /root/corvath && ./run.sh && ./test.sh'
echo "fresh-debian: ./run.sh and ./test.sh passed on a new Debian 12 in $dir"
