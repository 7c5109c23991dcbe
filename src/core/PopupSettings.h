#pragma once
// The settings of the panel at the pointer, in a section of their own in "Zelvor.ini": its
// size, the window classes that are terminals (they paste with Shift+Insert, not Ctrl+V), and
// whether the clipboard gets back what it held before a pick.
#include <string>
#include <vector>

#include "core/ProfileFile.h"

namespace zelvor::core {

inline constexpr const char* kPopupSection = "Popup";
inline constexpr const char* kKeyPopupWidth = "width";
inline constexpr const char* kKeyPopupHeight = "height";
inline constexpr const char* kKeyTerminals = "terminals";
inline constexpr const char* kKeyRestoreClipboard = "restore_clipboard";

// Room for the seven smileys of a row and a few rows, as the window's own box shows them.
inline constexpr int kPopupDefaultWidth = 440;
inline constexpr int kPopupDefaultHeight = 300;
inline constexpr int kPopupMinWidth = 200;
inline constexpr int kPopupMinHeight = 140;
inline constexpr int kPopupMaxSide = 8192;

// The terminals' window classes as X11 names them, and the Windows console's.
inline constexpr const char* kDefaultTerminals =
    "xterm uxterm urxvt rxvt gnome-terminal gnome-terminal-server konsole xfce4-terminal "
    "lxterminal mate-terminal terminator tilix kitty alacritty st-256color "
    "ConsoleWindowClass CASCADIA_HOSTING_WINDOW_CLASS mintty";

struct PopupSettings {
    int width = kPopupDefaultWidth;
    int height = kPopupDefaultHeight;
    std::vector<std::string> terminals;  // as listed, blanks or commas between them
    bool restoreClipboard = true;
};

// Every key with its default when absent; a size outside the bounds is brought within them.
PopupSettings ReadPopupSettings(const ProfileFile& file);
// The words of a list of classes separated by blanks or commas.
std::vector<std::string> SplitClassList(const std::string& list);

}  // namespace zelvor::core
