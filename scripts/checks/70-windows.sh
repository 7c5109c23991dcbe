#!/usr/bin/env bash
# The Windows half, checked on Linux with mingw-w64 and wine:
#  1. the core, the platform's Qt-free part, their tests and the Windows-only tests (the system's
#     texts from the ANSI code page, the executable's icon resource) cross-compiled (preset
#     "windows-core") and run under wine,
#     in a Russian system's code page (Windows-1251) and in a Western one (Windows-1252);
#  2. every source of the Qt side that the Windows build compiles (src/platform with its win/
#     part, the smiley widgets, src/app and the other window and update folders) compiled for
#     Windows against Qt 6's headers: syntax and types only, as there is no Qt for Windows here
#     to link with.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=$root/build-windows
start=$SECONDS

# A wine folder of its own for this run; $scratch also holds the generated window headers.
source scripts/windows/private-wine-folder.sh zelvor-windows

echo "-- Cross-compiling the core and its tests for Windows"
cmake --preset windows-core >/dev/null
cmake --build --preset windows-core -j "${ZELVOR_JOBS:-$(nproc)}"
echo "   built in $((SECONDS - start)) s"

# Wine takes its ANSI code page from the locale; a Russian one is compiled into the build folder
# (no system locale needs installing).
locales=$build/locale
if [[ ! -d $locales/ru_RU.UTF-8 ]]; then
  mkdir -p "$locales"
  localedef -i ru_RU -f UTF-8 "$locales/ru_RU.UTF-8"
fi

for tests in tests/core/zelvor_core_tests.exe tests/platform/zelvor_platform_tests.exe \
  tests/windows/zelvor_windows_tests.exe; do
  echo "-- $tests under wine, Windows-1251"
  LOCPATH=$locales LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 \
    bash scripts/wine.sh "$build/$tests" --gtest_brief=1
  echo "-- $tests under wine, Windows-1252"
  LANG=C.UTF-8 LC_ALL=C.UTF-8 bash scripts/wine.sh "$build/$tests" --gtest_brief=1
done
echo "   tests run under wine by $((SECONDS - start)) s"

echo "-- Compiling the Qt side for Windows (syntax and types only)"
qt=$(qmake6 -query QT_INSTALL_HEADERS)
uic=$(qmake6 -query QT_INSTALL_LIBEXECS)/uic
mkdir -p "$scratch/ui"
for form in resources/*.ui; do
  "$uic" "$form" -o "$scratch/ui/ui_$(basename "$form" .ui).h"
done
flags=(-std=c++20 -fsyntax-only -Wall -Wextra -Wno-attributes
  -DNOMINMAX -DWIN32_LEAN_AND_MEAN -DUNICODE -D_UNICODE
  -DZELVOR_VERSION='"0.0.0.0"' -DZELVOR_SITE_DEFAULT='"http://localhost"'
  -Isrc -Isrc/app -Isrc/forms -Isrc/update -I"$scratch/ui"
  -I"$qt" -I"$qt/QtCore" -I"$qt/QtGui" -I"$qt/QtWidgets" -I"$qt/QtNetwork")
shopt -s nullglob
sources=(src/platform/*.cpp src/platform/win/*.cpp src/ui/*.cpp src/widgets/*.cpp src/app/*.cpp src/forms/*.cpp
  src/update/*.cpp)
failed=0
running=0
for source in "${sources[@]}"; do
  (x86_64-w64-mingw32-g++-posix "${flags[@]}" "$source" || { echo "FAILED: $source" >&2; exit 1; }) &
  if ((++running >= ${ZELVOR_JOBS:-$(nproc)})); then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while ((running > 0)); do
  wait -n || failed=1
  running=$((running - 1))
done
((failed == 0)) || exit 1
echo "Windows check passed: ${#sources[@]} Qt-side sources, the core tests under wine ($((SECONDS - start)) s)"
