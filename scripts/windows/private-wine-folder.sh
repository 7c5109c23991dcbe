# shellcheck shell=bash
# Sourced, not run: gives the calling script a scratch folder of its own and a wine folder inside
# it, so that a run never touches the user's ~/.wine nor another run's folder:
#   source scripts/windows/private-wine-folder.sh NAME
# sets $scratch (a new folder NAME.XXXXXX under $TMPDIR or /tmp) and exports WINEPREFIX (its
# wine/, which scripts/wine.sh makes on the first start, in about 10 s, once however many programs
# start at once) and WINEDEBUG. At the caller's exit the wine server of that folder is ended and
# the scratch folder removed; this takes the caller's EXIT trap.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/${1:?a name for the scratch folder}.XXXXXX")
trap 'WINEPREFIX="$scratch/wine" /usr/lib/wine/wineserver64 -k 2>/dev/null || true; rm -rf "$scratch"' EXIT
export WINEPREFIX=$scratch/wine WINEDEBUG=-all
