#!/usr/bin/env bash
# Builds a private sysroot of Debian 12's arm64 libraries for the cross build, without touching
# the machine's own package state: apt runs with its own status, lists and cache, downloads
# only, and each package is unpacked into the sysroot with dpkg -x.
#   tools/arm64-sysroot.sh DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(mkdir -p "$1" && cd "$1" && pwd)
[ -f "$dir/.complete" ] && exit 0
apt_dir="$dir.apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/etc"
: > "$apt_dir/status"
# The machine's own Debian sources, for arm64.
"$root/tools/apt-sources.sh" | awk '{
    opts = "arch=arm64"; n = NF
    if ($NF ~ /^signed-by=/) { opts = opts " " $NF; n-- }
    line = "deb [" opts "]"; for (i = 1; i <= n; i++) line = line " " $i; print line
  }' >"$apt_dir/etc/sources.list"
opts=(-o APT::Architecture=arm64 -o APT::Architectures=arm64
      -o Dir::State="$apt_dir" -o Dir::State::Lists="$apt_dir/lists"
      -o Dir::State::status="$apt_dir/status" -o Dir::Cache="$apt_dir/cache"
      -o Dir::Etc::SourceList="$apt_dir/etc/sources.list" -o Dir::Etc::SourceParts=/dev/null
      -o Dir::Etc::Preferences=/dev/null -o Dir::Etc::PreferencesParts=/dev/null
      -o APT::Install-Recommends=false -o Debug::NoLocking=true)
# The libraries of tools/packages.txt that the program and its tests link or include, and the C
# library the emulator loads.
packages=(libc6-dev libstdc++-12-dev libgtest-dev libgmock-dev libbenchmark-dev
          libluajit-5.1-dev lua-cjson-dev lua-socket-dev libsdl2-dev libepoxy-dev libegl-dev
          libgl1-mesa-dri libgles-dev libegl-mesa0 libcurl4-openssl-dev libwebsockets-dev
          libssl-dev libbullet-dev libopenal-dev libsndfile1-dev libfreetype-dev libtinygltf-dev
          libstb-dev libzip-dev liblzma-dev libglm-dev nlohmann-json3-dev libfmt-dev libcli11-dev
          libpcre2-dev)
apt-get "${opts[@]}" update -qq
apt-get "${opts[@]}" install -y -qq -d "${packages[@]}" >/dev/null
for deb in "$apt_dir"/cache/archives/*.deb; do dpkg -x "$deb" "$dir"; done
# Absolute links point into the machine's own root: make them relative to the sysroot.
find "$dir" -type l -lname '/*' | while read -r link; do
  target=$(readlink "$link")
  ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$dir$target")" "$link"
done
touch "$dir/.complete"
