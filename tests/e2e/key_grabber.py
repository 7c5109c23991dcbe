"""Another X client's view of a key combination on the root window (python3-xlib).

  key_grabber.py probe KEYS   prints "free" when this client can grab KEYS (and lets it go at
                              once), "taken" when another client holds it
  key_grabber.py hold KEYS    grabs KEYS and prints "held" (or "taken"), then keeps it until
                              its standard input closes

KEYS is "ctrl+alt+z" and the like: modifiers ctrl, alt, shift, super, then one key by its X
keysym name. DISPLAY names the X server.
"""

import sys

from Xlib import X, XK, display, error

MODIFIERS = {"ctrl": X.ControlMask, "alt": X.Mod1Mask, "shift": X.ShiftMask, "super": X.Mod4Mask}


def parse(keys):
    *modifiers, key = keys.split("+")
    mask = 0
    for name in modifiers:
        mask |= MODIFIERS[name.lower()]
    keysym = XK.string_to_keysym(key)
    if not keysym:
        raise SystemExit(f"unknown key: {key}")
    return mask, keysym


def grab(connection, keys):
    mask, keysym = parse(keys)
    root = connection.screen().root
    codes = sorted({code for code, _ in connection.keysym_to_keycodes(keysym)})
    if not codes:
        raise SystemExit(f"no key code gives {keys}")
    caught = error.CatchError(error.BadAccess)
    for code in codes:
        root.grab_key(code, mask, True, X.GrabModeAsync, X.GrabModeAsync, onerror=caught)
    connection.sync()
    if caught.get_error():
        for code in codes:
            root.ungrab_key(code, mask)
        connection.sync()
        return None
    return root, codes, mask


def main():
    mode, keys = sys.argv[1:3]
    connection = display.Display()
    held = grab(connection, keys)
    if mode == "probe":
        print("free" if held else "taken", flush=True)
        return
    print("held" if held else "taken", flush=True)
    sys.stdin.read()


if __name__ == "__main__":
    main()
