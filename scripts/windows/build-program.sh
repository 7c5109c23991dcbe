#!/usr/bin/env bash
# Builds the Windows program (Zelvor.exe, its program folder with the DLLs it needs, the tests)
# in build-win64 against the Qt for Windows cache that build-qt.sh makes, and its zip and installer
# (Zelvor-<version>-win64.msi) with cpack.
#   bash scripts/windows/build-program.sh
# Environment: JOBS (default 6); WINEPREFIX for the build helpers run under wine.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$repo"
qt=$(bash scripts/windows/build-qt.sh --print-prefix)
if ! bash scripts/windows/build-qt.sh --ready; then
  echo "build-program.sh: no Qt for Windows in $qt (bash scripts/windows/build-qt.sh makes it)" >&2
  exit 1
fi
build=$repo/build-win64
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$repo}
cmake -S . -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
  -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64-shared-runtime.cmake" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$repo/scripts/windows/wine-run.sh;$qt" \
  -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST \
  -DZELVOR_GTEST_SOURCE_DIR=/usr/src/googletest \
  -DZELVOR_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-6}"
(cd "$build" && cpack -G ZIP >/dev/null)
ls "$build"/packages/*.zip "$build"/packages/*.msi
