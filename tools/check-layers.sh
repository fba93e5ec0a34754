#!/usr/bin/env bash
# Fails when a project include points upward or sideways across the layers.
# Each folder of src/ may include its own files and those of the folders
# listed for it below; main.cpp, tools/, tests/, bench/ and fuzz/ may include
# anything. platform/posix/ (the real seam implementations) is for those alone.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
    [core]="core"
    [platform]="platform core"
    [image]="image core"
    [radio]="radio image platform core"
    [formats]="formats image core"
    [programming]="programming formats radio image platform core"
    [session]="session image core"
    [screen]="screen platform core"
    [editor]="editor screen session programming formats radio image platform core"
    [link]="link screen session programming formats image platform core"
    [disk]="disk screen session programming formats radio image platform core"
    [advanced]="advanced screen session programming formats radio image platform core"
    [pages]="pages screen session programming formats radio image platform core"
    [cli]="cli programming formats image platform core"
    [web]="web programming formats image platform core"
    [shell]="shell editor link disk advanced pages screen session programming formats radio image platform core"
    [platform/posix]="platform/posix platform core"
)

# The layer of a path below src/: its folder, platform/posix counted as one.
layer_of() {
    case "$1" in
    platform/posix/*) echo "platform/posix" ;;
    */*) echo "${1%%/*}" ;;
    *) echo "" ;;
    esac
}

status=0
while IFS= read -r -d '' file; do
    from=$(layer_of "${file#src/}")
    if [ -z "${allowed[$from]+set}" ]; then
        echo "$file: folder '$from' is no known layer (add it to tools/check-layers.sh)"
        status=1
        continue
    fi
    while IFS=: read -r line include; do
        to=$(layer_of "$include")
        [ -n "$to" ] || continue
        [ -d "src/$to" ] || continue # a system or test header of the same shape
        ok=0
        for layer in ${allowed[$from]}; do
            [ "$layer" = "$to" ] && ok=1
        done
        if [ "$ok" = 0 ]; then
            echo "$file:$line: $from must not include $include"
            status=1
        fi
    done < <(grep -n -o '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*"' "$file" |
        sed -E 's/^([0-9]+):.*"([^"]*)"$/\1:\2/')
done < <(find src -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

if [ "$status" = 0 ]; then echo "layers: every include points downward"; fi
exit "$status"
