// The settings page's colour and switches, and the about page's links and help.
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>

#include "Unit1.h"
#include "core/Colour.h"
#include "core/Error.h"
#include "core/Settings.h"
#include "platform/ColorDialog.h"
#include "platform/DesktopOpener.h"
#include "platform/Environment.h"
#include "platform/HandlerGuard.h"
#include "platform/Messages.h"
#include "platform/MouseRelease.h"
#include "platform/OneLineEdit.h"
#include "ui_Unit1.h"
#include "widgets/ScrollBox.h"

namespace core = zelvor::core;
namespace platform = zelvor::platform;

namespace {

const QString kRestartMessage =
    QStringLiteral("Для вступления изменений в силу, необходимо перезапустить программу.");

core::Colour ToColour(const QColor& colour) {
    return static_cast<core::Colour>(colour.red()) |
           (static_cast<core::Colour>(colour.green()) << 8) |
           (static_cast<core::Colour>(colour.blue()) << 16);
}

}  // namespace

QString TForm1::SmileySourceAddress() { return platform::SiteBase() + QStringLiteral("/im/"); }

void TForm1::ConnectSettingsAndAbout() {
    colorDialog_ = std::make_unique<platform::ColorDialog>(this);
    // A longer mask would come back cut at the next start.
    platform::KeepToOneLine(
        ui->EditMaska, static_cast<int>(core::kMaxProfileValueLength),
        QStringLiteral("Маска не может быть длиннее %1 символов: более длинная не сохранится.")
            .arg(core::kMaxProfileValueLength));

    connect(ui->Button_cvet, &QPushButton::clicked, this,
            [this] { platform::RunGuarded([this] { Button_cvetClick(); }); });
    // These two boxes answer the mouse only; the keyboard toggles them without writing.
    platform::OnMouseRelease(ui->animaciya, [this](QMouseEvent*) {
        platform::RunGuarded([this] { animaciyaMouseUp(); });
    });
    platform::OnMouseRelease(ui->obnovlen, [this](QMouseEvent*) {
        platform::RunGuarded([this] { obnovlenMouseUp(); });
    });

    platform::OnLeftClick(ui->Label16,
                          [this] { platform::RunGuarded([this] { Label16Click(); }); });
    platform::OnLeftClick(ui->Label14,
                          [this] { platform::RunGuarded([this] { Label14Click(); }); });
    connect(ui->JvXPButton2, &QPushButton::clicked, this,
            [this] { platform::RunGuarded([this] { JvXPButton2Click(); }); });
}

void TForm1::Button_cvetClick() {
    const std::optional<QColor> chosen = colorDialog_->Execute();
    if (!chosen) return;
    panel_->Box()->setBoxColour(*chosen);
    const core::Colour colour = ToColour(*chosen);
    // A stored colour that cannot be read differs from every colour: the choice replaces it.
    bool differs = true;
    try {
        differs = colour != core::HexRGBToColor(backColorHex_.toStdString());
    } catch (const core::Error&) {
    }
    if (!differs) return;
    backColorHex_ = QString::fromStdString(core::ColorToHexRGB(colour));
    SettingsFile().WriteString(core::kSettingsSection, core::kKeyBackColor,
                               backColorHex_.toStdString());
}

void TForm1::animaciyaMouseUp() {
    // A left click has just toggled the box; any other button leaves it and writes the same
    // value again. The running panel keeps the value read at start-up.
    const bool on = ui->animaciya->isChecked();
    SettingsFile().WriteBool(core::kSettingsSection, core::kKeyAnimate, on);
    ui->animaciya->setChecked(on);
    platform::ShowPlain(this, kRestartMessage);
}

void TForm1::obnovlenMouseUp() {
    const bool on = ui->obnovlen->isChecked();
    SettingsFile().WriteBool(core::kSettingsSection, core::kKeyCheckUpdates, on);
    ui->obnovlen->setChecked(on);
}

void TForm1::Label16Click() { platform::OpenAddress(platform::SiteBase()); }

void TForm1::Label14Click() { platform::OpenAddress(SmileySourceAddress()); }

void TForm1::JvXPButton2Click() {
    const QString path = QDir::toNativeSeparators(programDir_ + QStringLiteral("Help.chm"));
    if (!QFileInfo(path).isFile()) {
        platform::ShowError(this, QStringLiteral("Файл помощи \"%1\" не найден.").arg(path));
        return;
    }
    // Where the desktop has no viewer for the help file, the same pages open in the browser.
    const QString pages = programDir_ + QStringLiteral("help/index.html");
    if (!platform::CurrentDesktopOpener().hasChmViewer() && QFileInfo(pages).isFile()) {
        platform::OpenLocalFile(QDir::toNativeSeparators(pages));
        return;
    }
    platform::OpenLocalFile(path);
}
