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

# Two wine programs that both find the wine folder missing each make it and start a wine server
# of their own, and one of them fails ("chdir to /tmp/wine-…/server-…: No such file or
# directory"); ninja and ctest start several at once. So the first start makes the folder alone,
# under a lock beside it, and the others wait for it.
if [[ ! -f $WINEPREFIX/system.reg ]]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  exec {lock}>"$WINEPREFIX.lock"
  flock "$lock"
  if [[ ! -f $WINEPREFIX/system.reg ]]; then
    if ! made=$("$wine" wineboot -i 2>&1); then
      echo "$made" >&2
      exit 1
    fi
    /usr/lib/wine/wineserver64 -w
  fi
  exec {lock}>&-
fi
exec "$wine" "$@"
