#!/usr/bin/env bash
# A technician's day with the real editor in a real terminal and the radio
# simulator on a pseudo-terminal: read a 14-channel VHF radio, change a
# frequency, a code, a scan flag and two settings, write the radio back, save
# the page, INITIALIZE, load it again, print it, and meet the error screens
# for no radio, a band mismatch and a short file.
source "$(dirname "$0")/lib/tmux.bash"
here=$(cd "$(dirname "$0")" && pwd)
sim="$E2E_BUILD/zok-radio-sim"
drive="$E2E_TMP/drive"
mkdir -p "$drive"
cp "$here/../../tools/radio-sim/radios/vhf-14-channels.txt" "$E2E_TMP/radio.txt"

sims=()
stop_sims() {
    for p in "${sims[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    e2e_cleanup
}
trap stop_sims EXIT

# start_sim NAME ARGS...: starts a simulator; its device path is left in $device.
start_sim() {
    local name=$1; shift
    "$sim" "$@" --log "$E2E_TMP/$name.log" >"$E2E_TMP/$name.dev" 2>"$E2E_TMP/$name.err" </dev/null &
    sims+=($!)
    for _ in $(seq 1 250); do [ -s "$E2E_TMP/$name.dev" ] && break; sleep 0.02; done
    device=$(head -n 1 "$E2E_TMP/$name.dev")
}
# The simulator's EEPROM file as 64 words on one line.
eeprom_words() { grep -v '^#' "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }

start_sim radio --eeprom "$E2E_TMP/radio.txt" --channels 14 --band vhf
radio=$device
start_shell
keys "cd $E2E_TMP && $E2E_BUILD/zok-editor --com1 $radio --drive A=$drive --printer $E2E_TMP/printer.out; echo editor-ended-\$?" Enter
wait_for "ENT/CLR KEY LOCKOUT"

# --- read the radio ----------------------------------------------------------
keys F2
wait_for "READING FROM RADIO USING COM1:"
check_contains "transfer screen: title in reverse" $'\e[30m\e[47mREADING FROM RADIO USING COM1:' "$(screen_ansi | sed -n 1p)"
check_contains "transfer screen: READY in reverse" $'\e[30m\e[47m  READY   ' "$(screen_ansi | sed -n 6p)"
keys F1
wait_for "151.625" 30
wait_for "ENT/CLR KEY LOCKOUT"
settle
check "read: channel 1" "ZOK EDITOR VER 1.2             |  1 |  Y | 151.625  |  88.5 | 151.625  |  88.5 |" "$(row 2)"
left_side() { printf '%-19s  %-8s' "$1" "$2"; } # a left-side label and value as the page shows them
check "read: ID" "$(left_side "ID NUMBER" "1234567")" "$(row 8 | cut -c1-29)"
check "read: time-out" "$(left_side "TX TIME-OUT TIMER" " 60 SEC")" "$(row 10 | cut -c1-29)"
check_contains "read: digital code" "D023 " "$(row 4)"

# --- edit --------------------------------------------------------------------
# RX FREQ of channel 1: a new frequency; its seventh digit moves on to RX QL.
keys Right C 1 5 5 4 8 7 5
# RX QL of channel 1: digital code 125, committed by the move right.
keys D 1 2 5 Right
# Back to SCAN of channel 1, down to channel 9, scan it.
keys Left Left Left Down Down Down Down Down Down Down Down y
# Left to TX TIME-OUT TIMER (row 10): 60 -> 75 s; down to SCAN HOLD TIME: 1.0 -> 1.5 s.
keys Left Enter Down Enter
settle
check "edit: channel 1" "|  1 |  Y | 155.4875 | D125  | 151.625  |  88.5 |" "$(row 2 | cut -c32-80)"
check "edit: scan of channel 9" "|  9 |  Y |" "$(row 10 | cut -c32-42)"
check "edit: time-out" "$(left_side "TX TIME-OUT TIMER" " 75 SEC")" "$(row 10 | cut -c1-29)"
check "edit: scan hold" "$(left_side "SCAN HOLD TIME" "1.5 SEC")" "$(row 11 | cut -c1-29)"
for r in $(seq 2 15); do page_before[$r]=$(row "$r"); done

# --- write it back ------------------------------------------------------------
keys F1
wait_for "WRITING TO RADIO USING COM1:"
keys F1
wait_for "ENABLE USER QUIETLINK (Y/N)?"
keys N Enter
wait_for "DO YOU WANT TO OVERWRITE THESE LOCATIONS (Y/N)"
keys Y Enter
wait_for "ARE YOU SURE (Y/N)"
keys Y Enter
wait_for "ENT/CLR KEY LOCKOUT" 40
settle
expected_words=$(eeprom_words "$here/../../tools/radio-sim/radios/vhf-14-channels.txt" |
    awk '{ $1 = "01FF"; $2 = "3502"; $9 = "D54C"; $10 = "8855"; print }')
check "write: the radio's EEPROM" "$expected_words" "$(eeprom_words "$E2E_TMP/radio.txt")"

# --- save, initialise, load ---------------------------------------------------
keys F3
wait_for "CHOOSE DISK OPERATION:"
check_contains "disk menu: key name in reverse" $'\e[30m\e[47m   DIR    \e[37m\e[40m  SHOWS PRESENT DISK FILES' "$(screen_ansi | sed -n 3p)"
keys F3
wait_for "ENTER FILE NAME (UP TO 8 CHARACTERS),<ENTER>"
keys d a y Enter
wait_for "ENT/CLR KEY LOCKOUT"
check "save: file" "454" "$(stat -c %s "$drive/DAY.FIL" 2>/dev/null || echo missing)"
keys F4
wait_for "CHOOSE ADVANCED PROGRAMMING OPERATION:"
keys F3
wait_for "ENT/CLR KEY LOCKOUT"
settle
check "initialize: channel 1" "|  1 |  N |   0.0    |   0.0 |   0.0    |   0.0 |" "$(row 2 | cut -c32-80)"
keys F3
wait_for "CHOOSE DISK OPERATION:"
keys F2
wait_for "ENTER GET DATA FILE NAME <ENTER>"
keys d a y Enter
wait_for "NAME: day"
settle
for r in $(seq 2 15); do
    if [ "$r" = 4 ]; then
        check "load: row 4" "NAME: day          ${page_before[4]:19}" "$(row 4)"
    else
        check "load: row $r" "${page_before[$r]}" "$(row "$r")"
    fi
done

# --- print ----------------------------------------------------------------------
keys F4
wait_for "CHOOSE ADVANCED PROGRAMMING OPERATION:"
keys F1
wait_for "GIVES THIS PAGE (STOPS PRINTING)"
keys F4
wait_for "ENT/CLR KEY LOCKOUT"
{
    printf '\r\n\r\n\r\n'
    printf '%-30s |CHAN|SCAN| RX FREQ  | RX QL | TX FREQ  | TX QL |\r\n\r\n' "ZOK RADIO EEPROM EDITOR"
    printf '         ZOK EDITOR%s\r\n' "$(row 2 | cut -c20-80)"
    for r in $(seq 3 15); do printf '%s\r\n' "$(row "$r")"; done
    printf '\r\n\r\n\r\n\r\n'
} >"$E2E_TMP/printer.expected"
if cmp -s "$E2E_TMP/printer.expected" "$E2E_TMP/printer.out"; then echo "ok   print: byte for byte"; else
    echo "FAIL print: byte for byte"; cmp "$E2E_TMP/printer.expected" "$E2E_TMP/printer.out" || true
    E2E_FAILURES=$((E2E_FAILURES + 1)); fi
keys F8
wait_for "editor-ended-0"

# --- error screens: no radio, a band mismatch, a short file ---------------------
start_sim silent --no-wakeup-answer
silent=$device
start_sim uhf --channels 14 --band uhf
uhf=$device
head -c 453 "$drive/DAY.FIL" >"$drive/SHORT.FIL"
keys "clear; $E2E_BUILD/zok-editor --com1 $silent --com2 $uhf --drive A=$drive; echo second-editor-ended-\$?" Enter
wait_for "ENT/CLR KEY LOCKOUT"
keys F2
wait_for "READING FROM RADIO USING COM1:"
keys F1
wait_for "INTERFACE TIMEOUT ERROR"
check "no radio: error number" "ERROR NUMBER   :   4" "$(row 3 | sed 's/ *$//')"
check "no radio: message" "  UP/DOWN LOAD NEVER ENGAGED" "$(row 5 | sed 's/ *$//')"
check_contains "error screen: ERROR in reverse" $'\e[30m\e[47mERROR' "$(screen_ansi | sed -n 1p)"
check "error screen: ERROR in columns 34 to 38" "ERROR" "$(row 1 | cut -c34-38)"
keys F1
wait_for "ENT/CLR KEY LOCKOUT"
keys F10
wait_for "RS232 PORT -> COM2:"
keys F1
wait_for "WRITING TO RADIO USING COM2:"
keys F1
wait_for "ENABLE USER QUIETLINK (Y/N)?"
keys N Enter
wait_for "DO YOU WANT TO OVERWRITE THESE LOCATIONS (Y/N)"
keys N Enter
wait_for "MISMATCHED BAND TYPES" 20
check "band mismatch: error number" "ERROR NUMBER   :   6" "$(row 3 | sed 's/ *$//')"
check "band mismatch: message" "  EDITED VHF TO UHF RADIO" "$(row 5 | sed 's/ *$//')"
# The radio heard the wake-up sequence and the handshake byte and nothing more.
check "band mismatch: nothing written" "86" "$(awk '$2 == "rx"' "$E2E_TMP/uhf.log" | wc -l)"
keys F1
wait_for "ENT/CLR KEY LOCKOUT"
keys F3
wait_for "CHOOSE DISK OPERATION:"
keys F2
wait_for "ENTER GET DATA FILE NAME <ENTER>"
keys s h o r t Enter
wait_for "IBM ERROR NUMBER:"
check "short file: error number" "ERROR NUMBER   :   3" "$(row 3 | sed 's/ *$//')"
check_contains "short file: fault 62" "IBM ERROR NUMBER:   62" "$(screen_text)"
keys F1
wait_for "NAME: short"
keys F8
wait_for "second-editor-ended-0"
keys "echo shell-works-\$((6*7))" Enter
wait_for "shell-works-42"
finish
