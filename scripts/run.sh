#!/usr/bin/env bash
# Installs what is missing, builds, assembles the portable program folder and runs the program.
# Without a display it runs the program under a virtual X server, clicks the first smiley,
# prints the clipboard text it got and saves a screenshot of the window.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/setup.sh
bash scripts/build.sh default zelvor_program_folder
program_dir="$root/build/Zelvor"
echo "Program folder: $program_dir"

if [[ -n "${DISPLAY:-}" ]] && xdpyinfo >/dev/null 2>&1; then
  exec "$program_dir/zelvor" "$@"
fi

echo "No display here: running the program under a virtual X server instead."
source scripts/virtual_display.sh
start_virtual_display
# The program's per-user files (lock, autostart entry) go to a scratch home, not the real one.
scratch=$(mktemp -d)
mkdir -m 700 "$scratch/runtime"
HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/runtime" \
  "$program_dir/zelvor" &
program=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Zelvor$' | head -1)
sleep 1.5  # let the first frames of the smileys show

# The first smiley's cell: the smiley box sits below the tab bar; the first cell's centre is
# 8 + 25 px right and 11 + 25 px down inside it.
eval "$(xdotool getwindowgeometry --shell "$window")"
box=$(python3 - "$X" "$Y" <<'PY'
import subprocess, sys
x0, y0 = int(sys.argv[1]), int(sys.argv[2])
# find the first row of the smiley box's colour (#e2e2e2) below the window's top
img = subprocess.run(["import", "-window", "root", "-crop", f"446x274+{x0}+{y0}", "txt:-"],
                     capture_output=True, text=True).stdout
for line in img.splitlines()[1:]:
    pos, _, rest = line.partition(":")
    if "#E2E2E2" in rest.upper():
        cx, cy = map(int, pos.split(","))
        print(x0 + cx, y0 + cy)
        break
PY
)
read -r bx by <<<"$box"
xdotool mousemove $((bx + 8 + 25)) $((by + 11 + 25)) click 1
sleep 0.5
shot="$root/build/zelvor-window.png"
import -window "$window" "$shot"
echo "Clipboard after a click on the first smiley: $(xclip -o -selection clipboard 2>/dev/null)"
echo "Screenshot of the window: $shot"
kill "$program" 2>/dev/null || true
rm -rf "$scratch"
