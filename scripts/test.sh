#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: first the quick loop (scripts/quick.sh:
# the format check, the core and window tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, the tests of the code that runs threads under ThreadSanitizer),
# then the normal build with all of CTest (the end-to-end tests in
# a virtual X server, the package checks, ...), then the further checks in scripts/checks/ (each
# a script of its own, run in name order).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh all

bash scripts/quick.sh

echo "== Build"
bash scripts/build.sh default

echo "== Tests"
ctest --test-dir build --output-on-failure -j "${ZELVOR_JOBS:-$(nproc)}"

shopt -s nullglob
for check in scripts/checks/*.sh; do
  echo "== Check: $(basename "$check" .sh)"
  bash "$check"
done
