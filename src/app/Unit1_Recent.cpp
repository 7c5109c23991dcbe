// What the tray menu offers beyond "Закрыть": the codes copied last, showing or hiding the
// window, and the smileys' folder; and what screen readers are told: the controls' names and
// what was copied.
#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QStatusBar>

#include "Unit1.h"
#include "core/RecentCodes.h"
#include "core/Settings.h"
#include "platform/DesktopOpener.h"
#include "platform/HandlerGuard.h"
#include "platform/Paths.h"
#include "platform/SerialWorker.h"
#include "platform/TrayIcon.h"
#include "ui_Unit1.h"
#include "widgets/Accessibility.h"

namespace core = zelvor::core;
namespace platform = zelvor::platform;
namespace widgets = zelvor::widgets;

namespace {

// A long code is cut in the menu so that the menu stays narrow; a click copies it whole.
QString MenuText(const QString& code) {
    constexpr int kMaxShown = 60;
    QString shown = code.size() > kMaxShown ? code.left(kMaxShown - 1) + QChar(0x2026) : code;
    // "&" would otherwise mark the next letter as the item's shortcut.
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return shown;
}

}  // namespace

void TForm1::AddTrayMenuExtras() {
    // "Закрыть" stays the last item.
    RecentMenu = new QMenu(QStringLiteral("Недавние"), PM);
    RecentMenu->setObjectName(QStringLiteral("RecentMenu"));
    PM->insertMenu(N1, RecentMenu);
    connect(RecentMenu, &QMenu::aboutToShow, this,
            [this] { platform::RunGuarded([this] { FillRecentMenu(); }); });
    // An item so that the submenu is offered at all; the list itself is read from the settings
    // file only when the submenu opens, not at start-up.
    RecentMenu->addAction(QStringLiteral("(пусто)"))->setEnabled(false);

    auto* showHide = new QAction(QStringLiteral("Показать/Скрыть"), PM);
    showHide->setObjectName(QStringLiteral("ShowHideAction"));
    PM->insertAction(N1, showHide);
    connect(showHide, &QAction::triggered, this, [this] { ToggleFromCommand(); });

    auto* openFolder = new QAction(QStringLiteral("Открыть папку смайлов"), PM);
    openFolder->setObjectName(QStringLiteral("OpenSmileyFolderAction"));
    PM->insertAction(N1, openFolder);
    connect(openFolder, &QAction::triggered, this,
            [this] { platform::RunGuarded([this] { OpenSmileyFolder(); }); });
    PM->insertSeparator(N1);
}

const std::vector<std::string>& TForm1::RecentCodes() {
    if (!recentCodesRead_) {
        recentCodes_ = core::ReadRecentCodes(SettingsFile());
        recentCodesRead_ = true;
    }
    return recentCodes_;
}

void TForm1::FillRecentMenu() {
    RecentMenu->clear();
    const auto& recents = RecentCodes();
    if (recents.empty()) {
        QAction* none = RecentMenu->addAction(QStringLiteral("(пусто)"));
        none->setEnabled(false);
        return;
    }
    for (const std::string& recent : recents) {
        const QString code = QString::fromStdString(recent);
        QAction* item = RecentMenu->addAction(MenuText(code));
        item->setToolTip(code);
        connect(item, &QAction::triggered, this,
                [this, code] { platform::RunGuarded([&] { CopyRecentCode(code); }); });
    }
}

void TForm1::RememberCopiedCode(const QString& code) {
    recentCodes_ = core::AddRecentCode(RecentCodes(), code.toStdString());
    // Written on the settings writer's thread, with the same durable replacement, so that the
    // disk's flushes never hold up the click; every other use of the file waits for it first.
    // (The path alone: SettingsFile() would wait for the writes still running.)
    settingsWriter_->post(
        [file = platform::ToFsPath(programDir_ + QString::fromLatin1(core::kSettingsFileName)),
         entries = core::RecentCodeEntries(recentCodes_)] {
            core::ProfileFile settings(file);
            try {
                // One replacement of the file for the whole section; the settings' lines stay as
                // they are.
                settings.WriteTogether([&] {
                    for (const auto& [key, value] : entries) {
                        settings.WriteString(core::kRecentSection, key, value);
                    }
                });
            } catch (const std::exception&) {
                // The list is a convenience: a folder that cannot be written keeps it for this run
                // only, and a copy never fails or says more because of it.
            }
        });
}

void TForm1::CopyRecentCode(const QString& code) { PutCodeOnClipboard(code); }

void TForm1::OpenSmileyFolder() { platform::OpenLocalFile(programDir_ + QStringLiteral("im")); }

void TForm1::NameControlsForScreenReaders() {
    widgets::InstallAccessibility();
    // Without this the mask field and the slider would both be called after their group box.
    ui->EditMaska->setAccessibleName(ui->Label2->text());
    ui->TB->setAccessibleName(ui->Label3->text());
    ui->Button_cvet->setAccessibleDescription(ui->Label19->text());
    widgets::MarkAsLink(ui->Label16);
    widgets::MarkAsLink(ui->Label14);
    PM->setAccessibleName(QStringLiteral("Zelvor"));
}
