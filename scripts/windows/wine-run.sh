#!/usr/bin/env bash
# Runs a program of the Windows build under wine with Qt for Windows' DLLs and the compiler's
# run-time DLLs on its search path (WINEPATH), the way CMake runs build helpers and tests:
#   wine-run.sh <Qt for Windows prefix> <program.exe> [arguments]
# Qt finds its plug-ins from Qt6Core.dll's own folder. The offscreen platform (ui tests) draws
# text with FreeType from QT_QPA_FONTDIR, the Linux fonts here.
set -euo pipefail
qt=$1
shift
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# A Linux path as wine's drive Z: names it.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

path=$(windows_path "$qt/bin")
for dll in libstdc++-6.dll libwinpthread-1.dll; do
  found=$(x86_64-w64-mingw32-g++-posix -print-file-name=$dll)
  path+=";$(windows_path "$(dirname "$found")")"
done
export WINEPATH="$path${WINEPATH:+;$WINEPATH}"
export QT_QPA_FONTDIR=${QT_QPA_FONTDIR:-/usr/share/fonts/truetype/dejavu}
# Qt writes its messages to the debugger when no console window exists, as under wine.
export QT_FORCE_STDERR_LOGGING=${QT_FORCE_STDERR_LOGGING:-1}
# Wine keeps the host's QT_* variables from Windows programs; it hands them on when they are
# given as WINEQT_*.
for name in $(compgen -e); do
  [[ $name == QT_* ]] && export "WINE$name=${!name}"
done
exec bash "$here/../wine.sh" "$@"
