#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts Quorbel [FILE].
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DQUORBEL_TESTS=OFF -DQUORBEL_BENCH=OFF >/dev/null
cmake --build build/release --target quorbel
# The first start asks the user to choose Quorbel in "Open with" for PBN and LIN files:
# the desktop has to know it for that.
scripts/register-desktop.sh build/release/app/quorbel ||
  echo "Quorbel could not be registered with the desktop; \"Open with\" will not offer it." >&2

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found. To run Quorbel without one, use a virtual display:" >&2
  echo "  xvfb-run -a scripts/run.sh${1:+ \"$1\"}" >&2
  exit 2
fi
exec build/release/app/quorbel "$@"
