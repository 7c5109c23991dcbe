#pragma once
// The notification-area icon and hiding the application to it, on desktops with and without
// a tray.
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace zelvor::platform {

class TrayPresence;

// Hidden means: no window and no taskbar entry, only the tray icon. The application counts
// as visible while its window is shown and not minimised; a window that was never shown (a
// start hidden in the tray) is hidden, and the first click on the icon shows it.
//
// Where no tray can show the icon, nothing is ever hidden: hiding minimises the window, which
// keeps its taskbar entry. The icon itself is made only once a tray exists, since Qt chooses
// between the trays it speaks to when its first icon is made.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    // `presence` outlives this object.
    TrayIcon(QWidget* mainWindow, const QIcon& icon, QMenu* menu, TrayPresence* presence);
    ~TrayIcon() override;

    // The icon is wanted from now on; it shows while a tray exists.
    void show();
    void setHint(const QString& hint);
    // A tray can show the icon at this moment.
    bool trayAvailable() const;

    bool isApplicationVisible() const;
    void hideApplication();
    void showApplication();
    // The start with an argument: hidden in the tray; without one, minimised, and taken into
    // a tray that appears within `waitMs`.
    void startHidden(int waitMs = 30000);

signals:
    void leftClicked();

protected:
    // Minimising the main window hides the application to the tray.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend struct TrayIconProbe;

    void presenceChanged(bool available);
    void makeIcon();
    void dropIcon();
    // Into the tray: no window, no taskbar entry.
    void withdraw();

    QPointer<QWidget> window_;
    TrayPresence* presence_;
    QIcon picture_;
    QPointer<QMenu> menu_;
    QString hint_;
    QSystemTrayIcon* tray_ = nullptr;
    bool wanted_ = false;
    bool minimised_ = false;
    // A start with an argument still waits for a tray to hide in.
    QTimer startWait_;
    int endToken_ = 0;
};

}  // namespace zelvor::platform
