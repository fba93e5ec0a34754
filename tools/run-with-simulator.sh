#!/usr/bin/env bash
# make run: the editor with "COM1:" on a simulated 14-channel VHF radio, so
# that a radio can be read, edited and written without any hardware.
# The radio's EEPROM stays in the build directory from one run to the next
# (or in the file given after the build directory); every byte on the
# simulated cable is logged beside it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
sim="$build/zok-radio-sim"
radio=${2:-$build/simulated-radio.txt}
log="${radio%.txt}.log"

[ -f "$radio" ] || cp "$here/radio-sim/radios/vhf-14-channels.txt" "$radio"

work=$(mktemp -d "${TMPDIR:-/tmp}/zok-run.XXXXXX")
sim_pid=""
stop_simulator() {
    if [ -n "$sim_pid" ]; then
        kill "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
        sim_pid=""
    fi
    rm -rf "$work"
}
trap stop_simulator EXIT

"$sim" --eeprom "$radio" --channels 14 --band vhf --log "$log" >"$work/device" &
sim_pid=$!

# The simulator's first line is the device it serves.
device=""
for _ in $(seq 1 50); do
    device=$(head -n 1 "$work/device" 2>/dev/null || true)
    [ -n "$device" ] && break
    kill -0 "$sim_pid" 2>/dev/null || { echo "the radio simulator did not start" >&2; exit 1; }
    sleep 0.1
done
[ -n "$device" ] || { echo "the radio simulator named no device" >&2; exit 1; }

status=0
"$build/zok-editor" --com1 "$device" || status=$?
stop_simulator
echo "simulated radio: $radio (log: $log)"
exit "$status"
