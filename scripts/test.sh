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
cd ../..
# The fuzz targets are built, never run here, so that they keep building; only where
# clang can link libFuzzer programs, in a small build of their own (build/fuzz).
if scripts/fuzz.sh check; then
  JOBS=$(nproc) scripts/fuzz.sh build || status=1
else
  echo "No clang with libFuzzer: the fuzz targets are not built."
fi
exit $status
