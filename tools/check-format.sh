#!/usr/bin/env bash
# Fails when a line of C++ changed since .clang-format was last agreed is not
# laid out as .clang-format says. The code before it stays as it was written
# (a moved file counts only for the lines that changed in it); each change
# brings its own lines into line.
set -euo pipefail
cd "$(dirname "$0")/.."

format_diff=$(command -v clang-format-diff || command -v clang-format-diff-14 || true)
clang_format=$(command -v clang-format || command -v clang-format-14 || true)
if [ -z "$format_diff" ] || [ -z "$clang_format" ]; then
    echo "check-format: clang-format is not installed (make deps installs it)" >&2
    exit 1
fi
base=$(git log -1 --format=%H -- .clang-format)
if [ -z "$base" ]; then
    echo "check-format: the commit of .clang-format is not in this clone's history" >&2
    exit 1
fi
fixes=$(git diff -M -U0 --no-color "$base" -- '*.cpp' '*.h' | "$format_diff" -p1 -binary "$clang_format")
if [ -n "$fixes" ]; then
    echo "$fixes"
    echo "check-format: the lines above are not as .clang-format lays them out" >&2
    echo "  (git diff -U0 $base | clang-format-diff -p1 -i fixes them)" >&2
    exit 1
fi
echo "format: every changed line is as .clang-format lays it out"
