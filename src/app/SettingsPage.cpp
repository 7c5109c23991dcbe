#include "SettingsPage.h"

#include "SettingsStore.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "core/Colour.h"
#include "core/Error.h"
#include "core/Settings.h"
#include "core/TextFile.h"
#include "forms/RestartNeeded.h"
#include "platform/Autostart.h"
#include "platform/ColorDialog.h"
#include "platform/Environment.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/SystemText.h"
#include "platform/WindowServices.h"
#include "ui/OneLineEdit.h"

namespace zelvor::app {
namespace {

core::Colour ToColour(const QColor& colour) {
    return static_cast<core::Colour>(colour.red()) |
           (static_cast<core::Colour>(colour.green()) << 8) |
           (static_cast<core::Colour>(colour.blue()) << 16);
}

}  // namespace

SettingsPage::SettingsPage(QWidget* window, const SettingsControls& controls,
                           const SettingsPageServices& services, SettingsStore& store)
    : QObject(window),
      window_(window),
      ui_(controls),
      services_(services),
      store_(store),
      colorDialog_(std::make_unique<platform::ColorDialog>(window, services.colours)) {
    setObjectName(QStringLiteral("SettingsPage"));
    // A longer mask would come back cut at the next start.
    ui::KeepToOneLine(
        ui_.EditMaska, static_cast<int>(core::kMaxProfileValueLength),
        QStringLiteral("Маска не может быть длиннее %1 символов: более длинная не сохранится.")
            .arg(core::kMaxProfileValueLength));
    // Without this the mask field and the slider would both be called after their group box.
    ui_.EditMaska->setAccessibleName(ui_.Label2->text());
    ui_.TB->setAccessibleName(ui_.Label3->text());
    ui_.Button_cvet->setAccessibleDescription(ui_.Label19->text());
}

SettingsPage::~SettingsPage() = default;

void SettingsPage::ReadStartupSettings() {
    // A pipe or a device at the file's name is never read (it could hold the start up for
    // good): the settings are the defaults, and the user is told so here, once.
    if (core::IsThereButNotOrdinaryFile(platform::ToFsPath(store_.Path()))) {
        platform::ShowError(services_.messages, window_,
                            QStringLiteral("Файл \"Zelvor.ini\" не является обычным файлом, "
                                           "поэтому настройки взяты по умолчанию."));
    }
    const core::Settings& settings = store_.StartupSettings();
    // The slider keeps the value within 50..255; a change from its designed position applies
    // the opacity at once.
    ui_.TB->setValue(settings.opacity);
    ui_.EditMaska->setText(QString::fromStdString(settings.mask));
    minimizeOnClose_ = settings.minimizeOnClose;
    animateSmiles_ = settings.animate;
    checkUpdates_ = settings.checkUpdates;
    backColorHex_ = QString::fromStdString(settings.backColorHex);
}

void SettingsPage::ShowStartupSwitches() {
    ui_.animaciya->setChecked(animateSmiles_);
    ui_.obnovlen->setChecked(checkUpdates_);
}

void SettingsPage::ShowAutostartAndHideOnClose() {
    ui_.a_z->setChecked(services_.autostart.isOn());
    ui_.svora4_close->setChecked(minimizeOnClose_);
}

void SettingsPage::ApplyTransparency() {
    services_.opacity.setAlpha(window_, ui_.TB->value() & 0xFF);
}

void SettingsPage::ChooseColour() {
    const std::optional<QColor> chosen = colorDialog_->Execute();
    if (!chosen) return;
    emit boxColourChosen(*chosen);
    const core::Colour colour = ToColour(*chosen);
    // A stored colour that cannot be read differs from every colour: the choice replaces it.
    bool differs = true;
    try {
        differs = colour != core::HexRGBToColor(backColorHex_.toStdString());
    } catch (const core::Error&) {
    }
    if (!differs) return;
    backColorHex_ = QString::fromStdString(core::ColorToHexRGB(colour));
    store_.File().WriteString(core::kSettingsSection, core::kKeyBackColor,
                              backColorHex_.toStdString());
}

void SettingsPage::AutostartClicked() {
    const std::optional<QString> kept =
        services_.autostart.set(ui_.a_z->isChecked(), services_.environment.executablePath());
    // The box keeps the user's choice; what stays on is said.
    if (kept) {
        platform::ShowInformation(
            services_.messages, window_,
            QStringLiteral("Автозагрузка программы для всех пользователей компьютера записана в "
                           "%1, и убрать её оттуда может только администратор: программа "
                           "по-прежнему будет запускаться вместе с Windows.")
                .arg(*kept));
    }
}

void SettingsPage::HideOnCloseClicked() {
    const bool on = ui_.svora4_close->isChecked();
    store_.File().WriteBool(core::kSettingsSection, core::kKeyMinimizeOnClose, on);
    minimizeOnClose_ = on;
}

void SettingsPage::AnimateReleased() {
    // A left click has just toggled the box; any other button leaves it and writes the same
    // value again. The running panel keeps the value read at start-up.
    const bool on = ui_.animaciya->isChecked();
    store_.File().WriteBool(core::kSettingsSection, core::kKeyAnimate, on);
    ui_.animaciya->setChecked(on);
    forms::ShowRestartNeeded(services_.messages, window_);
}

void SettingsPage::CheckUpdatesReleased() {
    const bool on = ui_.obnovlen->isChecked();
    store_.File().WriteBool(core::kSettingsSection, core::kKeyCheckUpdates, on);
    ui_.obnovlen->setChecked(on);
}

void SettingsPage::WriteCloseSettings() {
    core::ProfileFile settings = store_.File();
    try {
        // Both keys in one replacement of the file: both are kept, or neither.
        settings.WriteTogether([&] {
            // An emptied mask keeps the stored one.
            if (!ui_.EditMaska->text().isEmpty()) {
                settings.WriteString(core::kSettingsSection, core::kKeyMask,
                                     ui_.EditMaska->text().toStdString());
            }
            settings.WriteInteger(core::kSettingsSection, core::kKeyOpacity, ui_.TB->value());
        });
    } catch (const core::WriteError& error) {
        // The system's text for the reason is in its own code page.
        platform::ShowStandardError(
            services_.messages, QString::fromStdString(error.what()) + QStringLiteral(".\n") +
                                    QString::fromStdString(platform::ErrorText(error.reason())));
    } catch (const std::exception& error) {
        platform::ShowStandardError(services_.messages, QString::fromStdString(error.what()));
    }
}

}  // namespace zelvor::app
