#!/usr/bin/env bash
# Registers a stand-in program in empty folders and checks what "Open with" reads:
# a menu entry naming the program for the three file types, and the types themselves.
# A second run rewrites nothing.
set -euo pipefail
script=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config
mkdir -p "$home/bin"
touch "$home/bin/quorbel" && chmod +x "$home/bin/quorbel"
fail() { echo "FAIL: $*" >&2; exit 1; }

bash "$script" "$home/bin/quorbel"
entry=$XDG_DATA_HOME/applications/quorbel.desktop
types=$XDG_DATA_HOME/mime/packages/quorbel-bridge.xml
[ -f "$entry" ] || fail "no menu entry"
[ -f "$types" ] || fail "no file types"
grep -qx "Exec=\"$home/bin/quorbel\" %f" "$entry" || fail "the entry does not start the program: $(grep Exec "$entry")"
grep -qx 'MimeType=application/x-bridge-pbn;application/x-bridge-lin;application/x-quorbel-deals;' "$entry" ||
  fail "the entry does not name the three types"
for glob in '*.pbn' '*.lin' '*.sql'; do
  grep -qF "<glob pattern=\"$glob\"/>" "$types" || fail "no type for $glob"
done
if command -v desktop-file-validate >/dev/null 2>&1; then desktop-file-validate "$entry" || fail "invalid entry"; fi
if command -v update-mime-database >/dev/null 2>&1; then
  grep -q ':\*\.pbn$' "$XDG_DATA_HOME/mime/globs2" || fail "the type database was not updated"
fi

before=$(find "$XDG_DATA_HOME" -type f -newer "$types" | wc -l)
sleep 1
touch "$home/mark"
bash "$script" "$home/bin/quorbel"
changed=$(find "$XDG_DATA_HOME" -type f -newer "$home/mark" | wc -l)
[ "$changed" -eq 0 ] || fail "a second run rewrote $changed files"
echo "ok ($before files written with the types)"
