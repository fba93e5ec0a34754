#!/usr/bin/env bash
# Measures the editor from the outside, in a real terminal (tmux at 80x25):
# processor time while idle, bytes sent to the terminal for a full drawing of
# the main page and for one cursor move, time to the first complete page, and
# peak resident memory. Prints one markdown table row per figure.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
socket="zok-bench-$$"
tmp=$(mktemp -d)
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$tmp"' EXIT
t() { tmux -L "$socket" "$@"; }

t -f /dev/null new-session -d -s b -x 80 -y 25 "env TERM=screen LANG=C.UTF-8 bash --norc --noprofile"
t set-option -g status off
sleep 0.3
t pipe-pane -t b -o "cat >> $tmp/out"
sleep 0.2

bytes() { stat -c %s "$tmp/out" 2>/dev/null || echo 0; }
wait_screen() {
    for _ in $(seq 1 500); do
        t capture-pane -p -t b | grep -qF -- "$1" && return 0
        sleep 0.01
    done
    return 1
}
quiet() { # waits until no output has come for 0.3 s
    local last now
    last=$(bytes)
    while sleep 0.3; now=$(bytes); [ "$now" != "$last" ]; do last=$now; done
}

quiet
start_bytes=$(bytes)
start=$(date +%s.%N)
t send-keys -t b "cd $tmp && exec $build/zok-editor" Enter
wait_screen "10 COM2:"
ready=$(date +%s.%N)
quiet
page_bytes=$(( $(bytes) - start_bytes ))
# The pane's shell became the editor (exec): its pid is the pane's, whatever
# other editors run on this machine.
pid=$(t display-message -p -t b '#{pane_pid}')
if [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" != "$(readlink -f "$build/zok-editor")" ]; then
    echo "| editor in a real terminal | not measured: the pane runs $(readlink "/proc/$pid/exe" 2>/dev/null || echo nothing), not $build/zok-editor | |"
    t send-keys -t b F8
    exit 0
fi

before=$(bytes)
t send-keys -t b Right
quiet
move_bytes=$(( $(bytes) - before ))

read -r ut st < <(awk '{print $14, $15}' "/proc/$pid/stat")
sleep 10
read -r ut2 st2 < <(awk '{print $14, $15}' "/proc/$pid/stat")
hz=$(getconf CLK_TCK)
idle_cpu=$(awk -v a=$((ut2 + st2 - ut - st)) -v hz="$hz" 'BEGIN { printf "%.2f", a / hz }')
rss=$(awk '/VmHWM/ {print $2 " " $3}' "/proc/$pid/status")
t send-keys -t b F8

startup_ms=$(awk -v a="$start" -v b="$ready" 'BEGIN { printf "%.0f", (b - a) * 1000 }')
echo "| processor time, idle 10 s on the main page | ${idle_cpu} s | 0.00 s |"
echo "| bytes to the terminal, first full main page | ${page_bytes} | - |"
echo "| bytes to the terminal, one cursor move | ${move_bytes} | tens |"
echo "| start to first complete main page | ${startup_ms} ms | - |"
echo "| peak resident memory | ${rss} | - |"
