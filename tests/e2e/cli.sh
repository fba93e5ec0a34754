#!/usr/bin/env bash
# The command line on a real terminal: a radio read into a text file, the
# editor started with that file, a write with its progress bar, and Ctrl-C
# in the middle of a write.
source "$(dirname "$0")/lib/tmux.bash"

# The first 16 words of the stored radio: its settings and first two channels.
grep -v '^#' "$(dirname "$0")/../../tools/radio-sim/radios/vhf-14-channels.txt" | tr -s ' \n' '\n\n' | head -16 >"$E2E_TMP/radio.txt"
# A two-channel radio: 16 words a transfer keep the test short.
"$E2E_BUILD/zok-radio-sim" --channels 2 --eeprom "$E2E_TMP/radio.txt" --log "$E2E_TMP/radio.log" --link "$E2E_TMP/radio" >/dev/null &
sim=$!
trap 'kill $sim 2>/dev/null || true; e2e_cleanup' EXIT
for _ in $(seq 1 250); do [ -e "$E2E_TMP/radio" ] && break; sleep 0.02; done

start_shell
keys "cd $E2E_TMP && $E2E_BUILD/zok-editor read --port $E2E_TMP/radio -o bench.toml --pace fast; echo read-ended-\$?" Enter
wait_for "read-ended-0" 30
check_contains "read's line" "zok-editor: $E2E_TMP/radio: 16 words read into bench.toml" "$(screen_text)"
check_contains "read's status" "read-ended-0" "$(screen_text)"

# The editor starts with the file loaded as LOAD shows it.
keys "clear; $E2E_BUILD/zok-editor bench.toml; echo editor-ended-\$?" Enter
wait_for "ENT/CLR KEY LOCKOUT"
settle
check "channel 1" "ZOK EDITOR VER 1.2             |  1 |  Y | 151.625  |  88.5 | 151.625  |  88.5 |" "$(row 2)"
check "NAME label" "NAME: bench" "$(row 4 | cut -c1-11)"
check "ID NUMBER" "ID NUMBER            1234567" "$(row 8 | cut -c1-28)"
keys F8
wait_for "editor-ended-0"

# A write shows a bar while the words go out, then one line for the port.
keys "clear; $E2E_BUILD/zok-editor write bench.toml --port $E2E_TMP/radio --yes; echo write-ended-\$?" Enter
wait_for "writing   [" 10
wait_for " of 12, " 10
check_contains "seconds left" " s left" "$(screen_text)"
wait_for "write-ended-0" 40
check_contains "write's line" "zok-editor: $E2E_TMP/radio: written, 12 words each confirmed by its echo" "$(screen_text | tr -d '\n')"
check_contains "write's status" "write-ended-0" "$(screen_text)"
# Given no --backup, the radio's old programming went to the user's data folder.
check_contains "write's default backup" "; the old programming is in $XDG_DATA_HOME/zok-editor/backups/" \
    "$(screen_text | tr -d '\n')"
check "the default backup is there" 1 "$(ls "$XDG_DATA_HOME/zok-editor/backups" | grep -c '\.hex$')"

# Ctrl-C stops after the word in progress and says what was written and where the backup is.
mkdir -p "$E2E_TMP/old"
keys "clear; $E2E_BUILD/zok-editor write bench.toml --port $E2E_TMP/radio --yes --backup old; echo stopped-\$?" Enter
wait_for "writing   [" 30
wait_for "word 3 of 12" 10
keys C-c
wait_for "stopped-130" 10
check_contains "stop line" "stopped by Ctrl-C: words 0-3" "$(screen_text | tr -d '\n')"
check_contains "backup named" "the old programming is in old/1234567-" "$(screen_text | tr -d '\n')"
check_contains "status 130" "stopped-130" "$(screen_text)"
keys "echo shell-is-back-\$((6*7))" Enter
wait_for "shell-is-back-42"

finish
