#!/usr/bin/env bash
# The benchmarks in their quick mode, on the normal build (build/): the program's start against
# the floor (a bare Qt window of the same size with a label and a tray icon; first frame,
# instructions to it under callgrind, resident memory) and the interactions at 20,000 pictures
# with the stall probe on a real X11 window. They measure and print their tables; they fail the
# test command only when they cannot run, never on a figure. The full runs and what they
# measure: bench/README.md.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${ZELVOR_BENCH_QUICK_BUILD:-build}
cmake --build "$build" --target startup_floor startup_floor_window interaction_bench zelvor \
  zelvor_program_folder -j "${ZELVOR_JOBS:-$(nproc)}" >/dev/null
# Qt's offscreen platform and a desktop without a tray say so once per window; noise here.
"$build/bench/startup_floor" --quick --json "$build/bench_startup_floor.json" \
  2> >(grep -v 'systemTrayWindowChanged' >&2)
"$build/bench/interaction_bench" --quick 2> >(grep -v 'systemTrayWindowChanged' >&2)
