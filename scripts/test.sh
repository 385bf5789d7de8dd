#!/usr/bin/env bash
# Installs what is missing, builds the test build with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test. Exits with ctest's status.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORBEL_SANITIZE=ON >/dev/null
cmake --build build/test
cd build/test
status=0
ctest --output-on-failure -j "$(nproc)" || status=$?
exit $status
