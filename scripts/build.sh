#!/usr/bin/env bash
# Configures and builds one CMake preset ("default" unless named), all of it or the targets
# named after the preset; arguments that start with -D go to the configure step. The program
# folder the build assembles is <build>/Zelvor.
#
#   bash scripts/build.sh [preset] [target...] [-DNAME=VALUE...]
#
# Where ccache is installed it caches the compiler's work, shared by every build folder and
# every clone below the same parent folder. ZELVOR_JOBS sets the parallel jobs (default: nproc).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
shift || true
targets=()
options=()
for arg in "$@"; do
  case $arg in
  -D*) options+=("$arg") ;;
  *) targets+=(--target "$arg") ;;
  esac
done
if command -v ccache >/dev/null; then
  options+=("-DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}")
  # Paths below the parent folder are cached relative to it, so clones share the objects.
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$PWD")}
fi
cmake --preset "$preset" "${options[@]}" >/dev/null
cmake --build --preset "$preset" -j "${ZELVOR_JOBS:-$(nproc)}" "${targets[@]}"
