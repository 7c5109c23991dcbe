#pragma once
// The settings page: the mask field, the transparency slider `TB`, the smiley background
// colour and the four switches, and the settings read at start-up and written on close.
#include <memory>

#include <QColor>
#include <QObject>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QWidget;

namespace zelvor::platform {
class AutostartEntry;
class ColorDialog;
class ColorDialogAnswerer;
class MessagePresenter;
class ProgramEnvironment;
class WindowOpacity;
}  // namespace zelvor::platform

namespace zelvor::app {

class SettingsStore;

// The controls of the settings page the page works with, all of them the window's.
struct SettingsControls {
    QLineEdit* EditMaska = nullptr;
    QSlider* TB = nullptr;
    QPushButton* Button_cvet = nullptr;
    QCheckBox* a_z = nullptr;
    QCheckBox* svora4_close = nullptr;
    QCheckBox* animaciya = nullptr;
    QCheckBox* obnovlen = nullptr;
    // The captions whose texts name the mask field, the slider and the colour button.
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label19 = nullptr;
};

// What the settings page asks of the desktop; each outlives the page.
struct SettingsPageServices {
    platform::MessagePresenter& messages;
    platform::ColorDialogAnswerer& colours;     // the colour dialog's answers
    platform::AutostartEntry& autostart;        // the box "a_z"
    platform::WindowOpacity& opacity;           // the slider "TB"
    platform::ProgramEnvironment& environment;  // the command the autostart entry starts
};

class SettingsPage final : public QObject {
    Q_OBJECT
public:
    // `window` is the main window, which holds the `controls`; `store` outlives this.
    SettingsPage(QWidget* window, const SettingsControls& controls,
                 const SettingsPageServices& services, SettingsStore& store);
    ~SettingsPage() override;

    // Start-up: the stored opacity (on the slider, which keeps it within 50..255 and applies a
    // change at once), the mask, the switches and the colour held in memory.
    void ReadStartupSettings();
    // The two boxes that only show what was read.
    void ShowStartupSwitches();
    // The autostart box from the system's entry, then the hide-on-close box; ticking a box runs
    // its click handler.
    void ShowAutostartAndHideOnClose();

    // The window's opacity from the slider.
    void ApplyTransparency();
    // The colour dialog; a chosen colour paints the box at once (`boxColourChosen`) and is
    // written when it differs from the stored one.
    void ChooseColour();
    void AutostartClicked();
    void HideOnCloseClicked();
    void AnimateReleased();
    void CheckUpdatesReleased();
    // Writes "Maska" and "prozra4" together, as a normal close keeps them. A failure is shown
    // (once, with its reason); the close goes on all the same.
    void WriteCloseSettings();

    // Held for the run (the animation and update switches as read at start-up).
    bool MinimizeOnClose() const { return minimizeOnClose_; }
    bool AnimateSmiles() const { return animateSmiles_; }
    bool CheckUpdates() const { return checkUpdates_; }
    const QString& BackColorHex() const { return backColorHex_; }

signals:
    void boxColourChosen(const QColor& colour);

private:
    QWidget* window_;
    SettingsControls ui_;
    SettingsPageServices services_;
    SettingsStore& store_;
    std::unique_ptr<platform::ColorDialog> colorDialog_;
    bool minimizeOnClose_ = false;
    bool animateSmiles_ = false;
    bool checkUpdates_ = false;
    QString backColorHex_;
};

}  // namespace zelvor::app
