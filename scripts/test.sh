#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the core and window tests also under
# AddressSanitizer and UndefinedBehaviorSanitizer, the end-to-end tests in a virtual X server,
# then the further checks in scripts/checks/ (each a script of its own, run in name order).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

echo "== Format check"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

echo "== Build"
bash scripts/build.sh default
bash scripts/build.sh asan

echo "== Tests"
export ASAN_OPTIONS=detect_leaks=1
ctest --test-dir build-asan -L 'core|ui' --output-on-failure -j 2
ctest --test-dir build --output-on-failure

shopt -s nullglob
for check in scripts/checks/*.sh; do
  echo "== Check: $(basename "$check" .sh)"
  bash "$check"
done
