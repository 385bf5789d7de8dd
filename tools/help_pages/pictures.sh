#!/usr/bin/env bash
# Makes the pictures of the help pages again, from deals the build makes (Debian's
# dealer with a fixed seed, the players given invented names), at 96 dots per inch:
#   tools/help_pages/pictures.sh [BUILD_DIR]
# BUILD_DIR defaults to build/test. Needs xvfb-run. Writes help/QuorbelHelp/pictures/.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build/test}
cmake --build "$build" --target quorbel help_pages >/dev/null
out="$here/help/QuorbelHelp/pictures"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sh "$here/bench/make_pbn_corpus.sh" "$work" 40 >/dev/null
# One set of players at every board, so that one of them can be the bottom player.
sed -e 's/^\[West "West [0-9]*"\]/[West "Wendy West"]/' \
    -e 's/^\[North "North [0-9]*"\]/[North "Nora North"]/' \
    -e 's/^\[East "East [0-9]*"\]/[East "Eric East"]/' \
    -e 's/^\[South "South [0-9]*"\]/[South "Sam South"]/' \
    -e 's/^\[Event "Benchmark Club Pairs"\]/[Event "Help Club Pairs"]/' \
    "$work/deals-40.pbn" > "$work/help-club.pbn"

run() {
  # Fresh settings for every run: nothing of the user's own carries over.
  rm -rf "$work/home" && mkdir -p "$work/home/config/Quorbel" "$work/home/data"
  mkdir -p -m 700 "$work/home/runtime"
  XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" XDG_RUNTIME_DIR="$work/home/runtime" \
    ASAN_OPTIONS=detect_leaks=0 QUORBEL_DIALOG_LOG="$work/home/dialogs.log" \
    xvfb-run -a -s "-screen 0 1920x1200x24 -dpi 96" "$@"
}

# The main window as the program shows it at start, through the program itself.
mkdir -p "$work/main"
cp "$work/help-club.pbn" "$work/main/"
run "$build/app/quorbel" --size=941x633 --game=4HX --screenshot="$out/main_window.png" \
  "$work/main/help-club.pbn"
echo "$out/main_window.png"
# The other windows and the play; the tool completes the double-dummy tables and
# builds the statistics for Sam South first, as the program does when a file is new.
run "$build/tools/help_pages" --pictures "$here/help" "$work/help-club.pbn"
du -sh "$here/help"
