#!/usr/bin/env bash
# The layers of src/ and their includes: no circle, core free of Qt, every include pointing down;
# and no feature holding the whole services bundle. First the check itself is shown to fail on a copy of src/ with one fault planted at a time.
set -euo pipefail
cd "$(dirname "$0")/../.."
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zelvor-layers.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# file to plant the line in | the line | what the check must say
faults=(
  'core/Version.cpp|#include "app/Unit1.h"|core may not include app'
  'core/Version.cpp|#include <QString>|includes Qt'
  'forms/PutDoServera.cpp|#include "Potok_UpdateSmile.h"|forms may not include update'
  'update/UpdateAnswer.cpp|#include "Unit1.h"|update may not include app'
  'platform/Paths.h|#include "../widgets/GifAnimator.h"|platform may not include widgets'
  'app/SmilePanel.h|#include "PanelInput.h"|include circle'
  'platform/Clipboard.cpp|#include <QLineEdit>|platform may not include the widget QLineEdit'
  'ui/OneLineEdit.cpp|#include "widgets/GifAnimator.h"|ui may not include widgets'
  'app/Unit1.cpp|#include "NoSuchHeader.h"|no one file under src/'
  'app/TrayMenu.h|struct Kept { const zelvor::platform::Services& services; };|app/TrayMenu.h takes the whole services bundle'
  'forms/ImportWindow.cpp|namespace zelvor::forms { void Take(const platform::Services&); }|forms/ImportWindow.cpp takes the whole services bundle'
  'platform/TrayIcon.cpp|namespace zelvor::platform { void Take(Services services); }|platform/TrayIcon.cpp takes the whole services bundle'
)
for fault in "${faults[@]}"; do
  IFS='|' read -r file line expected <<<"$fault"
  rm -rf "$scratch/src" && cp -r src "$scratch/src"
  printf '%s\n' "$line" >>"$scratch/src/$file"
  if said=$(python3 scripts/layers.py --src "$scratch/src" 2>&1); then
    echo "layers: the check passed with '$line' planted in $file" >&2
    exit 1
  fi
  if [[ $said != *"$expected"* ]]; then
    echo "layers: with '$line' in $file the check said: $said (expected: $expected)" >&2
    exit 1
  fi
done

# Named only in a comment or a text, or as part of a longer name, the bundle is not taken.
rm -rf "$scratch/src" && cp -r src "$scratch/src"
printf '%s\n' '// handed platform::Services once' 'const char* kName = "Services";' \
  'class QDesktopServices; struct TrayMenuServices;' >>"$scratch/src/app/TrayMenu.cpp"
if ! said=$(python3 scripts/layers.py --src "$scratch/src" 2>&1); then
  echo "layers: a mention of the bundle in a comment, a text or a longer name failed: $said" >&2
  exit 1
fi

python3 scripts/layers.py
echo "layers: no include circle, every include points down, only the window holds the services (and each of ${#faults[@]} planted faults was found)"
