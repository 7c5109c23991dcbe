#!/usr/bin/env bash
# Builds Qt for 64-bit Windows from Debian's own qt6-base source (the version of the host Qt, so
# the host tools in /usr match), with Debian's mingw-w64, into a cache outside any build tree:
#   ~/.cache/zelvor/qt-<version>-win64   (override with ZELVOR_QT_WIN_PREFIX)
# A stamp file is written last; a complete cache is reused. Only the modules and plug-ins the
# program and its tests use are built.
#   bash scripts/windows/build-qt.sh [--print-prefix | --ready]
# --print-prefix prints where the cache is; --ready only tells (exit status) whether it is complete.
# Environment: JOBS (default 8), ZELVOR_CACHE (default ~/.cache/zelvor).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cache=${ZELVOR_CACHE:-$HOME/.cache/zelvor}
qt_version=$(dpkg-query -W -f='${Version}' libqt6core6)   # e.g. 6.4.2+dfsg-10
upstream=${qt_version%%+*}
upstream=${upstream%%-*}
prefix=${ZELVOR_QT_WIN_PREFIX:-$cache/qt-$upstream-win64}
stamp=$prefix/zelvor-qt-complete.stamp
work=$cache/qt-$upstream-win64-work
jobs=${JOBS:-8}

if [[ ${1:-} == --print-prefix ]]; then
  echo "$prefix"
  exit 0
fi

ready() { [[ -f $stamp ]] && [[ $(cat "$stamp") == "$qt_version" ]]; }
if [[ ${1:-} == --ready ]]; then
  ready
  exit
fi

if ready; then
  echo "Qt for Windows $qt_version is ready in $prefix"
  exit 0
fi

for tool in x86_64-w64-mingw32-g++-posix cmake ninja ccache dpkg-source; do
  command -v "$tool" >/dev/null || { echo "build-qt.sh: $tool is missing" >&2; exit 1; }
done

mkdir -p "$work"
started=$(date +%s)

# 1. The source: a private apt configuration with a deb-src line for Debian's own mirror, so the
#    machine's sources lists stay as they are.
src_dir=$(find "$work" -maxdepth 1 -type d -name "qt6-base-$upstream*" | head -n 1)
if [[ -z $src_dir ]]; then
  apt_dir=$work/apt
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  cat >"$apt_dir/sources.list" <<LIST
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
LIST
  apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=-"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
    -o "Debug::NoLocking=1")
  apt-get "${apt_opts[@]}" update
  (cd "$work" && apt-get "${apt_opts[@]}" source "qt6-base=$qt_version")
  src_dir=$(find "$work" -maxdepth 1 -type d -name "qt6-base-$upstream*" | head -n 1)
fi
[[ -n $src_dir ]] || { echo "build-qt.sh: no qt6-base source unpacked in $work" >&2; exit 1; }

# 2. Debian's repack has no wintab, so Direct2D goes; the windows plug-in must then use
#    DirectWrite 3 only where Gui built its font database for it (Gui does so only with Direct2D).
integration=$src_dir/src/plugins/platforms/windows/qwindowsintegration.cpp
if ! grep -q 'QT_CONFIG(directwrite3) && QT_CONFIG(direct2d)' "$integration"; then
  sed -i 's/#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' "$integration"
  grep -q 'QT_CONFIG(directwrite3) && QT_CONFIG(direct2d)' "$integration" ||
    { echo "build-qt.sh: the directwrite3 guard was not found in $integration" >&2; exit 1; }
fi

# 3. Configure. The toolchain file is copied so that the cache does not depend on this checkout.
cp "$repo/cmake/mingw-w64-x86_64.cmake" "$repo/cmake/mingw-w64-x86_64-shared-runtime.cmake" "$work/"
build=$work/build
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_BASEDIR=$work
# The offscreen plug-in (ui tests) draws text with FreeType on Windows, so the bundled FreeType is on.
configure_args=(-prefix "$prefix"
  -release -shared -xplatform win32-g++
  -qt-host-path /usr
  -nomake tests -nomake examples
  -no-opengl -no-dbus -no-icu -no-openssl -qt-zlib -qt-pcre -qt-libpng -no-libjpeg
  -qt-freetype -qt-harfbuzz -no-direct2d -no-feature-tabletevent
  -no-feature-sql -no-feature-printsupport -no-feature-xml -no-feature-vulkan
  -ccache
  -- -G Ninja
  -DCMAKE_TOOLCHAIN_FILE="$work/mingw-w64-x86_64-shared-runtime.cmake"
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_FEATURE_testlib=ON)
# Configure again whenever the options differ from those the build folder was made with.
if [[ ! -f $build/build.ninja ]] || [[ "$(cat "$build/zelvor-configure-args" 2>/dev/null)" != "${configure_args[*]}" ]]; then
  rm -rf "$build"
  mkdir -p "$build"
  (cd "$build" && "$src_dir/configure" "${configure_args[@]}")
  echo "${configure_args[*]}" >"$build/zelvor-configure-args"
fi
configured=$(date +%s)
echo "build-qt.sh: configured in $((configured - started)) s"

# 4. Build what the program and its tests use, then install it all.
targets=(Core Gui Widgets Network Test
  QWindowsIntegrationPlugin QOffscreenIntegrationPlugin QMinimalIntegrationPlugin
  QGifPlugin QICOPlugin QWindowsVistaStylePlugin)
available=$(ninja -C "$build" -t targets all | sed 's/:.*//')
for optional in QSchannelBackendPlugin EntryPointPrivate EntryPointImplementation; do
  grep -qx "$optional" <<<"$available" && targets+=("$optional")
done
ninja -C "$build" -j "$jobs" "${targets[@]}"
built=$(date +%s)
echo "build-qt.sh: named targets built in $((built - configured)) s"
# Whatever else the minimal configuration still has (small helpers the install expects).
ninja -C "$build" -j "$jobs"
cmake --install "$build"
ended=$(date +%s)
echo "build-qt.sh: Qt for Windows built and installed in $((ended - started)) s (configure $((configured - started)) s)"
echo "$qt_version" >"$stamp"
