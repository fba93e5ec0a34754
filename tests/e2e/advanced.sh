#!/usr/bin/env bash
# The advanced menu in a real terminal: PRINT into a printer command, a
# failing printer ending on the error screen with its output kept off the
# screen, and the option words editor.
source "$(dirname "$0")/lib/tmux.bash"
FIXTURES=$(cd "$(dirname "$0")/../fixtures" && pwd)

start_shell
keys "cd $E2E_TMP && $E2E_BUILD/zok-editor --printer '|cat > out.prn; echo PRINTER-NOISE; echo PRINTER-ERROR >&2'; echo first-editor-ended-\$?" Enter
wait_for "ENT/CLR KEY LOCKOUT"
keys F4
wait_for "CHOOSE ADVANCED PROGRAMMING OPERATION:"
settle
check "key bar" "1 PRINT 2OPTION 3 INIT  4 EDIT  5 HELP" "$(row 25 | sed 's/ *$//')"
keys F1
wait_for "CHOOSE ADVANCED PROGRAMMING OPERATION:"
settle
if cmp -s "$E2E_TMP/out.prn" "$FIXTURES/printout-start.prn"; then
    echo "ok   printout"
else
    echo "FAIL printout"; od -c "$E2E_TMP/out.prn" | head -20; E2E_FAILURES=$((E2E_FAILURES + 1))
fi
check "command output kept off the screen" "0" "$(screen_text | grep -c 'PRINTER-' || true)"

# The option words: 8001 on word 1, ENTER over the other three.
keys F2
wait_for "OPTION WORD #    WORD VALUE (HEX)"
keys 8 0 0 1 Enter Enter Enter
wait_for "ENT/CLR KEY LOCKOUT"
keys F4
wait_for "CHOOSE ADVANCED PROGRAMMING OPERATION:"
keys F2
wait_for "OPTION WORD #"
settle
check "option word 1 kept" "       1           \$8001" "$(row 2 | cut -c1-24)"
keys Enter Enter Enter Enter
wait_for "ENT/CLR KEY LOCKOUT"
keys F8
wait_for "first-editor-ended-0"

# A printer command that fails: the error screen, nothing of the command on it.
keys "clear; $E2E_BUILD/zok-editor --printer '|echo PRINTER-NOISE; echo PRINTER-ERROR >&2; exit 1'; echo failing-editor-ended-\$?" Enter
wait_for "ENT/CLR KEY LOCKOUT"
keys F4
wait_for "CHOOSE ADVANCED PROGRAMMING OPERATION:"
keys F1
wait_for "IBM ERROR NUMBER:"
settle
check_contains "device fault" " 25 " "$(screen_text | grep 'IBM ERROR NUMBER:')"
check "command output kept off the screen" "0" "$(screen_text | grep -c 'PRINTER-' || true)"
keys F1
wait_for "ENT/CLR KEY LOCKOUT"
keys F8
wait_for "failing-editor-ended-0"

# A command that reads nothing and ends well has printed nothing.
keys "clear; $E2E_BUILD/zok-editor --printer '|true'; echo unread-editor-ended-\$?" Enter
wait_for "ENT/CLR KEY LOCKOUT"
keys F4
wait_for "CHOOSE ADVANCED PROGRAMMING OPERATION:"
keys F1
wait_for "IBM ERROR NUMBER:"
check_contains "unread printout" " 25 " "$(screen_text | grep 'IBM ERROR NUMBER:')"
keys F1
wait_for "ENT/CLR KEY LOCKOUT"
keys F8
wait_for "unread-editor-ended-0"

# Ctrl-C while a printer command hangs ends the editor and the command.
keys "clear; $E2E_BUILD/zok-editor --printer '|echo \$\$ > printer.pid; exec sleep 1000'; echo printing-ended-\$?" Enter
wait_for "ENT/CLR KEY LOCKOUT"
keys F4
wait_for "CHOOSE ADVANCED PROGRAMMING OPERATION:"
keys F1
for _ in $(seq 1 50); do [ -s "$E2E_TMP/printer.pid" ] && break; sleep 0.1; done
printer=$(cat "$E2E_TMP/printer.pid")
keys C-c
wait_for "printing-ended-0"
gone=no
for _ in $(seq 1 50); do
    state=$(cut -d' ' -f3 "/proc/$printer/stat" 2>/dev/null || echo gone)
    if [ "$state" = gone ] || [ "$state" = Z ]; then gone=yes; break; fi
    sleep 0.1
done
check "printer command stopped by Ctrl-C" "yes" "$gone"
keys "echo shell-is-back-\$((6*7))" Enter
wait_for "shell-is-back-42"
finish
