# Sourced by run-with-simulator.sh and run-web.sh: starts the radio simulator
# on a 14-channel VHF radio whose EEPROM stays in $radio from one run to the
# next (every byte on the simulated cable logged beside it, in $log), sets
# $device to the device it serves, and stops it when the script ends.
# Expects $here (the tools folder), $build and $radio.
log="${radio%.txt}.log"
[ -f "$radio" ] || cp "$here/radio-sim/radios/vhf-14-channels.txt" "$radio"

work=$(mktemp -d "${TMPDIR:-/tmp}/zok-simulated-radio.XXXXXX")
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

"$build/zok-radio-sim" --eeprom "$radio" --channels 14 --band vhf --log "$log" >"$work/device" &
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
