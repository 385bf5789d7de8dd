#!/usr/bin/env bash
# Start-up time of the program: from main() to the first deal painted in the main
# window, printed by its --startup-time switch, which then quits. Runs it RUNS times
# (default 10) under xvfb-run on deal files of 1,000 and 100,000 games made from
# Debian's dealer (bench/make_pbn_corpus.sh) with a Player row for every game, and
# prints each time and the median. Build the program first (scripts/run.sh builds
# build/release).
#
#   bench/startup_time.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-10}
program=$build/app/quorbel
[ -x "$program" ] || { echo "no program at $program: build the target quorbel first" >&2; exit 1; }
corpus=$build/startup-corpus
bench/make_pbn_corpus.sh "$corpus" 1000 100000 >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Settings and the single-instance lock of their own: a copy of the program running
# elsewhere would otherwise take these starts as second copies.
mkdir -p -m 700 "$work/runtime"
# An existing settings folder: the note that a first start made one waits for a click.
mkdir -p "$work/config/Quorbel"
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime ASAN_OPTIONS=detect_leaks=0
run() {
  xvfb-run -a -s "-screen 0 1920x1200x24 -dpi 96" "$program" --startup-time "$@" 2>/dev/null |
    awk '/^startup_ms/ { print $2 }'
}

player_columns="Bottom, Partner, Opp1, Opp2, FPResult, FPScore, FPIMPs, FPParScore, FPVsPar, DDBidding, DDPlay, FP, FilterCodes, DecAdv"
for count in 1000 100000; do
  sql=$corpus/startup-$count.sql
  if [ ! -s "$sql" ]; then
    # The program converts the PBN file into a deal file beside it.
    cp "$corpus/deals-$count.pbn" "$work/startup-$count.pbn"
    run "$work/startup-$count.pbn" >/dev/null
    # A Player row per game, as a file has after its bottom player was chosen: the
    # default list of deals joins them.
    sqlite3 "$work/startup-$count.sql" <<SQL
CREATE TABLE IF NOT EXISTS Player (IDNo int, $(echo "$player_columns" | sed 's/,/ COLLATE NOCASE ,/g') COLLATE NOCASE , PRIMARY KEY (IDNo));
INSERT OR REPLACE INTO Player (IDNo, $player_columns)
  SELECT CAST(ID AS INTEGER), South, North, East, West, Result, Score, '-', OptimumScore, '-', '00', '-', '3',
         substr('$(printf 'A%.0s' $(seq 47))', 1, 47), '0' FROM Game;
SQL
    mv "$work/startup-$count.sql" "$sql"
  fi
  games=$(sqlite3 "$sql" "SELECT count(*) FROM Game") players=$(sqlite3 "$sql" "SELECT count(*) FROM Player")
  times=()
  for ((i = 0; i < runs; ++i)); do times+=("$(run "$sql")"); done
  median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }')
  echo "BM_StartupToFirstDeal/$count games=$games player_rows=$players runs_ms=${times[*]} median_ms=$median"
done
