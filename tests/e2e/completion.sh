#!/usr/bin/env bash
# The bash completion that `zok-editor completion bash` prints, driven as bash
# drives it on TAB: the line so far in COMP_LINE and COMP_WORDS (split where
# COMP_WORDBREAKS splits it), the function's answers in COMPREPLY. Each case
# runs with bash-completion's helpers loaded, as on a desktop, and without.
# The zsh script must at least be valid zsh.
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/zok-editor" completion bash >"$work/zok-editor.bash"
"$build/zok-editor" completion zsh >"$work/_zok-editor"
mkdir -p "$work/files/sub"
touch "$work/files/R1.FIL" "$work/files/plan.toml" "$work/files/list.CSV" "$work/files/fleet.json" \
    "$work/files/notes.txt" "$work/files/old.fil.bak"

loader=/usr/share/bash-completion/bash_completion
[ -f "$loader" ] || { echo "bash-completion is needed for this test (make deps installs it)"; exit 1; }

# The answers to a line, one per line, sorted. $1: "with" or "without"
# bash-completion's helpers; $2: the line up to the cursor.
answers() {
    (cd "$work/files" && bash --norc --noprofile -c '
        [ "$1" = with ] && source "$3"
        source "$4"
        line=$2
        # Split as readline does: at blanks, and each run of = or : is a word.
        COMP_WORDS=()
        word=""
        for ((k = 0; k < ${#line}; k++)); do
            c=${line:k:1}
            if [[ $c == " " ]]; then
                [[ -n $word ]] && COMP_WORDS+=("$word")
                word=""
            elif [[ $c == [=:] ]]; then
                if [[ -n $word && $word != *[=:] ]]; then COMP_WORDS+=("$word"); word=""; fi
                word+=$c
            else
                if [[ $word == *[=:] ]]; then COMP_WORDS+=("$word"); word=""; fi
                word+=$c
            fi
        done
        COMP_WORDS+=("$word")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMP_LINE=$line
        COMP_POINT=${#line}
        _zok_editor zok-editor "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}" | sort
    ' answers "$1" "$2" "$loader" "$work/zok-editor.bash")
}

# $1 name, $2 line; then "+WORD" must be among the answers, "-WORD" must
# not, "=A B C" the answers exactly.
case_of() {
    local name=$1 line=$2
    shift 2
    local mode got expect
    for mode in with without; do
        got=$(answers "$mode" "$line")
        for expect in "$@"; do
            case $expect in
            +*) grep -qxF -- "${expect#+}" <<<"$got" || { echo "FAIL $name ($mode bash-completion): '${expect#+}' not offered for '$line'; got: $(echo $got)"; failures=$((failures + 1)); } ;;
            -*) if grep -qxF -- "${expect#-}" <<<"$got"; then echo "FAIL $name ($mode bash-completion): '${expect#-}' offered for '$line'"; failures=$((failures + 1)); fi ;;
            =*) [ "$(echo $got)" = "${expect#=}" ] || { echo "FAIL $name ($mode bash-completion): for '$line' wanted '${expect#=}', got '$(echo $got)'"; failures=$((failures + 1)); } ;;
            esac
        done
    done
    echo "ok $name"
}

case_of "commands and radio files" "zok-editor " +read +write +show +diff +check +convert +ports +R1.FIL +plan.toml \
    +list.CSV +fleet.json +sub -notes.txt -old.fil.bak -completion
case_of "a command word" "zok-editor wr" "=write"
case_of "after the editor's options" "zok-editor --com1 /dev/null ch" "=check"
case_of "the editor's options" "zok-editor --c" "=--com1 --com2"
case_of "options of write" "zok-editor write R1.FIL --" +--port +--keep-id +--write-option-words +--backup +--no-backup \
    +--verify +--yes +--trace +--com1 +--format -- -"--printer" -"--input-format"
case_of "options of show" "zok-editor show --" "=--format --help --input-format"
case_of "the format of standard input" "zok-editor show - --input-format " "=csv fil hex json toml"
case_of "a port" "zok-editor write R1.FIL --port " +COM1: +COM2:
case_of "a port begun" "zok-editor read --port CO" "=COM1: COM2:"
case_of "a port with =" "zok-editor read --port=CO" "=COM1: COM2:"
case_of "a path as port" "zok-editor read --port /dev/nu" "=/dev/null"
case_of "format values" "zok-editor show R1.FIL --format " "=json text"
case_of "format value with =" "zok-editor show R1.FIL --format=j" "=json"
case_of "radio files of check" "zok-editor check " "=R1.FIL fleet.json list.CSV plan.toml sub"
case_of "radio files by their start" "zok-editor show p" "=plan.toml"
case_of "the output of read" "zok-editor read -o " +R1.FIL +plan.toml -notes.txt
case_of "a backup directory" "zok-editor write R1.FIL --backup " "=sub"
case_of "a trace file is any file" "zok-editor read --trace no" "=notes.txt"
case_of "diff takes a radio" "zok-editor diff R1.FIL " +port: +plan.toml -notes.txt
case_of "diff's radio port" "zok-editor diff R1.FIL port:CO" "=COM1: COM2:"
case_of "after the editor's file, its options" "zok-editor R1.FIL " +--com1 -R1.FIL -read
case_of "write takes one file, then options" "zok-editor write R1.FIL " +--port +--yes -R1.FIL
case_of "a port's value is no argument" "zok-editor write --port /dev/null " +R1.FIL
case_of "convert takes two files" "zok-editor convert R1.FIL " +plan.toml -notes.txt
case_of "read has no argument: its options" "zok-editor read " +--port +-o

# A device's name is offered as it stands and never run: the script with its
# device folders moved into a scratch folder that holds names with $(...)
# and backticks in them.
mkdir -p "$work/dev"
touch "$work/dev/ttyUSB\$(touch ran-dollar)" "$work/dev/ttyUSB\`touch ran-backtick\`" "$work/dev/ttyUSB0"
sed -e "s#/dev/tty#$work/dev/tty#g" -e "s#/dev/serial/#$work/dev/serial/#g" "$work/zok-editor.bash" >"$work/moved.bash"
offered=$(cd "$work/files" && bash --norc --noprofile -c '
    source "$1"
    COMP_WORDS=(zok-editor read --port "")
    COMP_CWORD=3
    COMP_LINE="zok-editor read --port "
    COMP_POINT=${#COMP_LINE}
    _zok_editor zok-editor "" --port
    printf "%s\n" "${COMPREPLY[@]}"
' moved "$work/moved.bash")
for name in "$work/dev/ttyUSB\$(touch ran-dollar)" "$work/dev/ttyUSB\`touch ran-backtick\`" "$work/dev/ttyUSB0" COM1:; do
    grep -qxF -- "$name" <<<"$offered" || { echo "FAIL a device's name: '$name' not offered; got: $(echo $offered)"; failures=$((failures + 1)); }
done
if ls "$work/files" | grep -q '^ran-'; then
    echo "FAIL a device's name was run as a command"
    failures=$((failures + 1))
else
    echo "ok a device's name is never run"
fi

if command -v zsh >/dev/null; then
    if zsh -n "$work/_zok-editor"; then echo "ok zsh script parses"; else
        echo "FAIL the zsh script does not parse"
        failures=$((failures + 1))
    fi
    # The same names through zsh's port list: the glob's names go to compadd
    # as they stand (here a stand-in that prints them) and are never run.
    sed -e "s#/dev/tty#$work/dev/tty#g" -e "s#/dev/serial/#$work/dev/serial/#g" -e '$d' "$work/_zok-editor" >"$work/moved.zsh"
    offered=$(cd "$work/files" && zsh -f -c '
        _wanted() { shift 3; "$@"; }
        compadd() { [[ $1 == -a ]] && print -rl -- "${(@P)2}"; }
        source "$1"
        PREFIX=""
        _zok_editor_ports
    ' moved "$work/moved.zsh")
    for name in "$work/dev/ttyUSB\$(touch ran-dollar)" "$work/dev/ttyUSB\`touch ran-backtick\`" COM1:; do
        grep -qxF -- "$name" <<<"$offered" || { echo "FAIL zsh: '$name' not offered; got: $(echo $offered)"; failures=$((failures + 1)); }
    done
    if ls "$work/files" | grep -q '^ran-'; then
        echo "FAIL zsh ran a device's name as a command"
        failures=$((failures + 1))
    else
        echo "ok zsh never runs a device's name"
    fi
fi

echo "completion: $failures failed"
[ "$failures" -eq 0 ]
