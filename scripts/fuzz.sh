#!/usr/bin/env bash
# The fuzz targets of fuzz/ (libFuzzer, with AddressSanitizer and
# UndefinedBehaviorSanitizer) in a build of their own, build/fuzz.
#
#   scripts/fuzz.sh check                     exit 0 when clang can build libFuzzer programs
#   scripts/fuzz.sh build                     build the targets (and nothing else)
#   scripts/fuzz.sh list                      name every target
#   scripts/fuzz.sh run [SECONDS] [TARGET...]  run each target in turn for SECONDS (default 60)
#
# Each run starts from the test fixtures, the seeds of fuzz/seeds/TARGET and what earlier
# runs found (build/fuzz/corpus/TARGET), with the target's dictionary of fuzz/dict/. A
# finding (crash, sanitizer report, leak, timeout) is written to build/fuzz/findings/TARGET/
# and makes the script fail; the log of each run is build/fuzz/logs/TARGET.log.
# Environment: JOBS (build jobs, default 4), CXX_FUZZ (default clang++), CC_FUZZ (clang),
# FUZZ_LAUNCHER (compiler launcher, default ccache when there is one; empty for none).
set -euo pipefail
cd "$(dirname "$0")/.."

root=$PWD
build=build/fuzz
cxx=${CXX_FUZZ:-clang++}
cc=${CC_FUZZ:-clang}
# Readers fed from memory first, then those that write games into the deal file kept
# open for the run or merge a file from the disk into it, then the files opened whole
# from the disk (a new deal file per input: a few dozen inputs a second at most).
all_targets=(pbn_reader lin_import html_table hands_page results_recap results_hand_records
  results_single_game hand_viewer team_match pasted_deal settings po_catalogue version_page
  player_table merge_file hands_page_import results_import pbn_open lin_open deal_file)

# A compiler that merely exists is not enough: Debian ships libFuzzer's runtime in a
# package of its own, and without it the link fails.
check() {
  command -v "$cxx" >/dev/null 2>&1 || return 1
  local dir
  dir=$(mktemp -d)
  printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
    'extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }' >"$dir/probe.cpp"
  local ok=1
  if "$cxx" -fsanitize=fuzzer,address,undefined "$dir/probe.cpp" -o "$dir/probe" >/dev/null 2>&1 &&
    "$dir/probe" -runs=1 >/dev/null 2>&1; then
    ok=0
  fi
  rm -rf "$dir"
  return $ok
}

build() {
  if ! check; then
    echo "No clang with libFuzzer ($cxx); install clang and libclang-rt-dev." >&2
    exit 1
  fi
  mkdir -p "$build"
  # Two runs started side by side share this build: one builds, the other waits.
  exec 9>"$build/.build-lock"
  flock 9
  local launcher=${FUZZ_LAUNCHER-$(command -v ccache || true)}
  CC=$cc CXX=$cxx cmake -S . -B "$build" -G Ninja -DQUORBEL_FUZZ=ON -DQUORBEL_SANITIZE=ON \
    -DQUORBEL_TESTS=OFF -DQUORBEL_BENCH=OFF -DCMAKE_BUILD_TYPE= \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" -DCMAKE_C_COMPILER_LAUNCHER="$launcher" \
    -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" >/dev/null
  cmake --build "$build" --target fuzz_targets -j "${JOBS:-4}"
  flock -u 9
}

# The dictionary of a target: the markers its reader looks for.
dictionary() {
  case $1 in
    pbn_reader | pbn_open | lin_import | lin_open | html_table | deal_file | player_table | merge_file)
      echo fuzz/dict/files.dict
      ;;
    results_recap | results_hand_records | results_import) echo fuzz/dict/results.dict ;;
    hands_page_import) echo fuzz/dict/hands_page.dict ;;
    results_single_game | hand_viewer) echo fuzz/dict/hand_viewer.dict ;;
    *) echo "fuzz/dict/$1.dict" ;;
  esac
}

# The longest input of a target, where libFuzzer's own (the longest seed's) would
# spend most of each run on more of the same: a few games of statistics, the first
# rows of a results page, a deal file of a few games in small pages.
max_len() {
  case $1 in
    player_table) echo 1024 ;;
    results_import | merge_file) echo 8192 ;;
  esac
}

