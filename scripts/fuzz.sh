#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang 14, AddressSanitizer, UndefinedBehaviorSanitizer,
# LeakSanitizer) into build/fuzz and runs each for SECONDS seconds on a working copy of its
# seed corpus and kept findings. Exits non-zero when any harness reports a crash, a hang, a
# leak or a sanitizer finding; the input that caused it is left in build/fuzz/findings/<name>/.
#
#   scripts/fuzz.sh SECONDS [std_reader|csv_reader|agxml_reader|filter_parser|invoice_export ...]
#
# TONVALE_JOBS (default 2) sets the build jobs; TONVALE_FUZZ_PARALLEL (default 1) how many
# harnesses run at once, each as a single process.
set -euo pipefail
cd "$(dirname "$0")/.."

all_harnesses=(std_reader csv_reader agxml_reader filter_parser invoice_export)
declare -A max_len=([std_reader]=16384 [csv_reader]=16384 [agxml_reader]=65536 [filter_parser]=4096
                    [invoice_export]=16384)

usage() {
    echo "usage: $0 SECONDS [${all_harnesses[*]}]" >&2
    exit 2
}

[ $# -ge 1 ] || usage
seconds="$1"
shift
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || usage
harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] || harnesses=("${all_harnesses[@]}")
for harness in "${harnesses[@]}"; do
    [ -n "${max_len[$harness]:-}" ] || usage
done

# The project's own packages, and the compiler with its sanitizer and libFuzzer runtimes.
scripts/install-deps.sh clang-14 libclang-rt-14-dev

build=build/fuzz
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTONVALE_BUILD_FUZZERS=ON \
    -DTONVALE_BUILD_TESTS=OFF \
    -DTONVALE_BUILD_BENCHMARKS=OFF
targets=()
for harness in "${harnesses[@]}"; do
    targets+=("fuzz_$harness")
done
cmake --build "$build" -j "${TONVALE_JOBS:-2}" --target "${targets[@]}"

# The targets write their scratch files under TMPDIR: memory is quicker than a disk.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8

run_harness() {
    local harness="$1"
    local work="$build/work/$harness" findings="$build/findings/$harness" log="$build/logs/$harness.log"
    mkdir -p "$work" "$findings" "$(dirname "$log")"
    # The seeds and kept findings join the working corpus; fuzz/ itself is never written.
    cp -n fuzz/corpus/"$harness"/* "$work"/
    if compgen -G "fuzz/regressions/$harness/*" >/dev/null; then
        cp -n fuzz/regressions/"$harness"/* "$work"/
    fi
    local options=()
    if [ -f "fuzz/dictionaries/$harness.dict" ]; then
        options+=(-dict="fuzz/dictionaries/$harness.dict")
    fi
    rm -f "$log.status"
    if "$build/bin/fuzz_$harness" "$work" "${options[@]}" \
        -max_total_time="$seconds" -max_len="${max_len[$harness]}" -timeout=10 \
        -rss_limit_mb=2048 -artifact_prefix="$findings/" -print_final_stats=1 >"$log" 2>&1; then
        echo 0 >"$log.status"
    else
        echo $? >"$log.status"
    fi
}

stat_of() {
    sed -n "s/^stat::$2: *//p" "$build/logs/$1.log" | tail -1
}

parallel="${TONVALE_FUZZ_PARALLEL:-1}"
for harness in "${harnesses[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
        wait -n || true
    done
    echo "Fuzzing $harness for $seconds s"
    run_harness "$harness" &
done
wait

failed=()
for harness in "${harnesses[@]}"; do
    if [ "$(cat "$build/logs/$harness.log.status" 2>/dev/null)" != 0 ]; then
        failed+=("$harness")
    fi
done

printf '\n%-14s %10s %14s %8s %8s  %s\n' harness exec/s executions corpus rss_mb result
for harness in "${harnesses[@]}"; do
    result=ok
    if [ "$(cat "$build/logs/$harness.log.status" 2>/dev/null)" != 0 ]; then
        result="FINDING (see $build/logs/$harness.log)"
    fi
    printf '%-14s %10s %14s %8s %8s  %s\n' "$harness" \
        "$(stat_of "$harness" average_exec_per_sec)" \
        "$(stat_of "$harness" number_of_executed_units)" \
        "$(find "$build/work/$harness" -type f | wc -l)" \
        "$(stat_of "$harness" peak_rss_mb)" "$result"
done

if ((${#failed[@]} > 0)); then
    echo "Findings in: ${failed[*]}" >&2
    exit 1
fi
