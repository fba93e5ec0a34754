#!/usr/bin/env bash
# --trace in the real editor against the simulator: the trace holds every
# byte the radio took and sent, in order, and a trace file that cannot be
# opened is told before the terminal is taken. The read shows its progress.
source "$(dirname "$0")/lib/tmux.bash"

sims=()
trap 'kill "${sims[@]}" 2>/dev/null || true; e2e_cleanup' EXIT
start_radio() { # start_radio NAME: a two-channel radio at $E2E_TMP/NAME, its log in NAME.log
    "$E2E_BUILD/zok-radio-sim" --channels 2 --link "$E2E_TMP/$1" --log "$E2E_TMP/$1.log" >/dev/null &
    sims+=($!)
    for _ in $(seq 1 250); do [ -L "$E2E_TMP/$1" ] && break; sleep 0.02; done
}
start_radio radio

start_shell
keys "cd $E2E_TMP && $E2E_BUILD/zok-editor --com1 $E2E_TMP/radio --trace $E2E_TMP/cable.trace; echo editor-ended-\$?" Enter
wait_for "ENT/CLR KEY LOCKOUT"
keys F2
wait_for "READING FROM RADIO USING COM1:"
keys F1
# The word loop's progress on row 24, under the transfer screen's text.
wait_for " OF 16 "
check_contains "progress on row 24" "WORD " "$(row 24 | cut -c1-5)"
check "the confirmation stays on row 11" "PRESENTLY READING USING COM1:" "$(row 11 | sed 's/ *$//')"
wait_for "NUMBER OF CHANNELS         2" 30
keys F8
wait_for "editor-ended-0"

# The bytes of a trace (of one port), one per line, beside those of a simulator's log.
trace_bytes() { # trace_bytes sent|recv [TRACE [PORT]]
    awk -v what="$1" -v port="${3:-}" '$3 == what && (port == "" || $2 == port) { for (i = 4; i <= NF; i++) print $i }' \
        "${2:-$E2E_TMP/cable.trace}"
}
log_bytes() { awk -v what="$1" '$2 == what { print $3 }' "$E2E_TMP/${2:-radio}.log"; }
check "the trace holds the bytes the radio took" "$(log_bytes rx)" "$(trace_bytes sent)"
check "the trace holds the bytes the radio sent" "$(log_bytes tx)" "$(trace_bytes recv)"
check "16 read requests in the trace" "16" "$(trace_bytes sent | grep -c '^[89][0-9A-F]$')"
check "a remark, then the port opened and closed" "# COM1: open COM1: close" \
    "$(awk '/^#/ { if (!r) printf "#"; r = 1; next } $3 == "open" || $3 == "close" { printf " %s %s", $2, $3 }' "$E2E_TMP/cable.trace")"
check "time stamps never go back" "0" \
    "$(awk '!/^#/ { if ($1 + 0 < last) bad++; last = $1 + 0 } END { print bad + 0 }' "$E2E_TMP/cable.trace")"

keys "clear; $E2E_BUILD/zok-editor --trace $E2E_TMP/missing/cable.trace; echo editor-ended-\$?" Enter
wait_for "editor-ended-1"
check_contains "a trace file that cannot be opened" "zok-editor: cannot open the trace file $E2E_TMP/missing/cable.trace:" "$(screen_text)"
# The command line: a read, then two radios written at once, into one trace
# whose lines name their devices.
start_radio a
start_radio b
fleet="$E2E_TMP/fleet.trace"
status=0
"$E2E_BUILD/zok-editor" read --port "$E2E_TMP/a" -o "$E2E_TMP/A.FIL" --trace "$fleet" --quiet --pace fast || status=$?
check "read with a trace" "0" "$status"
status=0
"$E2E_BUILD/zok-editor" write "$E2E_TMP/A.FIL" --port "$E2E_TMP/a" --port "$E2E_TMP/b" --yes --quiet \
    --trace "$fleet" --pace fast || status=$?
