#!/usr/bin/env bash
# Configures (once) and builds one preset: tools/build.sh PRESET [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
preset=$1; shift
jobs=${CORVATH_JOBS:-$(nproc)}
cd "$root"
if [ ! -f "build/$preset/build.ninja" ]; then
  cmake --preset "$preset" >/dev/null
fi
cmake --build "build/$preset" -j "$jobs" ${1:+--target "$@"}
