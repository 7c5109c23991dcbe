#!/usr/bin/env bash
# The Windows program, built, packaged and tested here: Qt for Windows is built from Debian's
# qt6-base source when its cache (~/.cache/zelvor/qt-<version>-win64) is missing (about 5
# minutes on 8 free cores, an hour on two busy ones); then Zelvor.exe, its program folder,
# Zelvor-<version>-win64.zip and the installer Zelvor-<version>-win64.msi are built
# (build-win64/), and every test of the Windows build runs under wine: the core and window tests
# (offscreen platform), Zelvor.exe itself on a virtual X desktop in a Western and a Russian code
# page, and the installer's install, upgrade and uninstall in a fresh wine folder.
#   bash scripts/windows.sh [ctest arguments, e.g. -L windows-e2e]
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"
start=$SECONDS

# The compiler and Qt's host tools, the virtual desktop the program tests run on, dpkg-source
# for Qt's source, mingw-w64 and wine.
bash scripts/setup.sh run desktop package cross
bash scripts/windows/build-qt.sh

# A wine folder of its own for this run.
source scripts/windows/private-wine-folder.sh zelvor-windows-program

bash scripts/windows/build-program.sh
echo "-- built in $((SECONDS - start)) s"
ctest --test-dir build-win64 --output-on-failure -j "${CTEST_JOBS:-4}" "$@"
echo "Windows program built, packaged and tested in $((SECONDS - start)) s"
