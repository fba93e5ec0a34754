#!/usr/bin/env bash
# A short libFuzzer run of every fuzz target in a build folder, as many at once
# as there are jobs, each for the same time it would get alone:
#
#     run-fuzz.sh BUILD_DIR JOBS SECONDS
#
# fuzz/corpus/NAME holds a target's seeds; its corpus grows in
# BUILD_DIR/corpus/NAME. Each run's output goes to BUILD_DIR/NAME.log and is
# shown when the run fails (a crash, a leak, a sanitizer's finding). Inputs go
# up to 64 KB, long enough for keys of thousands of parts and nesting
# thousands deep, which the readers must refuse without a crash.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: run-fuzz.sh BUILD_DIR JOBS SECONDS}
jobs=${2:?usage: run-fuzz.sh BUILD_DIR JOBS SECONDS}
seconds=${3:?usage: run-fuzz.sh BUILD_DIR JOBS SECONDS}

targets=()
for f in "$build"/fuzz-*; do
    if [ -f "$f" ] && [ -x "$f" ]; then targets+=("$f"); fi
done
if [ ${#targets[@]} = 0 ]; then
    echo "run-fuzz: no fuzz target in $build"
    exit 1
fi

# One target's run; its exit status is the fuzzer's.
fuzz_one() {
    local target=$1 name corpus
    name=$(basename "$target")
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    if [ -d "fuzz/corpus/$name" ]; then cp "fuzz/corpus/$name"/* "$corpus"/; fi
    "$target" "$corpus" -max_total_time="$seconds" -max_len=65536 -len_control=0 >"$build/$name.log" 2>&1
}

# The targets start as jobs free up; a run that ends tells how it ended.
declare -A running=()
failed=()
finish_one() {
    local pid status=0
    wait -n -p pid "${!running[@]}" || status=$?
    local target=${running[$pid]}
    unset "running[$pid]"
    if [ "$status" = 0 ]; then
        echo "$(basename "$target"): $(grep -o '^Done [0-9]* runs in [0-9]* second(s)' "$build/$(basename "$target").log" ||
            echo "ended")"
    else
        echo "$(basename "$target"): failed (status $status); its output, $build/$(basename "$target").log:"
        cat "$build/$(basename "$target").log"
        failed+=("$(basename "$target")")
    fi
}
for target in "${targets[@]}"; do
    while [ ${#running[@]} -ge "$jobs" ]; do finish_one; done
    fuzz_one "$target" &
    running[$!]=$target
done
while [ ${#running[@]} -gt 0 ]; do finish_one; done

if [ ${#failed[@]} -gt 0 ]; then
    echo "run-fuzz: ${failed[*]} failed"
    exit 1
fi
