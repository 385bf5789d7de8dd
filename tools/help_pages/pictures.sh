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

# A team match of eight boards from the same deals: the Open room as dealt, the Closed
# room with other players, each contract one trick short, its score left to the program.
python3 - "$work/help-club.pbn" "$work/help-teams.pbn" \
  "$work/help-totals.pbn" <<'PY'
import re, sys
games = open(sys.argv[1]).read().split("\n\n")
games = [g for g in games if "[Deal " in g][:8]
closed_names = {"West": "Wanda Team", "North": "Nick Team", "East": "Ed Team", "South": "Sue Team"}
out = []
for g in games:
    lines = [l for l in g.splitlines() if not l.startswith(("[ScoreMP", "%"))]
    head = ['[Event "Help Teams"]', '[Scoring "IMP"]']
    body = [l for l in lines if not l.startswith("[Event ")]
    out.append("\n".join(head + ['[Room "Open"]'] + body))
    closed, skip = [], False
    for l in body:
        if l.startswith("[Play "):
            skip = True
            continue
        if skip:
            if l.startswith("*"):
                skip = False
            continue
        tag = re.match(r'\[(\w+) "(.*)"\]', l)
        if tag and tag.group(1) in closed_names:
            l = '[%s "%s"]' % (tag.group(1), closed_names[tag.group(1)])
        elif tag and tag.group(1) == "Result" and tag.group(2).isdigit():
            l = '[Result "%d"]' % max(0, int(tag.group(2)) - 1)
        elif tag and tag.group(1) == "Score":
            continue
        closed.append(l)
    out.append("\n".join(head + ['[Room "Closed"]'] + closed))
open(sys.argv[2], "w").write("\n\n".join(out) + "\n")
PY
# The club's ranking, as a scoring program puts it into its PBN file: in the first game.
awk 'BEGIN { RS = ""; ORS = "\n\n" } /\[Deal / { print; exit }' "$work/help-club.pbn" | sed '/^$/d' \
  > "$work/help-totals.pbn"
cat >> "$work/help-totals.pbn" <<'PBN'
[TotalScoreTable "Rank\2R;PairId\2R;Direction\2R;TotalScoreMP\5R;TotalPercentage\5R;Names\40L"]
 1  3 NS  122.0 61.00 "Sam South - Nora North"
 2  5 EW  115.5 57.75 "Wanda Team - Ed Team"
 3  1 NS  104.0 52.00 "Nick Team - Sue Team"
 4  2 EW   96.5 48.25 "Wendy West - Eric East"
 5  4 NS   82.0 41.00 "Ann Able - Bob Baker"
PBN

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
run "$build/tools/help_pages" --pictures "$here/help" "$work/help-club.pbn" "$work/help-teams.pbn" \
  "$work/help-totals.pbn"
du -sh "$here/help"
