#!/usr/bin/env bash
# The Windows program itself, when Qt for Windows is in its cache (bash scripts/windows.sh makes
# it once, in about an hour): Zelvor.exe, its zip and its installer built in build-win64, then
# every test of the Windows build under wine: the core and window tests (offscreen platform), the
# zip's and the installer's contents, Zelvor.exe unpacked from the zip on a virtual X desktop in
# a Western and a Russian code page, the installer's install, upgrade and uninstall, and the
# signing hook. Without the cache it says so in one line and passes.
set -euo pipefail
cd "$(dirname "$0")/../.."
start=$SECONDS
if ! bash scripts/windows/build-qt.sh --ready; then
  echo "Windows program check skipped: no Qt for Windows in $(bash scripts/windows/build-qt.sh --print-prefix) (bash scripts/windows.sh builds it once: minutes on free cores, up to an hour on two busy ones)"
  exit 0
fi

# A wine folder of its own for this run.
source scripts/windows/private-wine-folder.sh zelvor-windows-program

echo "-- Building Zelvor.exe, its program folder, its zip and its installer"
bash scripts/windows/build-program.sh
echo "-- Testing the Windows build under wine"
ctest --test-dir build-win64 --output-on-failure -j 4
echo "Windows program check passed ($((SECONDS - start)) s)"
