#!/usr/bin/env bash
# The developer's quick loop: the format check, then the core and window tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer (preset "asan", build-asan/). The full test
# command, scripts/test.sh, starts with this.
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
