#!/usr/bin/env bash
# The layers of src/ and their includes: no circle, core free of Qt, every include pointing down.
set -euo pipefail
cd "$(dirname "$0")/../.."
python3 scripts/layers.py
echo "layers: no include circle, every include points down"
