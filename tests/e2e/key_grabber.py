"""Another X client's view of a key combination on the root window (python3-xlib).

  key_grabber.py probe KEYS   prints "free" when this client can grab KEYS (and lets it go at
                              once), "taken" when another client holds it
  key_grabber.py hold KEYS    grabs KEYS and prints "held" (or "taken"), then keeps it until
                              its standard input closes
  key_grabber.py press KEYS   presses and lets go the keys of KEYS through XTest, as a hand
                              does: by key code, whatever the lock keys' state (xdotool adds
                              Shift to a letter while Caps Lock is on)

KEYS is "ctrl+alt+z" and the like: modifiers ctrl, alt, shift, super, then one key by its X
keysym name. DISPLAY names the X server.
"""

import sys

from Xlib import X, XK, display, error
from Xlib.ext import xtest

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


MODIFIER_KEYS = {"ctrl": "Control_L", "alt": "Alt_L", "shift": "Shift_L", "super": "Super_L"}


def press(connection, keys):
    *modifiers, key = keys.split("+")
    codes = [connection.keysym_to_keycode(XK.string_to_keysym(MODIFIER_KEYS[name.lower()])) for name in modifiers]
    codes.append(connection.keysym_to_keycode(XK.string_to_keysym(key)))
    for code in codes:
        xtest.fake_input(connection, X.KeyPress, code)
    for code in reversed(codes):
        xtest.fake_input(connection, X.KeyRelease, code)
    connection.sync()


def main():
    mode, keys = sys.argv[1:3]
    connection = display.Display()
    if mode == "press":
        press(connection, keys)
        return
    held = grab(connection, keys)
    if mode == "probe":
        print("free" if held else "taken", flush=True)
        return
    print("held" if held else "taken", flush=True)
    sys.stdin.read()


if __name__ == "__main__":
    main()
