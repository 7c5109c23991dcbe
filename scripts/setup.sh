#!/usr/bin/env bash
# Installs what this machine lacks to build, run and test the program (Debian 12, as root).
# Safe to run again: packages already present are left alone.
set -euo pipefail

packages=(
  # build
  git g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libbenchmark-dev clang-format
  # X11: the program looks for a clipboard manager when it ends; the tests run a stand-in one
  libxcb1-dev
  # a font with Cyrillic glyphs for the Russian interface
  fonts-dejavu-core fonts-liberation2
  # a virtual X server with a window manager and a tray host, and the tools the
  # end-to-end tests drive the program with
  xvfb xauth openbox trayer xdotool xclip x11-utils imagemagick
  # the smiley generator and the test scripts
  python3 python3-pil
  # the help file: Free Pascal's CHM compiler builds Help.chm, the CHM library's tools read it
  # back in the tests
  fp-utils libchm-bin
  # the Debian package and its checks: dependencies from the linked libraries
  # (dpkg-shlibdeps), the menu entry's validator, readelf
  dpkg-dev desktop-file-utils binutils
  # fuzzing: clang with libFuzzer and the sanitizer run-times
  clang-14 libclang-rt-14-dev
  # the Windows half checked here: the mingw-w64 cross compiler (with windres), wine to run
  # its executables, GoogleTest's sources to build for Windows, the locale sources from which
  # the check compiles a Russian locale (wine takes its ANSI code page from the locale)
  g++-mingw-w64-x86-64-posix wine64 googletest locales
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages: ${missing[*]}; run this as root (or with sudo)." >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The package check asks apt whether Debian provides every dependency, which needs the
# package lists (some images ship without them).
if ! compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; then
  if [[ $(id -u) -eq 0 ]]; then
    apt-get update -qq
  else
    echo "No apt package lists: the package check needs them (apt-get update as root)." >&2
  fi
fi
