#!/usr/bin/env bash
# CI: the Debian package made by `make package` runs from where it unpacks:
# its contents are listed, it is unpacked into a temporary folder, and the
# program there answers --version, --help and a check of a radio file.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(ls "${1:-build-package}"/zok-editor_*.deb)
echo "package: $deb"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb --extract "$deb" "$root"
for file in usr/bin/zok-editor usr/bin/zok-radio-sim usr/share/man/man1/zok-editor.1.gz \
    usr/share/man/man1/zok-radio-sim.1.gz usr/share/bash-completion/completions/zok-editor \
    usr/share/zsh/vendor-completions/_zok-editor usr/share/doc/zok-editor/README.md \
    usr/share/doc/zok-editor/copyright usr/share/doc/zok-editor/changelog.gz; do
    [ -e "$root/$file" ] || { echo "check-package: /$file is not in the package"; exit 1; }
done
editor="$root/usr/bin/zok-editor"
"$editor" --version
"$editor" --help >/dev/null
"$editor" check tests/fixtures/formats/UHF14.FIL
echo "check-package: the unpacked zok-editor runs"
