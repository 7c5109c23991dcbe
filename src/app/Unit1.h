#pragma once
// The main window: three pages (smileys, settings, about) and the tray icon. It wires the
// controls to the feature objects that do the work: the category list, the tray, the settings
// and about pages, moving the window by its body, the smiley panel and the update check.
#include <functional>
#include <memory>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "StartResult.h"
#include "platform/Services.h"

class QMenu;

namespace Ui {
class TForm1;
}

namespace zelvor::ui {
class DragByBody;
}  // namespace zelvor::ui

namespace zelvor::app {
class AboutPage;
class CategoryCatalog;
class CodeCopier;
class PopupShortcut;
class SearchIndex;
class PictureAdder;
class SettingsPage;
class SettingsStore;
class SmilePanel;
class SmileFavourites;
class SmilePopup;
class SmileSearch;
class TrayMenu;
class UpdateChecks;
}  // namespace zelvor::app

namespace zelvor::forms {
class ImportWindow;
}  // namespace zelvor::forms

class TForm1 : public QWidget {
    Q_OBJECT
public:
    using StartResult = zelvor::app::StartResult;

    // `programDir` is the folder of the program's files, ending with "/"; `services` outlive
    // the window. The controls are made here; the start-up sequence runs in Start().
    TForm1(const QString& programDir, const zelvor::platform::Services& services,
           QWidget* parent = nullptr);
    ~TForm1() override;

    // The start-up sequence (FormCreate) inside the handler guard: an error in one of its steps
    // is shown and skips the rest. MustEnd when the category list or the first category's
    // folder is missing or malformed: its message has been shown, and the caller ends the
    // program at once.
    StartResult Start();

    // Reads the category list again and refills the selector and the panel. MustEnd: as
    // above; nothing after the message has run.
    StartResult LoadCategories();
    // The chosen category in the smiley box again. MustEnd: its folder is missing (reported).
    StartResult BuildSmilePanel();
    // Copies the code of cell k of the smiley box.
    void CopySmileCode(int k);

    // Event handlers that reach the window from outside its controls.
    // The user's session is ending (logout, shutdown).
    void SessionEnding();
    // A left click on the tray icon.
    void ctClick();
    // "Закрыть" in the tray menu and the window's menus.
    void N1Click();
    // The system asks the program to end (a logout, a closed terminal): as N1Click.
    void EndRequested();
    // A change of the category selector: the chosen category in the box.
    void CBChange();
    // "Настроить" on the settings page: the category editor.
    void Button_PutDoServeraClick();
    // "--toggle" from a second start: show the window when it is hidden, else hide it.
    void ToggleFromCommand();
    // A plain second start: shows the window when no tray could bring it back.
    void ShowFromSecondStart();
    // "--show" from a second start (the desktop's menu entry): the window shown, wherever it
    // was.
    void ShowFromCommand();
    // A start with an argument: hidden in the tray, or minimised while there is none.
    void StartHidden();
    // "Импорт набора…" (the tray's menu, the smiley's menu): the import window for the pack at
    // `path`, or for one the user picks in the file dialog when `path` is empty. A second
    // start's "--import PATH" opens it the same way.
    void ImportPackClick(const QString& path = QString());
    // A second start's "--import PATH --address URL": imports with no question; `reply` gets
    // whether the category stands and what was done.
    void ImportFromCommand(const QString& path, const QString& address,
                           std::function<void(bool ok, const QString& report)> reply);

public slots:
    // Opens the panel at the pointer, remembering the window that has the focus now: a pick
    // there is pasted into that window.
    void OpenSmilePopup();

signals:
    // The program is to end at once: after a normal close, "Закрыть", a request of the system,
    // or a fatal problem of the category list or folder met after start-up (its message has
    // been shown). The handler that asks has done all it does; whoever runs the event loop
    // ends the program once control is back with it.
    void programEndRequested();

protected:
    // FormCloseQuery: the title-bar close button, Alt+F4 and the system menu's "Close".
    void closeEvent(QCloseEvent* event) override;
    // A right click on the window's free area: "Закрыть", as in the tray menu, so that the
    // program can be ended from its window also where no tray holds the icon and the close
    // button only minimises it.
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    StartResult FormCreate();
    // The start-up's first steps: the texts, the mask's hint and the window on the screen;
    // then what the last run may have left (the update check, the added category, where the
    // update's copy goes).
    void ShowTextsAndPlace();
    void ForgetLastRun();
    void ApplyTransparency();
    void ConnectControls();

    // The handlers of the window's own controls, each handed to the feature that does its
    // work.
    // The close request (title-bar button, Alt+F4, the system menu's "Close").
    void FormCloseQuery();
    void FormMouseDown(QWidget* area);
    void TBChange();
    void a_zClick();
    void svora4_closeClick();
    void CBMouseEnter();
    void JvScrollBox1MouseEnter();
    void JvScrollBox1MouseLeave();
    void Button_cvetClick();
    void animaciyaMouseUp();
    void obnovlenMouseUp();
    void Label16Click();
    void Label14Click();
    void JvXPButton2Click();
    // "Сочетание клавиш…" in the tray menu or a smiley's menu: the global shortcut's window.
    void ShortcutSettingsClick();

    // The smiley box with its cells, the keyboard, the menu, the tooltip and the copying
    // (Unit1_Panel.cpp), made where the empty box first stands.
    void SetUpPanel();
    // Search across categories (Ctrl+F): a field over the status bar.
    void SetUpSearch();
    // The chosen category in the box again; a folder that is missing ends the program.
    void ShowChosenCategory();
    // The category of that folder in the selector (and the panel), after an import.
    void ChooseCategoryOfFolder(const QString& folder);

    zelvor::platform::Services services_;
    QString programDir_;
    // First made, last gone: ending at once still finishes the writes handed to it.
    std::unique_ptr<zelvor::app::SettingsStore> store_;
    std::unique_ptr<Ui::TForm1> ui;
    zelvor::app::CategoryCatalog* catalog_ = nullptr;
    zelvor::app::SettingsPage* settings_ = nullptr;
    zelvor::app::AboutPage* about_ = nullptr;
    zelvor::app::TrayMenu* tray_ = nullptr;
    // The global shortcut and its settings window.
    zelvor::app::PopupShortcut* shortcut_ = nullptr;
    zelvor::ui::DragByBody* drag_ = nullptr;
    // The start-up check, "Обновить" and the watchdog, with their timers.
    zelvor::app::UpdateChecks* updateChecks_ = nullptr;
    // The smiley features, made by SetUpPanel() and SetUpSearch(); the window owns them (as
    // their parent) and they outlive its controls.
    zelvor::app::SmilePanel* panel_ = nullptr;
    zelvor::app::CodeCopier* copier_ = nullptr;
    zelvor::app::SearchIndex* searchIndex_ = nullptr;
    zelvor::app::SmileSearch* search_ = nullptr;
    // The favourites and the smileys used most, shared by the box and the panel at the
    // pointer; the panel is made when first opened.
    zelvor::app::SmileFavourites* favourites_ = nullptr;
    zelvor::app::SmilePopup* popup_ = nullptr;
    zelvor::app::PictureAdder* adder_ = nullptr;

    // The free area's menu, made when first asked for.
    QMenu* windowMenu_ = nullptr;
    // The category editor opened last; closed, it is let go when the next one opens.
    QPointer<QWidget> categoryEditor_;
    // The import window the user has open (one at a time).
    QPointer<zelvor::forms::ImportWindow> importWindow_;
};
