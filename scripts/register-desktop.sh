#!/usr/bin/env bash
# Registers Quorbel with the user's desktop, without root: a menu entry that offers
# it in "Open with" for bridge files, and the file types it opens (.pbn, .lin and its
# own .sql deal files). Usage: register-desktop.sh PROGRAM
# Rewrites nothing that is already as it should be, so it may run at every start.
set -euo pipefail

program=$(realpath "$1")
data=${XDG_DATA_HOME:-$HOME/.local/share}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A deal file is an SQLite database named .sql: the magic keeps text SQL scripts,
# which share the extension, with the program that had them.
cat > "$work/quorbel-bridge.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="application/x-bridge-pbn">
    <comment>PBN bridge file</comment>
    <sub-class-of type="text/plain"/>
    <glob pattern="*.pbn"/>
  </mime-type>
  <mime-type type="application/x-bridge-lin">
    <comment>LIN bridge file</comment>
    <sub-class-of type="text/plain"/>
    <glob pattern="*.lin"/>
  </mime-type>
  <mime-type type="application/x-quorbel-deals">
    <comment>Quorbel deal file</comment>
    <sub-class-of type="application/vnd.sqlite3"/>
    <glob pattern="*.sql"/>
    <magic priority="60">
      <match type="string" offset="0" value="SQLite format 3"/>
    </magic>
  </mime-type>
</mime-info>
XML

cat > "$work/quorbel.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Quorbel
Comment=Bridge deals with double-dummy analysis
Exec="$program" %f
Terminal=false
Categories=Game;CardGame;
MimeType=application/x-bridge-pbn;application/x-bridge-lin;application/x-quorbel-deals;
DESKTOP

same() { [ -f "$2" ] && cmp -s "$1" "$2"; }

if ! same "$work/quorbel-bridge.xml" "$data/mime/packages/quorbel-bridge.xml"; then
  if command -v xdg-mime >/dev/null 2>&1; then
    xdg-mime install --mode user --novendor "$work/quorbel-bridge.xml"
  else
    mkdir -p "$data/mime/packages"
    cp "$work/quorbel-bridge.xml" "$data/mime/packages/"
    if command -v update-mime-database >/dev/null 2>&1; then update-mime-database "$data/mime"; fi
  fi
fi

if ! same "$work/quorbel.desktop" "$data/applications/quorbel.desktop"; then
  if command -v xdg-desktop-menu >/dev/null 2>&1; then
    xdg-desktop-menu install --mode user --novendor "$work/quorbel.desktop"
  else
    mkdir -p "$data/applications"
    cp "$work/quorbel.desktop" "$data/applications/"
    if command -v update-desktop-database >/dev/null 2>&1; then update-desktop-database "$data/applications"; fi
  fi
fi
