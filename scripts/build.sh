#!/usr/bin/env bash
# Configures and builds one CMake preset ("default" unless named), all of it or the targets
# named after the preset. The program folder the build assembles is <build>/Zelvor.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
shift || true
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" "${targets[@]}"
