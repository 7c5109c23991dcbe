#pragma once
// The global shortcut that opens the smiley popup: read from "Zelvor.ini" at start-up and
// registered, changed and kept through its settings window, and every problem with it said
// once, in that window and on the standard error stream, with the way around it.
#include <QObject>
#include <QPointer>
#include <QString>

#include "core/ShortcutSettings.h"

class QWidget;
class TForm_Klavisha;

namespace zelvor::platform {
class GlobalShortcut;
class MessagePresenter;
}  // namespace zelvor::platform

namespace zelvor::app {

class SettingsStore;

class PopupShortcut : public QObject {
    Q_OBJECT
public:
    // The services and `store` outlive this.
    PopupShortcut(QWidget* window, platform::MessagePresenter& messages,
                  platform::GlobalShortcut& shortcut, SettingsStore& store);

    // Reads the settings and registers the combination.
    void Start();
    // The settings window, opened or brought to the front.
    void OpenSettings();
    // What the window says about the combination now.
    QString StatusText() const;
    bool HasProblem() const;

signals:
    // The combination was pressed.
    void activated();

private:
    void Apply(const core::ShortcutSettings& settings);
    void Register();
    void StatusChanged();

    QWidget* window_;
    platform::MessagePresenter& messages_;
    platform::GlobalShortcut& shortcut_;
    SettingsStore& store_;
    core::ShortcutSettings settings_;
    QPointer<TForm_Klavisha> form_;
    // The last problem told on the standard error stream, so that it is told once.
    QString told_;
};

}  // namespace zelvor::app
