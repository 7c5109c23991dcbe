#pragma once
// The tray: the icon `ct` with its menu `PM` — the codes copied last ("Недавние"), showing or
// hiding the window, the smileys' folder, "Импорт набора…" and "Закрыть" (`N1`) — and hiding the
// window to it.
#include <string>
#include <vector>

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace zelvor::platform {
class DesktopOpener;
class MessagePresenter;
class TrayIcon;
class TrayPresence;
}  // namespace zelvor::platform

namespace zelvor::app {

class SettingsStore;

class TrayMenu final : public QObject {
    Q_OBJECT
public:
    // The icon is in the notification area from the moment this exists. `window` is the main
    // window, which this hides and shows; `store` holds the recent codes and outlives this, as
    // do the services. `tray` tells whether a notification area is there for the icon.
    TrayMenu(QWidget* window, platform::MessagePresenter& messages, platform::DesktopOpener& opener,
             platform::TrayPresence& tray, const QString& programDir, SettingsStore& store);

    platform::TrayIcon& Icon() const { return *ct_; }

    // The icon is wanted and tells the program's name.
    void Show();
    // A left click on the icon: hides the window to the tray when the application counts as
    // visible (not minimised), else shows it.
    void Click();
    // What the user sees decides, not the tray's own notion of visible: a copy started hidden
    // has never been shown, so the first toggle shows it.
    void Toggle();
    // A plain second start: shows the window when no tray could bring it back.
    void ShowFromSecondStart();
    // "--show": the window shown and raised, whether hidden to the tray, minimised or behind
    // others.
    void ShowWindow();
    // A start with an argument: hidden in the tray, or minimised while there is none.
    void StartHidden();
    void HideApplication();

    // Puts `code` first in the list; written on the settings writer's thread.
    void Remember(const QString& code);

signals:
    // "Закрыть".
    void closeChosen();
    // An item of "Недавние".
    void recentChosen(const QString& code);
    // "Сочетание клавиш…": the global shortcut's settings window.
    void shortcutSettingsChosen();
    // "Импорт набора…".
    void importChosen();

private:
    void AddMenuExtras();
    void FillRecentMenu();
    void OpenSmileyFolder();
    // The codes copied last, newest first (as the settings file held them at start-up, read
    // off the window's thread by the store).
    const std::vector<std::string>& RecentCodes();

    QWidget* window_;
    platform::MessagePresenter& messages_;
    platform::DesktopOpener& opener_;
    platform::TrayPresence& tray_;
    QString programDir_;
    SettingsStore& store_;
    QMenu* PM = nullptr;
    QAction* N1 = nullptr;
    QMenu* RecentMenu = nullptr;
    platform::TrayIcon* ct_ = nullptr;
    std::vector<std::string> recentCodes_;
    bool recentCodesRead_ = false;
};

}  // namespace zelvor::app
