# Helpers for the end-to-end tests: the real binaries in a tmux pane of 80x25.
# Each test has its own tmux server (socket) so tests never see each other.
set -euo pipefail

E2E_BUILD=${1:?build directory}
E2E_BUILD=$(cd "$E2E_BUILD" && pwd)
E2E_SOCKET="zok-e2e-$$-$RANDOM"
E2E_TMP=$(mktemp -d)
# A write's default backups go to a folder of this test's own, in its pane
# and out of it, never into the home of whoever runs the tests.
export XDG_DATA_HOME=$E2E_TMP/data
E2E_FAILURES=0

command -v tmux >/dev/null || { echo "tmux is needed for the end-to-end tests"; exit 1; }

e2e_cleanup() {
    tmux -L "$E2E_SOCKET" kill-server 2>/dev/null || true
    # A shell of the pane may still be writing as it goes; try once more after it.
    rm -rf "$E2E_TMP" 2>/dev/null || { sleep 0.5; rm -rf "$E2E_TMP" 2>/dev/null; } || true
}
trap e2e_cleanup EXIT

t() { tmux -L "$E2E_SOCKET" "$@"; }

# Starts a plain shell in an 80x25 pane.
start_shell() {
    t -f /dev/null new-session -d -s e2e -x 80 -y 25 "env -i HOME=$E2E_TMP XDG_DATA_HOME=$XDG_DATA_HOME HISTFILE=/dev/null PATH=$PATH TERM=screen LANG=C.UTF-8 bash --norc --noprofile"
    t set-option -g status off
    # The shell is ready once its prompt is up.
    local waited=0
    while [ -z "$(screen_text | tr -d ' \n')" ] && [ "$waited" -lt 500 ]; do
        sleep 0.01
        waited=$((waited + 1))
    done
}

# The pane as plain text, one line per row (25 lines, trailing blanks kept).
screen_text() { t capture-pane -p -t e2e -N; }
row() { screen_text | sed -n "${1}p"; }
# The pane with its colour escapes, for reverse-video checks.
screen_ansi() { t capture-pane -p -e -t e2e; }

keys() { t send-keys -t e2e "$@"; }

# Waits until the screen shows a text (a fixed string), at most $2 seconds.
# The screen is looked at every 20 ms, so that the test goes on soon after
# the text is up.
wait_for() {
    local text=$1 limit=${2:-10} waited=0
    while ! screen_text | grep -qF -- "$text"; do
        sleep 0.02
        waited=$((waited + 1))
        if [ "$waited" -ge $((limit * 50)) ]; then
            echo "timed out waiting for: $text"; screen_text; return 1
        fi
    done
}

# Waits until the screen stops changing (the program is idle).
settle() {
    local before after
    before=$(screen_ansi)
    for _ in $(seq 1 30); do
        sleep 0.1
        after=$(screen_ansi)
        [ "$after" = "$before" ] && return 0
        before=$after
    done
}

# How many processes under the pane's shell run the program at path $1: the
# processes are found by their parents from the pane's own pid, so no program
# of the same name elsewhere on the machine is counted.
pane_processes_of() {
    local program root stat rest pid ppid found=0
    program=$(readlink -f "$1")
    root=$(t display-message -p -t e2e '#{pane_pid}')
    declare -A parent
    for stat in /proc/[0-9]*/stat; do
        rest=$(cat "$stat" 2>/dev/null) || continue
        pid=${rest%% *}
        rest=${rest##*) } # the name in parentheses may hold blanks
        read -r _ ppid _ <<<"$rest"
        parent[$pid]=$ppid
    done
    for pid in "${!parent[@]}"; do
        [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$program" ] || continue
        ppid=${parent[$pid]}
        while [ -n "$ppid" ] && [ "$ppid" != 0 ] && [ "$ppid" != "$root" ]; do ppid=${parent[$ppid]:-}; done
        [ "$ppid" = "$root" ] && found=$((found + 1))
    done
    echo "$found"
}

check() { # check NAME EXPECTED ACTUAL
    if [ "$2" == "$3" ]; then
        echo "ok   $1"
    else
        echo "FAIL $1"; echo "  expected: [$2]"; echo "  actual:   [$3]"
        E2E_FAILURES=$((E2E_FAILURES + 1))
    fi
}

check_contains() { # check_contains NAME NEEDLE HAYSTACK
    if [[ "$3" == *"$2"* ]]; then echo "ok   $1"; else
        echo "FAIL $1"; echo "  wanted: [$2]"; echo "  in:     [$3]"; E2E_FAILURES=$((E2E_FAILURES + 1)); fi
}

finish() {
    if [ "$E2E_FAILURES" -ne 0 ]; then echo "$E2E_FAILURES check(s) failed"; screen_text; exit 1; fi
    echo "all checks passed"
}
