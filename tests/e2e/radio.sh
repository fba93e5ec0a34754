#!/usr/bin/env bash
# make run's set-up: the editor on the simulated radio in a real terminal.
# A read fills the page; after F8 the simulator is gone as well. The read goes
# at the fast pace: what is shown is the set-up, not the pacing, which the
# technician's day shows in full.
source "$(dirname "$0")/lib/tmux.bash"
repo=$(cd "$(dirname "$0")/../.." && pwd)
radio="$E2E_TMP/radio.txt"

start_shell
keys "bash $repo/tools/run-with-simulator.sh $E2E_BUILD $radio --pace fast" Enter
wait_for "ENT/CLR KEY LOCKOUT"
check "simulator running" "1" "$(pane_processes_of "$E2E_BUILD/zok-radio-sim")"

keys F2
wait_for "READING FROM RADIO USING COM1:"
keys F1
wait_for "151.625" 60
settle
check "channel 1 after the read" "|  1 |  Y | 151.625  |  88.5 | 151.625  |  88.5 |" "$(row 2 | cut -c32-)"
check "id after the read" "ID NUMBER            1234567" "$(row 8 | cut -c1-28)"
check "every request in the log" "64" "$(grep -c ' rx [89AB][0-9A-F]$' "$E2E_TMP/radio.log")"

keys F8
# The script stops the simulator before it says where the radio is kept.
wait_for "simulated radio: $radio"
check "simulator stopped" "0" "$(pane_processes_of "$E2E_BUILD/zok-radio-sim")"
finish
