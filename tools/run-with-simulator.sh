#!/usr/bin/env bash
# make run: the editor with "COM1:" on a simulated 14-channel VHF radio, so
# that a radio can be read, edited and written without any hardware.
# The radio's EEPROM stays in the build directory from one run to the next
# (or in the file given after the build directory); every byte on the
# simulated cable is logged beside it. Options after the radio's file go to
# the editor as they are (--pace fast, for instance).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
radio=${2:-$build/simulated-radio.txt}
editor_options=("${@:3}")
source "$here/simulated-radio.sh"

status=0
"$build/zok-editor" --com1 "$device" "${editor_options[@]}" || status=$?
stop_simulator
echo "simulated radio: $radio (log: $log)"
exit "$status"