# The seed folder of a target, filled afresh from the fixtures and fuzz/seeds.
seeds() {
  local target=$1 dir=$build/seeds/$1
  rm -rf "$dir"
  mkdir -p "$dir"
  case $target in
    pbn_reader | pbn_open | player_table)
      cp tests/fixtures/pbn/*.pbn tests/fixtures/open/*.pbn tests/fixtures/encodings/* fuzz/seeds/comments/* "$dir"
      # Score tables, where the players' names come from first.
      [ "$target" = player_table ] && cp tests/fixtures/layout/traveller.pbn tests/fixtures/writer/writer_rules.pbn \
        fuzz/seeds/player_table/* "$dir"
      ;;
    lin_import | lin_open) cp tests/fixtures/lin/*.lin tests/fixtures/open/*.LIN "$dir" ;;
    html_table) cp tests/fixtures/html/*.html tests/fixtures/score_tables/*.html "$dir" ;;
    hands_page | hands_page_import) cp tests/fixtures/online/*.html "$dir" ;;
    results_import) cp fuzz/seeds/results_recap/* fuzz/seeds/results_hand_records/* "$dir" ;;
    results_recap | results_hand_records | team_match | version_page) cp fuzz/seeds/"$target"/* "$dir" ;;
    results_single_game | hand_viewer) cp fuzz/seeds/hand_viewer/* "$dir" ;;
    pasted_deal) cp tests/fixtures/paste/* fuzz/seeds/pasted_deal/* "$dir" ;;
    settings) cp tests/fixtures/settings/*.ini fuzz/seeds/settings/* "$dir" ;;
    po_catalogue)
      cp tests/fixtures/languages/*.po "$dir"
      for po in languages/*.po; do cp "$po" "$dir/shipped.$(basename "$po")"; done
      ;;
    deal_file | merge_file)
      "$build/fuzz/make_deal_file_seeds" "$dir" tests/fixtures/pbn/*.pbn tests/fixtures/open/* \
        tests/fixtures/lin/*.lin tests/fixtures/deal_db/old_layout.txt fuzz/seeds/comments/* >/dev/null
      ;;
    *)
      echo "Unknown target: $target" >&2
      exit 2
      ;;
  esac
  # Inputs found worth keeping become fixtures of a target's own.
  [ -d "tests/fixtures/fuzz/$target" ] && cp tests/fixtures/fuzz/"$target"/* "$dir"
  echo "$dir"
}

# The CPU seconds (user and system) the script's finished children have used, into the
# variable named $1: on a shared machine the executions a CPU second tell a target's
# speed, the executions a second of the clock mostly how busy the machine was. times
# runs in this shell itself: in a pipe or $(...) it would count a subshell's children.
cpu_seconds() {
  times >"$build/.times"
  printf -v "$1" '%s' "$(awk 'NR == 2 {
    n = split($1 " " $2, t, /[ ms]+/); s = 0
    for (i = 1; i + 1 <= n; i += 2) s += t[i] * 60 + t[i + 1]
    print s }' "$build/.times")"
}

run() {
  local seconds=${1:-60}
  shift || true
  local targets=("$@")
  [ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")
  build
  mkdir -p "$build/logs"
  # Without filling each new block the readers that write through SQLite run about
  # twice as fast, and a third faster again with a small quarantine of freed blocks (a
  # block comes back while still in the cache) and shorter stacks kept of where each
  # block was made and freed. Freed memory stays with the process rather than going
  # back to the system every few seconds (a tenth of the time of the readers that open
  # files went into the system calls). Overflows, uses after free of recent blocks and
  # leaks are found as before; a finding replayed by hand shows whole stacks.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:max_malloc_fill_size=0:quarantine_size_mb=8:malloc_context_size=10:allocator_release_to_os_interval_ms=-1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp}
  local status=0
  for target in "${targets[@]}"; do
    local seed corpus=$build/corpus/$target findings=$build/findings/$target log=$build/logs/$target.log
    seed=$(seeds "$target")
    mkdir -p "$corpus" "$findings"
    echo "== $target for ${seconds}s"
    local limit=()
    [ -n "$(max_len "$target")" ] && limit=(-max_len="$(max_len "$target")")
    local before after
    cpu_seconds before
    # Only this run writes to its corpus folder: read once, not again every few seconds.
    if "$build/fuzz/fuzz_$target" "$corpus" "$seed" -dict="$(dictionary "$target")" -max_total_time="$seconds" \
      "${limit[@]}" -reload=0 -timeout=30 -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1; then
      echo "   no finding"
    else
      echo "   FINDING, see $log and $findings/"
      status=1
    fi
    local runs cov time rate cpu per_cpu
    cpu_seconds after
    cpu=$(awk -v a="$before" -v b="$after" 'BEGIN { printf "%.0f", b - a }')
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1)
    per_cpu=$(awk -v r="${runs:-0}" -v c="$cpu" 'BEGIN { if (c > 0) printf "%.0f", r / c; else print "?" }')
    echo "   executions: ${runs:-?} in ${time:-?}s (${rate:-?}/s), ${cpu} CPU seconds (${per_cpu}/CPU s)" \
      " coverage: ${cov:-?}  corpus: $(find "$corpus" -type f | wc -l) inputs"
  done
  return $status
}

case ${1:-} in
  check) check ;;
  build) build ;;
  list) printf '%s\n' "${all_targets[@]}" ;;
  run)
    shift
    run "$@"
    ;;
  *)
    sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
