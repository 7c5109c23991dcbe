#pragma once
// The notification-area icon and hiding the application to it.
#include <QIcon>
#include <QObject>
#include <QPointer>

class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace zelvor::platform {

// Hidden means: no window and no taskbar entry, only the tray icon. The application counts
// as visible while it is not minimised, so a window that was never shown (a start hidden in
// the tray) counts as visible until it is first hidden to the tray.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    TrayIcon(QWidget* mainWindow, const QIcon& icon, QMenu* menu);
    ~TrayIcon() override;

    void show();
    void setHint(const QString& hint);
    bool isShown() const;

    bool isApplicationVisible() const { return !minimised_; }
    void hideApplication();
    void showApplication();

    QSystemTrayIcon* icon() const { return tray_; }

signals:
    void leftClicked();

protected:
    // Minimising the main window hides the application to the tray.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    QSystemTrayIcon* tray_;
    bool minimised_ = false;
    int endToken_ = 0;
};

}  // namespace zelvor::platform
