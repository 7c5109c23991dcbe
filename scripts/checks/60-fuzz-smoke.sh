#!/usr/bin/env bash
# A short run of every fuzz target (the seed inputs and a few seconds of new ones each);
# longer sessions: bash scripts/fuzz.sh <seconds-per-target>.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/fuzz.sh "${ZELVOR_FUZZ_SMOKE_SECONDS:-5}"
