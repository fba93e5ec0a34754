#!/usr/bin/env bash
# make run-web: the bench in a browser, on a simulated 14-channel VHF radio,
# so that a radio can be read, edited and written from a web page without
# any hardware. The page serves the files of the build folder's web-files/;
# the radio's EEPROM stays in the build folder from one run to the next.
# Ctrl-C stops the server and the simulator.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
radio=${2:-$build/simulated-radio.txt}
files="$build/web-files"
mkdir -p "$files"
source "$here/simulated-radio.sh"

echo "simulated radio on $device (its EEPROM: $radio); name it under READ / WRITE as the port"
status=0
"$build/zok-editor" serve --dir "$files" ${ZOK_LISTEN:+--listen "$ZOK_LISTEN"} || status=$?
stop_simulator
exit "$status"
