#!/usr/bin/env bash
# The main window's pictures for a person to look at: the 5HX game of a sample file at
# zoom 0 and +60, at 941x633 and 1600x1000, one with the West area on, in each
# language given (default: en), through the program itself, so that it finds its
# catalogues beside it. Usage:
#   tools/window_screens/shots.sh BUILD_DIR DEALFILE OUTFOLDER [LANGUAGE...]
set -euo pipefail
build=${1:?build folder}
deal=${2:?deal file}
out=${3:?output folder}
shift 3
languages=("${@:-en}")
cmake --build "$build" --target quorbel >/dev/null
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for lang in "${languages[@]}"; do
  for shot in "0 941x633 0" "60 941x633 0" "0 1600x1000 0" "60 1600x1000 0" "0 1600x1000 1" "0 941x633 1"; do
    read -r zoom size west <<<"$shot"
    name="$out/window_${lang}_zoom${zoom}_${size}_west${west}.png"
    # Fresh settings and a copy of the deal file for every picture: nothing carries over.
    rm -rf "$work/home" && mkdir -p "$work/home"
    cp "$deal" "$work/home/deal.${deal##*.}"
    chmod u+w "$work/home/deal.${deal##*.}"
    # A runtime folder of its own: a copy of the program running elsewhere is no first copy.
    mkdir -p -m 700 "$work/home/runtime"
    # An existing settings folder: the note that a first start made one waits for a click.
    mkdir -p "$work/home/config/Quorbel"
    XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" XDG_RUNTIME_DIR="$work/home/runtime" \
      ASAN_OPTIONS=detect_leaks=0 \
      xvfb-run -a -s "-screen 0 1920x1200x24 -dpi 96" "$build/app/quorbel" \
      --language="$lang" --zoom="$zoom" --size="$size" --west="$west" --game=5HX \
      --screenshot="$name" "$work/home/deal.${deal##*.}"
    echo "$name"
  done
done
