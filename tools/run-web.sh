#!/usr/bin/env bash
# make run-web: the bench in a browser, on a simulated 14-channel VHF radio,
# so that a radio can be read, edited and written from a web page without
# any hardware. The page serves the files of the build folder's web-files/;
# the radio's EEPROM stays in the build folder from one run to the next.
# Ctrl-C stops the server and the simulator.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
sim="$build/zok-radio-sim"
radio=${2:-$build/simulated-radio.txt}
log="${radio%.txt}.log"
files="$build/web-files"
mkdir -p "$files"

[ -f "$radio" ] || cp "$here/radio-sim/radios/vhf-14-channels.txt" "$radio"

work=$(mktemp -d "${TMPDIR:-/tmp}/zok-run-web.XXXXXX")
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

echo "simulated radio on $device (its EEPROM: $radio); name it under READ / WRITE as the port"
status=0
"$build/zok-editor" serve --dir "$files" ${ZOK_LISTEN:+--listen "$ZOK_LISTEN"} || status=$?
stop_simulator
exit "$status"
