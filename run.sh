#!/usr/bin/env bash
# Installs what is missing, builds, and plays sample/. Without a display it runs headless and
# says where the picture is. Extra arguments go to `corvath play`.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/tools/install-deps.sh"
cd "$root"
tools/build.sh release corvath
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  mkdir -p build/shots
  shot="$root/build/shots/sample.png"
  build/release/corvath play sample --headless --frames 120 --screenshot "$shot" "${args[@]}"
  echo "no display: the last frame is $shot"
else
  exec build/release/corvath play sample "${args[@]}"
fi
