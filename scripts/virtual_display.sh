# Sourced by the scripts that need a desktop without a real display: starts Xvfb on a free
# display number, with openbox as window manager and trayer as tray host, and stops them on exit.
start_virtual_display() {
  local n
  for n in $(seq 90 140); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    VIRTUAL_DISPLAY_PIDS=($!)
    export DISPLAY=":$n"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    openbox >/dev/null 2>&1 &
    VIRTUAL_DISPLAY_PIDS+=($!)
    trayer --edge top --align right --widthtype request --height 24 >/dev/null 2>&1 &
    VIRTUAL_DISPLAY_PIDS+=($!)
    sleep 1
    trap stop_virtual_display EXIT
    return 0
  done
  echo "No free X display number" >&2
  return 1
}

stop_virtual_display() {
  kill "${VIRTUAL_DISPLAY_PIDS[@]}" 2>/dev/null || true
}
