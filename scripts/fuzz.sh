#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer on)
# into build-fuzz/ (or $FUZZ_BUILD_DIR) and runs each for SECONDS (default 600), one after the
# other or $FUZZ_JOBS at a time. Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
# Targets are the names under fuzz/corpus/ (frame, exchange, ...); all of them by default.
# What each run finds is kept in build-fuzz/corpus/<target>/, crashes in build-fuzz/crashes/,
# the output in build-fuzz/logs/<target>.log. Exits non-zero when any target crashed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-600}
shift || true
jobs=${FUZZ_JOBS:-1}

if [ $# -gt 0 ]; then
    targets=("$@")
else
    targets=()
    for dir in "$root"/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DVANTOR_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"
mkdir -p "$build/corpus" "$build/crashes" "$build/logs"

# One target: new inputs go to the working corpus, the repository's seeds are only read.
run_one() {
    local target=$1
    mkdir -p "$build/corpus/$target"
    nice -n 10 "$build/fuzz/fuzz_$target" "$build/corpus/$target" "$root/fuzz/corpus/$target" \
        -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
        -artifact_prefix="$build/crashes/$target-" >"$build/logs/$target.log" 2>&1
}

declare -A pid_of=()
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
    echo "fuzz: $target for ${seconds}s"
    run_one "$target" &
    pid_of[$target]=$!
done

failed=()
printf '%-16s %12s %10s %8s  %s\n' target runs exec/s corpus result
for target in "${targets[@]}"; do
    result=ok
    wait "${pid_of[$target]}" || result=CRASH
    log="$build/logs/$target.log"
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    corpus=$(find "$build/corpus/$target" -type f | wc -l)
    printf '%-16s %12s %10s %8s  %s\n' "$target" "${runs:--}" "${speed:--}" "$corpus" "$result"
    if [ "$result" != ok ]; then
        failed+=("$target")
        grep -E 'property failed|ERROR: |SUMMARY: |Test unit written' "$log" | sed 's/^/    /' || true
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: crashes in ${failed[*]} (inputs in $build/crashes/, logs in $build/logs/)" >&2
    exit 1
fi
