#!/usr/bin/env bash
# Installs what is missing, builds, runs the tests.
#   ./test.sh            release build, all tests
#   ./test.sh sanitize   address and undefined-behaviour sanitizers
#   ./test.sh thread     thread sanitizer
#   ./test.sh bench      the benchmarks, as a table
#   ./test.sh format     checks the formatting of src/, tests/ and bench/
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
mode=${1:-release}
"$root/tools/install-deps.sh"
cd "$root"
case "$mode" in
  release|sanitize|thread)
    tools/build.sh "$mode"
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
    export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tools/lsan.supp}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    # The software GL driver holds more locks at once than the deadlock detector can track.
    export TSAN_OPTIONS=${TSAN_OPTIONS:-suppressions=$root/tools/tsan.supp:detect_deadlocks=0}
    ctest --preset "$mode" -j "${CORVATH_JOBS:-$(nproc)}"
    ;;
  bench)
    tools/build.sh release corvath_bench
    build/release/corvath_bench --benchmark_min_time=0.2
    ;;
  format)
    files=$(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h')
    [ -z "$files" ] || clang-format --dry-run -Werror $files
    echo "format: clean"
    ;;
  *)
    echo "usage: ./test.sh [release|sanitize|thread|bench|format]" >&2
    exit 2
    ;;
esac
