#!/usr/bin/env bash
# Takes the help file's screenshots of the real program on a virtual X desktop (Xvfb with
# openbox and a tray host, started by help_screenshots.py) and writes them into data/help/,
# where the help pages pick them up.
# Run by hand after the windows change; commit the pictures it writes. The program runs from a
# scratch copy of the program folder, with a scratch home: nothing of the user's is touched.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/build.sh default zelvor_program_folder >/dev/null

scratch=$(mktemp -d)
cp -r build/Zelvor "$scratch/Zelvor"
rm -f "$scratch/Zelvor/Help.chm"
printf '[Nastroyki]\r\nanimaciya=1\r\n' >"$scratch/Zelvor/Zelvor.ini"
mkdir -p "$scratch/home/config" "$scratch/temp"
mkdir -m 700 "$scratch/runtime"

trap 'rm -rf "$scratch"' EXIT

HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/config" XDG_RUNTIME_DIR="$scratch/runtime" \
  TEMP="$scratch/temp" TMPDIR="$scratch/temp" LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb \
  /usr/bin/python3 tools/help_screenshots.py "$scratch/Zelvor" "$root/data/help"
