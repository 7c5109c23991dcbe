#!/usr/bin/env bash
# Installs what this machine lacks for the named purposes (Debian 12, as root). Safe to run
# again: packages already present are left alone, and nothing is installed when none is missing.
#
#   bash scripts/setup.sh PURPOSE...
#
#   run      build the program and assemble its folder (scripts/run.sh)
#   desktop  show the program on a virtual X desktop where there is no display (scripts/run.sh
#            without one; the end-to-end tests)
#   package  make the Debian package and the portable archive (scripts/package.sh)
#   test     every test and check CTest runs (includes run, desktop and package)
#   cross    the fuzzing targets and the Windows check (scripts/fuzz.sh, scripts/checks/)
#   all      every purpose (scripts/test.sh); also what no purpose at all means
#
# A new test or check that needs a package adds it to the list of the purpose whose command
# runs it, with a word on what it is for. Only --no-install-recommends is used, so a list names
# everything its purpose runs, even what a fuller install would bring along anyway.
set -euo pipefail

run_packages=(
  # compilers and the build
  g++ cmake ninja-build pkg-config ccache
  # zlib inflates the pictures of a zipped smiley pack
  zlib1g-dev
  # Qt 6 Widgets and Network, with the X11 platform plug-in and the GIF reader (libqt6gui6)
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  # the WebP reader (static and animated) for category folders that hold WebP pictures
  qt6-image-formats-plugins
  # X11: the program looks for a clipboard manager when it ends, and grabs its global shortcut
  # on the root window (keysyms to key codes: libxcb-keysyms)
  libxcb1-dev libxcb-keysyms1-dev
  # X11: a smiley picked in the panel at the pointer is pasted into the window the user was in
  # by a key press the XTest extension sends
  libxcb-xtest0-dev
  # fonts with Cyrillic glyphs for the Russian interface
  fonts-dejavu-core fonts-liberation2
  # Free Pascal's CHM compiler builds Help.chm into the program folder
  fp-utils
  # Qt's own Russian texts (Yes/No, the colour dialog), copied into the program folder
  qt6-translations-l10n
)

desktop_packages=(
  # a virtual X server (its -displayfd and xauth), a window manager and a tray host
  xvfb xauth openbox trayer
  # driving the program and reading what it shows: pointer and keys, the clipboard, window
  # properties and the X server's answer, screenshots
  xdotool xclip x11-utils imagemagick
  # the scripts that start the desktop and drive it (scripts/show_program.py, tests/e2e)
  python3
)

package_packages=(
  # cpack's Debian package: dpkg-shlibdeps finds the dependencies, and CPackDeb needs `file`
  # to tell which files are executables
  dpkg-dev file
)

test_packages=(
  # the format check reads the tracked files from git and checks them with clang-format
  git clang-format
  # the core tests
  libgtest-dev
  # the smiley generator that the shipped-set test reruns
  python3-pil
  # the CHM library's tools read the built Help.chm back
  libchm-bin
  # the package checks: the menu entry's validator, readelf, the package linter
  desktop-file-utils binutils lintian
  # the desktops the end-to-end tests start besides openbox and trayer: a private session bus
  # with a StatusNotifier watcher of the tests' own, and weston with Xwayland, the Wayland
  # platform plug-in and the Wayland clipboard's reader
  dbus-daemon python3-dbus python3-gi weston xwayland qt6-wayland wl-clipboard
  # the targets a smiley picked at the pointer is pasted into: a terminal and a browser's text
  # box; the real portal frontend whose RemoteDesktop keyboard the test's own backend serves
  xterm chromium xdg-desktop-portal
  # the accessibility bus and its Python client, which read the smileys' roles and names
  at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  # the program's web site served as a host would (its nginx configuration) and its gallery
  # opened in a real browser, headless
  nginx-light chromium
  # smiley packs as users have them, which the importer tests read: Pidgin themes (some not
  # UTF-8, some naming missing files), Pidgin's own theme, KDE's emoticon themes and Psi's icon
  # sets
  pidgin-themes pidgin-data libkf5emoticons-data psi-plus-common
  # the global shortcut's tests: another X client that grabs the combination first (the portal
  # frontend above serves their GlobalShortcuts backend too)
  python3-xlib
  # the start-up benchmark: callgrind counts the instructions to the first frame, and the X
  # DAMAGE extension's client library tells when a window first draws
  valgrind libxcb-damage0-dev
)

cross_packages=(
  # fuzzing: clang with libFuzzer and the sanitizer run-times
  clang-14 libclang-rt-14-dev
  # the Windows half checked here: the mingw-w64 cross compiler (with windres), wine to run its
  # executables, GoogleTest's sources to build for Windows, the locale sources from which the
  # check compiles a Russian locale (wine takes its ANSI code page from the locale), and qmake6
  # for the paths of Qt's headers
  g++-mingw-w64-x86-64-posix wine64 googletest locales qmake6
  # zlib for the Windows build of the core (zipped smiley packs)
  libz-mingw-w64-dev
  # dpkg-source unpacks Debian's Qt source for the Windows build of Qt (scripts/windows.sh)
  dpkg-dev
  # the Windows installer: wixl builds the MSI, msitools' msiinfo and msiextract read it back;
  # wrestool reads the version resource and the manifest out of Zelvor.exe; wine's own fonts
  # (Tahoma, Marlett), so that menus and caption buttons under wine read as on Windows
  wixl msitools icoutils fonts-wine
  # the signing hook's test signs with a throw-away certificate that openssl makes
  osslsigncode openssl
)

usage() {
  sed -n '2,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//;p}' "$0" >&2
  exit 2
}

purposes=("$@")
((${#purposes[@]})) || purposes=(all)
packages=()
for purpose in "${purposes[@]}"; do
  case $purpose in
  run) packages+=("${run_packages[@]}") ;;
  desktop) packages+=("${desktop_packages[@]}") ;;
  package) packages+=("${run_packages[@]}" "${package_packages[@]}") ;;
  test)
    packages+=("${run_packages[@]}" "${desktop_packages[@]}" "${package_packages[@]}"
      "${test_packages[@]}")
    ;;
  cross) packages+=("${cross_packages[@]}") ;;
  all)
    packages+=("${run_packages[@]}" "${desktop_packages[@]}" "${package_packages[@]}"
      "${test_packages[@]}" "${cross_packages[@]}")
    ;;
  *) echo "setup.sh: unknown purpose: $purpose" >&2 && usage ;;
  esac
done

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

as_root() {
  if [[ $(id -u) -ne 0 ]]; then
    echo "setup.sh: $1; run this as root (or with sudo)." >&2
    exit 1
  fi
}

if ((${#missing[@]})); then
  as_root "missing packages: ${missing[*]}"
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # Another apt run on the machine holds its lock for a while; wait for it rather than fail.
  apt-get -o DPkg::Lock::Timeout=600 update -qq
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi

# The package check asks apt whether Debian provides every dependency, which needs the
# package lists (some images ship without them).
if [[ " ${purposes[*]} " == *" test "* || " ${purposes[*]} " == *" all "* ]] &&
  ! compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; then
  as_root "no apt package lists: the package check needs them (apt-get update)"
  apt-get -o DPkg::Lock::Timeout=600 update -qq
fi
