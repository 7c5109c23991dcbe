#!/usr/bin/env bash
# The program's web site, built from the same sources as the program, and a check of a copy of
# it on the web (docs/deploy.md tells how to publish it).
#
#   bash scripts/site.sh OUT          writes the site into the folder OUT (made anew)
#   bash scripts/site.sh --check URL  fetches every address the program hands out for the
#                                     shipped smileys, and the update descriptor, from the
#                                     site at URL; exit code 1 when anything is wrong
#
# The site's address is ZELVOR_SITE from the environment when set, else the one the build was
# made for (CMake's ZELVOR_SITE). An address that cannot serve is refused with the reason. The
# tools come from the build in ZELVOR_BUILD_DIR (default build/), built first when needed; the
# download page offers the packages present in <build>/packages and build-win64/packages.
# The check takes --connections N (8), --timeout SECONDS (10) and --slow SECONDS (2) after URL.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

usage() {
  sed -n '2,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//;p}' "$0" >&2
  exit 2
}
(($#)) || usage

build=${ZELVOR_BUILD_DIR:-build}
# The test build hands in its own tools (ZELVOR_SITE_DATA, ZELVOR_HELP_SOURCES); otherwise they
# are built here, which does nothing when they are up to date.
site_data=${ZELVOR_SITE_DATA:-}
help_sources=${ZELVOR_HELP_SOURCES:-}
if [[ -z $site_data || -z $help_sources ]]; then
  if [[ -f $build/CMakeCache.txt ]]; then
    cmake --build "$build" -j "${ZELVOR_JOBS:-$(nproc)}" --target zelvor_site_data zelvor_help_sources >&2
  else
    bash scripts/build.sh default zelvor_site_data zelvor_help_sources >&2
  fi
  site_data=$build/src/app/zelvor_site_data
  help_sources=$build/src/app/zelvor_help_sources
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zelvor-site.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

if [[ $1 == --check ]]; then
  (($# >= 2)) || usage
  url=$2
  shift 2
  # The addresses for the site at URL, from the program's own code, compared with the files
  # the program ships.
  "$site_data" data/im "$url" "$scratch/manifest.json" "$scratch/update.txt"
  exec python3 site/check_site.py "$scratch/manifest.json" data/im "$scratch/update.txt" "$@"
fi

(($# == 1)) || usage
out=$1
case $out in
"" | / | . | .. | "$HOME" | "$repo") echo "site.sh: will not write the site into '$out'" >&2 && exit 2 ;;
esac
# OUT is replaced whole, so it must be missing, empty, or a site this script wrote before.
if [[ -e $out ]] && [[ -n $(ls -A "$out" 2>/dev/null) || ! -d $out ]] && [[ ! -f $out/update/update.txt ]]; then
  echo "site.sh: '$out' exists and does not hold a site built here; give a new folder" >&2
  exit 2
fi

started=$(date +%s.%N)
site=$scratch/site
mkdir -p "$site/update"
"$site_data" data/im "${ZELVOR_SITE:-}" "$scratch/manifest.json" "$site/update/update.txt"
"$help_sources" data/help "$site/help" --web >/dev/null
python3 site/build_site.py "$scratch/manifest.json" data/im site/static resources/icons/zelvor_32.png \
  "$site" "$build/packages" build-win64/packages

rm -rf "$out"
mkdir -p "$(dirname "$out")"
cp -r "$site" "$out"
python3 - "$scratch/manifest.json" "$out" "$started" <<'PY'
import json, os, sys, time
manifest, out, started = sys.argv[1], sys.argv[2], float(sys.argv[3])
with open(manifest, encoding="utf-8") as f:
    site = json.load(f)["site"]
files = [os.path.join(d, n) for d, _, names in os.walk(out) for n in names]
size = sum(os.path.getsize(f) for f in files)
print(f"site: {out} for {site}: {len(files)} files, {size / 1024:.0f} KiB, "
      f"built in {time.time() - started:.1f} s")
PY