check "two radios written" "0" "$status"
for radio in a b; do
    # The simulator logs a byte once it has answered it: wait until it has logged as many as were sent.
    sent=$(trace_bytes sent "$fleet" "$E2E_TMP/$radio" | wc -l)
    for _ in $(seq 1 250); do [ "$(log_bytes rx $radio | wc -l)" -ge "$sent" ] && break; sleep 0.02; done
    check "radio $radio: the trace holds the bytes it took" "$(log_bytes rx $radio)" \
        "$(trace_bytes sent "$fleet" "$E2E_TMP/$radio")"
    check "radio $radio: the trace holds the bytes it sent" "$(log_bytes tx $radio)" \
        "$(trace_bytes recv "$fleet" "$E2E_TMP/$radio")"
done
check "one remark per run" "2" "$(grep -c '^# zok-editor trace of ' "$fleet")"

# A FIFO as the trace is refused at once, before the terminal is taken: it
# would block the open until something read it.
mkfifo "$E2E_TMP/cable.fifo"
keys "clear; $E2E_BUILD/zok-editor --com1 $E2E_TMP/radio --trace $E2E_TMP/cable.fifo; echo fifo-editor-ended-\$?" Enter
wait_for "fifo-editor-ended-1" 5
check_contains "a FIFO is no trace file" "zok-editor: the trace file $E2E_TMP/cable.fifo is a FIFO" "$(screen_text)"
status=0
timeout 5 "$E2E_BUILD/zok-editor" read --port "$E2E_TMP/a" --trace "$E2E_TMP/cable.fifo" 2>/dev/null || status=$?
check "read with a FIFO trace fails at once" "1" "$status"

# SIGTERM in the middle of a read ends the editor as Ctrl-C does, and the
# port is left with the line settings it had before.
before=$(stty -F "$E2E_TMP/radio" -g)
keys "clear; bash -c 'echo \$\$ > editor.pid; exec $E2E_BUILD/zok-editor --com1 $E2E_TMP/radio'; echo term-editor-ended-\$?" Enter
wait_for "ENT/CLR KEY LOCKOUT"
keys F2
wait_for "READING FROM RADIO USING COM1:"
keys F1
wait_for " OF 16 "
kill -TERM "$(cat "$E2E_TMP/editor.pid")"
wait_for "term-editor-ended-143"
check "the port's line settings given back after SIGTERM" "$before" "$(stty -F "$E2E_TMP/radio" -g)"
check_contains "the stop told on the normal screen" "zok-editor: COM1: stopped by SIGTERM after " "$(screen_text)"

# Ctrl-C in the middle of a write stops it between two words, says which
# words went out, and ends with 130.
keys "clear; $E2E_BUILD/zok-editor --com1 $E2E_TMP/radio; echo int-editor-ended-\$?" Enter
wait_for "ENT/CLR KEY LOCKOUT"
keys F1
wait_for "WRITING TO RADIO USING COM1:"
keys F1
wait_for "QUIETLINK"
keys N Enter
wait_for "OVERWRITE"
keys N Enter
wait_for " OF 16 "
keys C-c
wait_for "int-editor-ended-130"
check_contains "the words written told" "zok-editor: COM1: stopped by Ctrl-C: words 0-" "$(screen_text)"
check "the port's line settings given back after Ctrl-C" "$before" "$(stty -F "$E2E_TMP/radio" -g)"

# --pace fast: the same read, and the trace says which pace ran.
keys "clear; $E2E_BUILD/zok-editor --pace fast --com1 $E2E_TMP/radio --trace $E2E_TMP/fast.trace; echo fast-editor-ended-\$?" Enter
wait_for "ENT/CLR KEY LOCKOUT"
keys F2
wait_for "READING FROM RADIO USING COM1:"
keys F1
wait_for "NUMBER OF CHANNELS         2" 30
keys F8
wait_for "fast-editor-ended-0"
check_contains "the trace names the fast pace" "pace fast" "$(cat "$E2E_TMP/fast.trace")"
check "the described pace is not named in a fast trace" "0" "$(grep -c 'pace described' "$E2E_TMP/fast.trace")"
finish
