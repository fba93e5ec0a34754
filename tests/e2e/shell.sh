#!/usr/bin/env bash
# The first screen of the real editor in a real terminal, a panel, the port
# switch, and F8 handing the terminal back to the shell.
source "$(dirname "$0")/lib/tmux.bash"

start_shell
keys "cd $E2E_TMP && $E2E_BUILD/zok-editor; echo editor-ended-\$?" Enter
wait_for "ENT/CLR KEY LOCKOUT"
settle

banner=$(printf '%-30s' "ZOK RADIO EEPROM EDITOR")
check "row 1" "$banner |CHAN|SCAN| RX FREQ  | RX QL | TX FREQ  | TX QL |" "$(row 1)"
check "row 2" "ZOK EDITOR VER 1.2             |  1 |  N |   0.0    |   0.0 |   0.0    |   0.0 |" "$(row 2)"
check "row 3" "RS232 PORT -> COM1:            |  2 |  N |   0.0    |   0.0 |   0.0    |   0.0 |" "$(row 3)"
check "row 25" "1WRITE  2 READ  3 DISK  4ADVPRG 5TONEGD 6DIGGRD 7 HELP  8 EXIT        10 COM2:" "$(row 25 | sed 's/ *$//')"
# The banner and the key labels are reverse video; the SCAN cell of channel 1 is highlighted.
check_contains "banner in reverse" $'\e[30m\e[47mZOK RADIO' "$(screen_ansi | sed -n 1p)"
check_contains "label in reverse" $'\e[30m\e[47mWRITE ' "$(screen_ansi | sed -n 25p)"
check_contains "cursor highlight" $'\e[30m\e[47mN' "$(screen_ansi | sed -n 2p)"

keys F5
wait_for "EIA STANDARD TONE GUARD FREQUENCIES"
check "tone guard row 19" "    67.0   107.2   141.3   186.2    71.9   110.9   146.2   192.8    74.4" "$(row 19 | sed 's/ *$//')"

keys F10
wait_for "RS232 PORT -> COM2:"
check "F10 label" "10 COM1:" "$(row 25 | cut -c71-78)"
keys F10
wait_for "RS232 PORT -> COM1:"

# The keypad's Enter is ENTER too, also where the terminal database does not
# list it: on RADIO TYPE it toggles the band.
keys Down Down Down Down Left KPEnter
wait_for "RADIO TYPE               UHF"

keys F8
wait_for "editor-ended-0"
keys "echo shell-is-back-\$((6*7))" Enter
wait_for "shell-is-back-42"
check "terminal echo restored" "1" "$(screen_text | grep -c 'echo shell-is-back')"
keys "stty -a | tr ' ' '\\n' | grep -xE -- '-?(icanon|echo)' | tr '\\n' ' '" Enter
wait_for "icanon echo" || true
check_contains "cooked mode restored" "icanon echo" "$(screen_text)"

# Ctrl-C ends the editor as F8 does; a small terminal is told so and the
# page comes back whole when the terminal grows again.
keys "clear; $E2E_BUILD/zok-editor; echo interrupted-editor-ended-\$?" Enter
wait_for "ENT/CLR KEY LOCKOUT"
keys Right F7
wait_for "TOGGLES LEFT SIDE"
t resize-window -t e2e -x 60 -y 20
wait_for "zok-editor: this terminal is 60x20; the page needs 80x25."
t resize-window -t e2e -x 80 -y 24
wait_for "zok-editor: this terminal is 80x24; the page needs 80x25."
t resize-window -t e2e -x 80 -y 25
wait_for "TOGGLES LEFT SIDE"
settle
check "row 2 after resize" "ZOK EDITOR VER 1.2             |  1 |  N |   0.0    |   0.0 |   0.0    |   0.0 |" "$(row 2)"
check_contains "highlight after resize" $'\e[30m\e[47m ' "$(screen_ansi | sed -n 2p | cut -c1-200)"
keys C-c
wait_for "interrupted-editor-ended-0"
keys "echo after-interrupt-\$((6*7))" Enter
wait_for "after-interrupt-42"
keys "stty -a | tr ' ' '\\n' | grep -xE -- '-?(icanon|echo)' | tr '\\n' ' '" Enter
wait_for "icanon echo" || true
check_contains "cooked mode after Ctrl-C" "icanon echo" "$(screen_text)"

