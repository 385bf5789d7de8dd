#!/usr/bin/env bash
# Start-up time with the new-version check due, against no version page at all and
# against a page on this machine that accepts the connection and never answers: the
# check runs off the GUI thread, so the two medians should match. Prints each time
# (to the first paint, from --startup-time) and the whole run including the exit.
#
#   bench/startup_version_check.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-10}
program=$build/app/quorbel
[ -x "$program" ] || { echo "no program at $program: build the target quorbel first" >&2; exit 1; }

work=$(mktemp -d)
server_pid=
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p -m 700 "$work/runtime"
export XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime ASAN_OPTIONS=detect_leaks=0

# A server that takes connections and says nothing.
python3 -c '
import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(64)
print(s.getsockname()[1], flush=True)
held = []
while True:
    c, _ = s.accept(); held.append(c)
' >"$work/port" &
server_pid=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(head -1 "$work/port")

median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

for mode in none stalling; do
  page=
  [ "$mode" = stalling ] && page=http://127.0.0.1:$port/version.html
  starts=() totals=()
  for ((i = 0; i < runs; ++i)); do
    rm -rf "$work/config"
    mkdir -p "$work/config/Quorbel"
    # The last check long ago, so this start checks.
    printf '[Options]\r\nAskFileExt=False\r\nLanguage=English\r\nLastUpdateCheck=2020-01-01 00:00:00\r\n[Services]\r\nVersionPage=%s\r\n' \
      "$page" >"$work/config/Quorbel/Quorbel.ini"
    begin=$(date +%s%N)
    ms=$(XDG_CONFIG_HOME=$work/config xvfb-run -a -s "-screen 0 1920x1200x24 -dpi 96" "$program" --startup-time 2>/dev/null |
      awk '/^startup_ms/ { print $2 }')
    end=$(date +%s%N)
    starts+=("$ms") totals+=("$(((end - begin) / 1000000))")
  done
  echo "BM_StartupVersionCheck/$mode startup_ms=${starts[*]} median_ms=$(median "${starts[@]}") whole_run_median_ms=$(median "${totals[@]}")"
done
echo "cores=$(nproc) load=$(cut -d' ' -f1-3 /proc/loadavg)"
