#!/usr/bin/env bash
# make bench: every benchmark of the project, on the real clock.
#  - the radio link against the simulator: a 64-word read and a 64-word write,
#    each beside the floor of the waits the protocol prescribes (the ratio
#    should stay within a few per cent above 1, and never below it);
#  - the editor in a real terminal (bench/editor.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}

echo "== radio link against the simulator"
if [ ! -x "$build/zok-bench" ]; then
    echo "zok-bench was not built (Google Benchmark not found): link not measured"
elif [ ! -x "$build/zok-radio-sim" ]; then
    echo "zok-radio-sim was not built: link not measured"
else
    "$build/zok-bench" --benchmark_counters_tabular=true
fi

if [ -f "$here/editor.sh" ]; then
    echo
    echo "== editor in a real terminal"
    if command -v tmux >/dev/null; then
        bash "$here/editor.sh" "$build"
    else
        echo "tmux not found: editor not measured"
    fi
fi
