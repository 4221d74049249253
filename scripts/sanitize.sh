#!/usr/bin/env bash
# Builds Tonvale with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer into
# build/asan and runs every test there. Any sanitizer report fails its test; the script exits
# non-zero when any test fails. Arguments go to ctest (e.g. "-R BadInput").
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs="${TONVALE_JOBS:-2}"
sanitize_flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build/asan -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER=g++ \
    -DCMAKE_CXX_FLAGS="$sanitize_flags -O1" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DTONVALE_BUILD_TESTS=ON \
    -DTONVALE_BUILD_BENCHMARKS=OFF
cmake --build build/asan -j "$jobs"

suppressions="$PWD/scripts/sanitize-lsan.supp"
# Every report ends the process with status 86, in the tests and in every program they start
# (the command-line tests run tonvale-cli), so that no report can pass for a refusal.
export ASAN_OPTIONS="halt_on_error=1:exitcode=86:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export LSAN_OPTIONS="exitcode=86:suppressions=$suppressions:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:exitcode=86:print_stacktrace=1"
ctest --test-dir build/asan --output-on-failure -j "$jobs" "$@"
