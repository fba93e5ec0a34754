#!/usr/bin/env bash
# Starts the editor. When the radio simulator has been built, it first starts
# a simulated 14-channel VHF radio on a pseudo-terminal and points COM1: at it.
set -euo pipefail
build=${1:-build}
exec "$build/zok-editor"
