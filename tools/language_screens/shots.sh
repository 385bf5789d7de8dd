#!/usr/bin/env bash
# The windows in each language given, at zoom 0 and +40, for a person to look at: the
# main window (through the program itself) and the scoreboard, the filter report, the
# team scores, the bottom-player dialog and the custom dealer (through language_screens),
# under one virtual screen of 1600x1000 with openbox framing the windows. Usage:
#   tools/language_screens/shots.sh BUILD_DIR DEALFILE OUTFOLDER LANGUAGE...
# Inside the virtual screen it runs itself again with --inside.
set -euo pipefail
if [[ "${1:-}" == --inside ]]; then
  shift
  build=$1 deal=$2 out=$3 work=$4
  shift 4
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
  for lang in "$@"; do
    for zoom in 0 40; do
      # Fresh settings, with the catalogues where the program looks for them first.
      rm -rf "$work/home" && mkdir -p "$work/home/config/Quorbel" "$work/home/data/Quorbel/languages"
      mkdir -p -m 700 "$work/home/runtime"
      cp "$languages"/quorbel.*.po "$work/home/data/Quorbel/languages/"
      cp "$deal" "$work/home/deal.${deal##*.}" && chmod u+w "$work/home/deal.${deal##*.}"
      export XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" \
        XDG_RUNTIME_DIR="$work/home/runtime" ASAN_OPTIONS=detect_leaks=0
      # Without a session bus the first widget shown makes Qt's accessibility bridge
      # ask D-Bus to launch one; that forks from a thread, and in a sanitizer build the
      # child can hang on the allocator's lock before it runs anything. A bus address
      # that leads nowhere fails at once instead.
      [[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]] || export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/home/runtime/no-bus"
      "$build/app/quorbel" --language="$lang" --zoom="$zoom" --size=1200x800 \
        --screenshot="$out/main_window_${lang}_zoom${zoom}.png" "$work/home/deal.${deal##*.}" || true
      echo "$out/main_window_${lang}_zoom${zoom}.png"
      "$build/tools/language_screens" "$out" "$deal" "$lang" "$zoom" || echo "language_screens $lang $zoom failed"
    done
  done
  kill "$wm"
  exit 0
fi
build=${1:?build folder}
deal=$(realpath "${2:?deal file}")
out=$(realpath -m "${3:?output folder}")
shift 3
cmake --build "$build" --target quorbel language_screens >/dev/null
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export languages
languages=$(realpath "$(dirname "$0")/../../languages")
xvfb-run -a -s "-screen 0 1600x1000x24 -dpi 96" "$0" --inside "$(realpath "$build")" "$deal" "$out" "$work" "$@"
