#!/usr/bin/env bash
# Installs what is missing, builds, runs the tests.
#   ./test.sh            release build, all tests
#   ./test.sh sanitize   address and undefined-behaviour sanitizers
#   ./test.sh thread     thread sanitizer
#   ./test.sh arm64      cross-built for 64-bit Arm, the tests run under qemu (software GL)
#   ./test.sh bench      the benchmarks, as a table
#   ./test.sh fuzz       each reader of outside data under libFuzzer, CORVATH_FUZZ_SECONDS each
#                        (300); what breaks one is kept in build/fuzz/found
#   ./test.sh format     checks the formatting of src/, tests/, bench/ and fuzz/
#   ./test.sh tidy       clang-tidy over src/ with .clang-tidy's checks; any warning fails
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
mode=${1:-release}
case "$mode" in
  fuzz) "$root/tools/install-deps.sh" clang libclang-rt-14-dev ;;
  arm64) "$root/tools/install-deps.sh" g++-aarch64-linux-gnu qemu-user ;;
  tidy) "$root/tools/install-deps.sh" clang-tidy ;;
  *) "$root/tools/install-deps.sh" ;;
esac
cd "$root"
case "$mode" in
  release|sanitize|thread)
    tools/build.sh "$mode"
    # The leak check's walk of the libraries' dynamic thread-local blocks misreads this C
    # library's table of them at exit and crashes; those blocks are the libraries' own.
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}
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
  arm64)
    tools/arm64-sysroot.sh build/arm64-sysroot
    tools/build.sh arm64
    # Under the emulator the fast software GL driver crashes; the simple one works, slowly.
    export GALLIUM_DRIVER=softpipe
    # Tests that start the program as a child start it through the emulator too.
    export CORVATH_TEST_EMULATOR="qemu-aarch64 -L $root/build/arm64-sysroot"
    # Left out there: the games played to the end, which need fast rendering.
    export GTEST_FILTER="${GTEST_FILTER:--Play.TwoPlayersPlayLogOutAndPlayAgain}"
    ctest --preset arm64 -j "${CORVATH_JOBS:-$(nproc)}" --timeout 1800
    ;;
  fuzz)
    tools/build.sh fuzz fuzz_all
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
    export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tools/lsan.supp}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    tools/fuzz.sh "${CORVATH_FUZZ_SECONDS:-300}"
    ;;
  format)
    files=$(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
                         'fuzz/*.cpp' 'fuzz/*.h')
    [ -z "$files" ] || clang-format --dry-run -Werror $files
    echo "format: clean"
    ;;
  tidy)
    # The release tree's compile commands; configuring is enough to write them.
    [ -f build/release/build.ninja ] || cmake --preset release >/dev/null
    if [ ! -f build/release/compile_commands.json ]; then
      echo "tidy: build/release/compile_commands.json is missing (CMAKE_EXPORT_COMPILE_COMMANDS)" >&2
      exit 1
    fi
    run-clang-tidy -p build/release -j "${CORVATH_JOBS:-$(nproc)}" -quiet "^$root/src/" \
      > build/release/tidy.log 2>&1 || { grep -E '(warning|error):' build/release/tidy.log \
        | sort -u >&2; echo "tidy: failed, the whole output is in build/release/tidy.log" >&2
        exit 1; }
    echo "tidy: clean"
    ;;
  *)
    echo "usage: ./test.sh [release|sanitize|thread|fuzz|bench|format|tidy]" >&2
    exit 2
    ;;
esac
