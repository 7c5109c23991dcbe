#!/usr/bin/env bash
# The developer's quick loop: the format check, then the core and window tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer (preset "asan", build-asan/), then the tests of
# the code that runs threads (CTest label "threads") built with ThreadSanitizer (preset "tsan",
# build-tsan/). The full test command, scripts/test.sh, starts with this.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh test

echo "== Format check"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

echo "== Sanitizer build"
bash scripts/build.sh asan

echo "== Core and window tests under the sanitizers"
export ASAN_OPTIONS=detect_leaks=1
ctest --test-dir build-asan -L 'core|ui' --output-on-failure -j "${ZELVOR_JOBS:-$(nproc)}"

echo "== ThreadSanitizer build (the tests of the code that runs threads)"
bash scripts/build.sh tsan zelvor_thread_tests

echo "== Tests of the code that runs threads under ThreadSanitizer"
# Every report goes to a file; scripts/tsan_reports.py fails the run on any that concerns our
# code (those from inside Qt, which is not built with the sanitizer, are counted apart).
reports=build-tsan/tsan-reports
rm -rf "$reports"
mkdir -p "$reports"
export TSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/tsan.supp log_path=$PWD/$reports/report exitcode=0"
ctest --test-dir build-tsan -L threads --output-on-failure -j "${ZELVOR_JOBS:-$(nproc)}"
shopt -s nullglob
python3 scripts/tsan_reports.py "$reports"/report.*
