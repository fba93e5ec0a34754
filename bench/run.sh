#!/usr/bin/env bash
# make bench: the link's speed against the radio simulator on the real clock.
# Each transfer is printed beside the floor of the waits the protocol
# prescribes; the ratio should stay within a few per cent above 1.
set -euo pipefail
build=${1:-build}
if [ ! -x "$build/zok-bench" ]; then
    echo "zok-bench was not built (Google Benchmark not found): nothing to measure"
    exit 0
fi
if [ ! -x "$build/zok-radio-sim" ]; then
    echo "zok-radio-sim was not built: nothing to measure"
    exit 0
fi
"$build/zok-bench" --benchmark_counters_tabular=true
