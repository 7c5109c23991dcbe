#include "TrayMenu.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QWidget>

#include "ProgramIcon.h"
#include "SettingsStore.h"
#include "core/RecentCodes.h"
#include "platform/DesktopOpener.h"
#include "platform/FirstFrame.h"
#include "platform/MenuText.h"
#include "platform/ProgramFolder.h"
#include "platform/TrayIcon.h"
#include "platform/TrayPresence.h"
#include "ui/GuardedConnect.h"

namespace zelvor::app {
namespace {

// A long code is cut in the menu so that the menu stays narrow; a click copies it whole.
QString MenuText(const QString& code) {
    constexpr int kMaxShown = 60;
    return code.size() > kMaxShown ? code.left(kMaxShown - 1) + QChar(0x2026) : code;
}

}  // namespace

TrayMenu::TrayMenu(QWidget* window, platform::MessagePresenter& messages,
                   platform::DesktopOpener& opener, platform::TrayPresence& tray,
                   const QString& programDir, SettingsStore& store)
    : QObject(window),
      window_(window),
      messages_(messages),
      opener_(opener),
      tray_(tray),
      programDir_(programDir),
      store_(store) {
    setObjectName(QStringLiteral("TrayMenu"));
    PM = new QMenu(window);
    PM->setObjectName(QStringLiteral("PM"));
    N1 = PM->addAction(QStringLiteral("Закрыть"));
    N1->setObjectName(QStringLiteral("N1"));
    connect(N1, &QAction::triggered, this, &TrayMenu::closeChosen);
    AddMenuExtras();
    // Screen readers hear the menu by the program's name.
    PM->setAccessibleName(QStringLiteral("Zelvor"));

    const QIcon icon = ProgramIcon();
    // The window manager takes every size of the window's icon, so it is handed over once the
    // window stands: the first frame does not wait for eight pictures to be read.
    platform::AfterFirstFrame(window, [window, icon] { window->setWindowIcon(icon); });
    ct_ = new platform::TrayIcon(window, icon, PM, &tray_);
    ct_->setObjectName(QStringLiteral("ct"));
    // The icon is in the notification area from the moment the window exists.
    ct_->show();
}

void TrayMenu::AddMenuExtras() {
    // "Закрыть" stays the last item.
    RecentMenu = new QMenu(QStringLiteral("Недавние"), PM);
    RecentMenu->setObjectName(QStringLiteral("RecentMenu"));
    PM->insertMenu(N1, RecentMenu);
    ui::ConnectGuarded(messages_, RecentMenu, &QMenu::aboutToShow, this, &TrayMenu::FillRecentMenu);
    // An item so that the submenu is offered at all; the list itself is filled in only when the
    // submenu opens.
    RecentMenu->addAction(QStringLiteral("(пусто)"))->setEnabled(false);

    auto* showHide = new QAction(QStringLiteral("Показать/Скрыть"), PM);
    showHide->setObjectName(QStringLiteral("ShowHideAction"));
    PM->insertAction(N1, showHide);
    ui::ConnectGuarded(messages_, showHide, &QAction::triggered, this, &TrayMenu::Toggle);

    auto* openFolder = new QAction(QStringLiteral("Открыть папку смайлов"), PM);
    openFolder->setObjectName(QStringLiteral("OpenSmileyFolderAction"));
    PM->insertAction(N1, openFolder);
    ui::ConnectGuarded(messages_, openFolder, &QAction::triggered, this,
                       &TrayMenu::OpenSmileyFolder);

    auto* shortcut = new QAction(QStringLiteral("Сочетание клавиш…"), PM);
    shortcut->setObjectName(QStringLiteral("ShortcutSettingsAction"));
    PM->insertAction(N1, shortcut);
    connect(shortcut, &QAction::triggered, this, &TrayMenu::shortcutSettingsChosen);

    auto* importPack = new QAction(QStringLiteral("Импорт набора…"), PM);
    importPack->setObjectName(QStringLiteral("ImportPackAction"));
    PM->insertAction(N1, importPack);
    connect(importPack, &QAction::triggered, this, &TrayMenu::importChosen);
    PM->insertSeparator(N1);
}

void TrayMenu::Show() {
    ct_->show();
    ct_->setHint(QStringLiteral("Zelvor"));
}

void TrayMenu::Click() {
    if (ct_->isApplicationVisible()) {
        ct_->hideApplication();
    } else {
        ct_->showApplication();
    }
}

void TrayMenu::Toggle() {
    if (window_->isVisible() && !window_->isMinimized()) {
        ct_->hideApplication();
    } else {
        ct_->showApplication();
    }
}

void TrayMenu::ShowFromSecondStart() {
    // With a tray the second start ends silently, as it always did: the icon is the way back.
    if (ct_->trayAvailable()) return;
    ct_->showApplication();
}

void TrayMenu::ShowWindow() { ct_->showApplication(); }

void TrayMenu::StartHidden() { ct_->startHidden(); }

void TrayMenu::HideApplication() { ct_->hideApplication(); }

const std::vector<std::string>& TrayMenu::RecentCodes() {
    if (!recentCodesRead_) {
        recentCodes_ = store_.StartupRecentCodes();
        recentCodesRead_ = true;
    }
    return recentCodes_;
}

void TrayMenu::FillRecentMenu() {
    RecentMenu->clear();
    const auto& recents = RecentCodes();
    if (recents.empty()) {
        QAction* none = RecentMenu->addAction(QStringLiteral("(пусто)"));
        none->setEnabled(false);
        return;
    }
    for (const std::string& recent : recents) {
        const QString code = QString::fromStdString(recent);
        // Read as the code on every host: "&" or "_" would otherwise mark a shortcut letter.
        QAction* item = RecentMenu->addAction(platform::MenuItemText(RecentMenu, MenuText(code)));
        item->setToolTip(code);
        ui::ConnectGuarded(messages_, item, &QAction::triggered, this,
                           [this, code] { emit recentChosen(code); });
    }
}

void TrayMenu::Remember(const QString& code) {
    recentCodes_ = core::AddRecentCode(RecentCodes(), code.toStdString());
    // Written on the settings writer's thread, with the same durable replacement, so that the
    // disk's flushes never hold up the click; every other use of the file waits for it first.
    store_.WriteLater([entries = core::RecentCodeEntries(recentCodes_)](core::ProfileFile& file) {
        for (const auto& [key, value] : entries) file.WriteString(core::kRecentSection, key, value);
    });
}

void TrayMenu::OpenSmileyFolder() {
    platform::OpenLocalFile(opener_, messages_, platform::SmileysFolderPath(programDir_));
}

}  // namespace zelvor::app
