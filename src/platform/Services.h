#pragma once
// The desktop's services the windows and the update check use, in one bundle: main() makes it
// from the system's own, a test from fakes that record and answer. Whoever needs a service is
// handed the bundle (or the one service it needs) when it is made, and keeps it no longer than
// the bundle's maker does.
namespace zelvor::core {
class FileWriter;
}  // namespace zelvor::core

namespace zelvor::platform {

class MessagePresenter;
class ClipboardAccess;
class DesktopOpener;
class HttpClient;
class ColorDialogAnswerer;
class ModalRunner;
class Clock;
class TrayPresence;
class AddressProber;
class GlobalShortcut;
class PasteTarget;
class FileChooser;

struct Services {
    MessagePresenter& messages;    // every message box and question
    ClipboardAccess& clipboard;    // the system clipboard
    DesktopOpener& opener;         // web addresses, files and folders, the help file
    HttpClient& http;              // the update check's download
    ColorDialogAnswerer& colours;  // who answers the colour dialog
    ModalRunner& modal;            // windows shown modally (the category windows)
    core::FileWriter& files;       // whole-file replacement of the program's files
    Clock& clock;                  // the time typed letters are measured by
    TrayPresence& tray;            // whether a notification area is there for the icon
    AddressProber& addresses;      // whether the pictures are at their web addresses
    GlobalShortcut& shortcut;      // the key combination that reaches the program from anywhere
    PasteTarget& paste;            // the window the user was in, and the paste into it
    FileChooser& chooser;          // the file dialog: pictures to add, a pack to import
};

// The system's own services; each lives as long as the process. Call it once the application
// object exists.
Services SystemServices();

}  // namespace zelvor::platform
