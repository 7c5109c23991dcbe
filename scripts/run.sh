#!/usr/bin/env bash
# Installs what is missing, builds the program (no tests, no benchmarks), assembles the portable
# program folder and runs the program. Without a display it shows the program on a virtual X
# desktop instead (scripts/show_program.py): clicks the first smiley, prints the clipboard text
# it got and saves a screenshot of the window.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

# A display is named and answers (asked with xdpyinfo where it is installed: the run purpose
# alone does not bring it).
have_display() {
  [[ -n "${DISPLAY:-}" ]] && { ! command -v xdpyinfo >/dev/null || xdpyinfo >/dev/null 2>&1; }
}

if have_display; then
  bash scripts/setup.sh run
else
  bash scripts/setup.sh run desktop
fi
# Only the program: a later build of the same folder with the default preset turns the tests
# and the benchmarks back on (the preset names both).
bash scripts/build.sh default zelvor_program_folder -DZELVOR_BUILD_TESTS=OFF -DZELVOR_BUILD_BENCH=OFF
program_dir="$root/build/Zelvor"
echo "Program folder: $program_dir"

if have_display; then
  exec "$program_dir/zelvor" "$@"
fi

echo "No display here: showing the program on a virtual X desktop instead."
exec python3 scripts/show_program.py "$program_dir" "$root/build/zelvor-window.png"
