#!/usr/bin/env bash
# Builds the program and the smiley panel benchmark in Release and runs the benchmark: the
# table goes to the terminal, the figures as JSON to <build>/bench_smile_panel.json.
#
#   bash bench/run_bench.sh            the whole benchmark (about a minute and a half)
#   bash bench/run_bench.sh --quick    fewer build repetitions
#   bash bench/run_bench.sh --keep     keep the temporary portable folder for a look
#
# The build folder is build-bench (or $ZELVOR_BENCH_BUILD_DIR). Nothing of the user's home is
# touched: the benchmark and the program it starts get HOME, XDG folders and TEMP of their own.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${ZELVOR_BENCH_BUILD_DIR:-build-bench}
configure=(-DCMAKE_BUILD_TYPE=Release -DZELVOR_BUILD_TESTS=OFF -DZELVOR_BUILD_BENCH=ON)
if [[ ! -f "$build/CMakeCache.txt" ]] && command -v ninja >/dev/null; then
  configure+=(-G Ninja)
fi
cmake -S . -B "$build" "${configure[@]}" >/dev/null
cmake --build "$build" --target smile_panel_bench zelvor -j "$(nproc)"

# Qt's offscreen platform has no tray and says so once per window; that line is noise here.
"$build/bench/smile_panel_bench" --json "$build/bench_smile_panel.json" "$@" \
  2> >(grep -v 'systemTrayWindowChanged' >&2)
