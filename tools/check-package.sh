#!/usr/bin/env bash
# CI: the Debian package made by `make package` runs from where it unpacks:
# its contents are listed, it is unpacked into a temporary folder, and the
# program there answers --version, --help and a check of a radio file.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(ls "${1:-build}"/zok-editor_*.deb)
echo "package: $deb"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb --extract "$deb" "$root"
for file in usr/bin/zok-editor usr/bin/zok-radio-sim usr/share/man/man1/zok-editor.1.gz \
    usr/share/man/man1/zok-radio-sim.1.gz usr/share/bash-completion/completions/zok-editor \
    usr/share/zsh/vendor-completions/_zok-editor usr/share/doc/zok-editor/README.md \
    usr/share/doc/zok-editor/copyright usr/share/doc/zok-editor/changelog.gz \
    usr/share/doc/zok-editor/examples/vhf-14-channels.txt usr/share/doc/zok-editor/examples/uhf-2-channels.txt \
    usr/share/doc/zok-editor/examples/channel-list.csv; do
    [ -e "$root/$file" ] || { echo "check-package: /$file is not in the package"; exit 1; }
done
editor="$root/usr/bin/zok-editor"
"$editor" --version
"$editor" --help >/dev/null
"$editor" check tests/fixtures/formats/UHF14.FIL
examples="$root/usr/share/doc/zok-editor/examples"
"$editor" check "$examples/channel-list.csv"
# Each sample radio answers a read of the unpacked simulator with what it holds.
for radio in vhf-14-channels:14:vhf uhf-2-channels:2:uhf; do
    IFS=: read -r name channels band <<<"$radio"
    cp "$examples/$name.txt" "$root/$name.txt"
    "$root/usr/bin/zok-radio-sim" --eeprom "$root/$name.txt" --channels "$channels" --band "$band" \
        --log "$root/$name.log" >"$root/$name.device" &
    sim=$!
    for _ in $(seq 1 50); do [ -s "$root/$name.device" ] && break; sleep 0.1; done
    status=0
    page=$("$editor" read --port "$(head -n 1 "$root/$name.device")" --pace fast --quiet) || status=$?
    kill "$sim"; wait "$sim" 2>/dev/null || true
    [ "$status" = 0 ] || { echo "check-package: a read of $name failed"; exit 1; }
    grep -q "NUMBER OF CHANNELS *$channels " <<<"$page" && ! grep -q "|  1 |  [YN] |   0.0 " <<<"$page" ||
        { echo "check-package: $name does not read back as a $channels-channel radio with channel 1 set"; exit 1; }
done
echo "check-package: the unpacked zok-editor runs"
