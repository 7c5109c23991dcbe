#!/usr/bin/env bash
# Installs what is missing, builds the program folder (no tests, no benchmarks) and makes from it
# the Debian package and the portable archive (in build/packages/). The checks of both are part
# of the test build (scripts/test.sh runs them; after it, on their own:
#   ctest --test-dir build -L package --output-on-failure).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh package
bash scripts/build.sh default zelvor_program_folder -DZELVOR_BUILD_TESTS=OFF -DZELVOR_BUILD_BENCH=OFF
(cd build && cpack)
echo "Debian package:   $(ls build/packages/*.deb)"
echo "Portable archive: $(ls build/packages/*.tar.gz)"
echo "Dependencies:     $(dpkg-deb -f build/packages/*.deb Depends)"
