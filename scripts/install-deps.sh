#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Quorbel need,
# and only those that are missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  libsqlite3-dev sqlite3
  libxml2-dev
  python3-openpyxl poppler-utils
  libdds-dev
  libcurl4-openssl-dev
  libxlsxwriter-dev libzip-dev
  libgtest-dev libbenchmark-dev
  fonts-dejavu-core fonts-liberation2 fonts-wqy-microhei
  dealer
  python3
  xvfb xauth
  xdg-utils
  gettext qt6-translations-l10n famfamfam-flag-png
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "These packages are missing: ${missing[*]}" >&2
  echo "Run as root:  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
