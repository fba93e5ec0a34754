#!/usr/bin/env bash
# make bench: every benchmark of the project, on the real clock, as one table.
#  - the editor in a real terminal (bench/editor.sh): idle processor time,
#    bytes per drawing, start-up time, peak memory;
#  - the radio link against the simulator: a 64-word read and a 64-word
#    write, each beside the floor of the waits the protocol prescribes (the
#    ratio should stay within a few per cent above 1, and never below it).
#  - the command line from the outside (zok-editor read/write/show/check):
#    read and write beside the same floor, eight radios written at once
#    beside one, and the start-to-exit time of show and check of a file;
#  - the fast pace (--pace fast) against the simulator answering after 2 ms:
#    a read of 64 words and a write of 60 with its read first, each beside
#    its floor (every byte at 4800 baud and the radio's time before each
#    answer, none of the program's own waits) and beside the described
#    pacing; eight radios at once beside one;
#  - write --watch: eight radios plugged in at once, from the plug-in to the
#    watch's end, beside one radio's plain write; at the fast pace beside a
#    watch of one radio.
#  - the bench in a browser (bench/web.py): the page loaded in Chromium until
#    its grid shows, a check's round trip, the lag of a progress event, and a
#    watch of eight radios through the web beside the same watch from the
#    command line.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
# Every write the benchmarks run keeps its backups (if any) in a folder of
# this run's own, never in the home of whoever runs them.
XDG_DATA_HOME=$(mktemp -d)
export XDG_DATA_HOME

trap 'rm -rf "$XDG_DATA_HOME"' EXIT

echo "| figure | measured | aim |"
echo "|---|---|---|"
if command -v tmux >/dev/null; then
    bash "$here/editor.sh" "$build"
else
    echo "| editor in a real terminal | not measured: tmux not found | |"
fi
if [ ! -x "$build/zok-bench" ]; then
    echo "| radio link | not measured: zok-bench was not built (Google Benchmark not found) | |"
elif [ ! -x "$build/zok-radio-sim" ]; then
    echo "| radio link | not measured: zok-radio-sim was not built | |"
else
    # Google Benchmark's own report goes to a file; the table keeps the rows.
    log=$(mktemp)
    trap 'rm -f "$log"; rm -rf "$XDG_DATA_HOME"' EXIT
    "$build/zok-bench" >"$log" 2>&1 || { cat "$log"; exit 1; }
    grep '^| ' "$log"
fi
if [ -x /usr/bin/python3 ]; then
    # The system's python3: the one python3-selenium installs for.
    /usr/bin/python3 "$here/web.py" "$build"
else
    echo "| web | not measured: python3 not found | |"
fi
