#!/usr/bin/env bash
# Runs a Windows executable under Debian's wine64 (its launcher is not on PATH), in the wine
# folder $WINEPREFIX, or else a private one under the system's temporary folder (never the
# user's ~/.wine). CMake uses this to run the cross-compiled tests.
set -euo pipefail
wine=/usr/lib/wine/wine64
if [[ ! -x $wine ]]; then
  echo "wine64 is not installed (apt-get install wine64)" >&2
  exit 127
fi
export WINEPREFIX=${WINEPREFIX:-${TMPDIR:-/tmp}/zelvor-wine-$(id -u)}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec "$wine" "$@"