# With standard output sent to a file the page is drawn on the terminal all
# the same, its keys work, and nothing of the screen goes into the file.
keys "clear; $E2E_BUILD/zok-editor > redirected.log 2>&1; echo redirected-editor-ended-\$?" Enter
wait_for "ENT/CLR KEY LOCKOUT"
keys F7
wait_for "TOGGLES LEFT SIDE"
keys F8
wait_for "redirected-editor-ended-0"
check "nothing drawn into the file" "0" "$(wc -c < "$E2E_TMP/redirected.log")"
keys "clear; $E2E_BUILD/zok-editor | cat; echo piped-editor-ended-\${PIPESTATUS[0]}" Enter
wait_for "ENT/CLR KEY LOCKOUT"
keys F8
wait_for "piped-editor-ended-0"

# When the keyboard input ends no key can ever come: the editor ends and
# hands the terminal back instead of waiting in a spin.
keys "clear; sleep 1 | $E2E_BUILD/zok-editor; echo input-ended-editor-\$?" Enter
wait_for "input-ended-editor-1"
keys "echo after-input-end-\$((6*7))" Enter
wait_for "after-input-end-42"

# Every signal whose default action ends the program gives the terminal back
# first: out of the alternate screen, the cursor shown, the keypad normal.
modes() { t display -p -t e2e '#{alternate_on} #{cursor_flag} #{keypad_flag} #{keypad_cursor_flag}'; }
for sig in USR1 USR2 ALRM PIPE VTALRM PROF XCPU SYS TRAP TERM HUP INT QUIT; do
    keys "clear; bash -c 'ulimit -c 0; echo \$\$ > editor.pid; exec $E2E_BUILD/zok-editor'; echo $sig-ended-\$((6*7))-\$?" Enter
    wait_for "ENT/CLR KEY LOCKOUT"
    settle
    check "editor modes before SIG$sig" "1 0 1 1" "$(modes)"
    kill -"$sig" "$(cat "$E2E_TMP/editor.pid")"
    wait_for "$sig-ended-42-"
    check "terminal given back after SIG$sig" "0 1 0 0" "$(modes)"
    case $sig in INT | QUIT) check_contains "SIG$sig ends as F8 does" "$sig-ended-42-0" "$(screen_text)" ;; esac
done
# The file size limit's signal ends nothing: a write beyond the limit fails
# as on a full disk, on the error screen.
keys "clear; bash -c 'echo \$\$ > editor.pid; exec $E2E_BUILD/zok-editor'; echo XFSZ-ended-\$((6*7))-\$?" Enter
wait_for "ENT/CLR KEY LOCKOUT"
settle
kill -XFSZ "$(cat "$E2E_TMP/editor.pid")"
settle
check "the editor goes on after SIGXFSZ" "1 0 1 1" "$(modes)"
keys F8
wait_for "XFSZ-ended-42-0"
keys "stty -a | tr ' ' '\\n' | grep -xE -- '-?(icanon|echo|ixon)' | tr '\\n' ' '" Enter
wait_for "icanon echo" || true
check_contains "modes after the signals" "icanon echo" "$(screen_text)"

# Ctrl-S and Ctrl-Q are keys (no flow control freezes the display), and
# Ctrl-\ ends the program as Ctrl-C does.
keys "clear; $E2E_BUILD/zok-editor; echo quit-editor-ended-\$?" Enter
wait_for "ENT/CLR KEY LOCKOUT"
keys C-s F5
wait_for "EIA STANDARD TONE GUARD FREQUENCIES"
keys C-q F7
wait_for "TOGGLES LEFT SIDE"
keys -H 1c # Ctrl-\
wait_for "quit-editor-ended-0"

# Into a prompt: a control sequence longer than any key's, an OSC string and
# a name beyond ASCII. The sequences leave nothing behind; each accented
# letter is one character, one cell, one BACKSPACE, and the name is UTF-8 on disk.
keys "clear; $E2E_BUILD/zok-editor; echo name-editor-ended-\$?" Enter
wait_for "ENT/CLR KEY LOCKOUT"
keys F3
wait_for "SAVE"
keys F3
wait_for "ENTER FILE NAME (UP TO 8 CHARACTERS),<ENTER>?"
keys -l $'\e[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;21;22;23;24;25;26;27;28;29;30m'
keys -l $'\e]0;xx\a'
keys -l $'\e]11;rgb:0000/0000/0000\e\\'
keys -l $'\u009b31m'
keys -l 'Café'
keys -l 'x'
keys BSpace
keys -l 'éèüö'
settle
check "typed name" "ENTER FILE NAME (UP TO 8 CHARACTERS),<ENTER>? Cafééèüö" "$(row 1 | sed 's/ *$//')"
keys Enter
wait_for "ENT/CLR KEY LOCKOUT"
# Upper case by the code page's rule: è has no upper case there.
check "file name in UTF-8" "CAFÉÉèÜÖ.FIL" "$(cd "$E2E_TMP" && ls ./*.FIL | sed 's|^\./||')"
keys F8
wait_for "name-editor-ended-0"
finish
