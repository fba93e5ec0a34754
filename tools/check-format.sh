#!/usr/bin/env bash
# Fails when a line of C++ changed since .clang-format was last agreed is not laid
# out as .clang-format says. The code before it is left as it was written;
# each change brings its own lines into line.
set -euo pipefail
cd "$(dirname "$0")/.."

git_clang_format=$(command -v git-clang-format || command -v git-clang-format-14 || true)
clang_format=$(command -v clang-format || command -v clang-format-14 || true)
if [ -z "$git_clang_format" ] || [ -z "$clang_format" ]; then
    echo "check-format: clang-format is not installed (make deps installs it)" >&2
    exit 1
fi
base=$(git log -1 --format=%H -- .clang-format)
if [ -z "$base" ]; then
    echo "check-format: the commit that brought .clang-format is not in this clone's history" >&2
    exit 1
fi
diff=$("$git_clang_format" --binary "$clang_format" --diff --extensions cpp,h "$base" -- src tests tools bench fuzz main.cpp 2>&1 || true)
case "$diff" in
"" | "no modified files to format" | "clang-format did not modify any files")
    echo "format: every changed line is as .clang-format lays it out"
    ;;
*)
    echo "$diff"
    echo "check-format: lines above are not as .clang-format lays them out (git clang-format $base fixes them)" >&2
    exit 1
    ;;
esac
