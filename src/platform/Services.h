#pragma once
// The desktop's services the windows and the update check use, in one bundle: main() makes it
// from the system's own, a test from fakes that record and answer. Only the main window holds
// the bundle; each feature it makes is handed the services it uses (one by one, or a struct of
// references named after it when it uses more than three), and keeps them no longer than the
// bundle's maker does.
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
class AutostartEntry;
class PrivateFolder;
class FileAttributes;
class WindowOpacity;
class ProgramEnvironment;

struct Services {
    MessagePresenter& messages;       // every message box and question
    ClipboardAccess& clipboard;       // the system clipboard
    DesktopOpener& opener;            // web addresses, files and folders, the help file
    HttpClient& http;                 // the update check's download
    ColorDialogAnswerer& colours;     // who answers the colour dialog
    ModalRunner& modal;               // windows shown modally (the category windows)
    core::FileWriter& files;          // whole-file replacement of the program's files
    Clock& clock;                     // the time typed letters are measured by
    TrayPresence& tray;               // whether a notification area is there for the icon
    AddressProber& addresses;         // whether the pictures are at their web addresses
    GlobalShortcut& shortcut;         // the key combination that reaches the program from anywhere
    PasteTarget& paste;               // the window the user was in, and the paste into it
    FileChooser& chooser;             // the file dialog: pictures to add, a pack to import
    AutostartEntry& autostart;        // starting the program with the user's session
    PrivateFolder& privateFolder;     // the user's own temporary folder (the update answer's copy)
    FileAttributes& attributes;       // the settings file's hidden attribute
    WindowOpacity& opacity;           // the main window's transparency
    ProgramEnvironment& environment;  // the site's address, the program's own command
};

// The system's own services; each lives as long as the process. Call it once the application
// object exists.
Services SystemServices(MessagePresenter& messages);

}  // namespace zelvor::platform
