// The update check's side of the main window: the start-up check, the "Обновить" button and
// the manual check's watchdog.
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

#include "Potok_UpdateSmile.h"
#include "Unit1.h"
#include "core/CategoryList.h"
#include "core/Version.h"
#include "platform/Environment.h"
#include "platform/HandlerGuard.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "ui_Unit1.h"

namespace core = zelvor::core;
namespace platform = zelvor::platform;

void TForm1::ConnectUpdateCheck() {
    connect(Timer_obnovlenie, &QTimer::timeout, this,
            [this] { platform::RunGuarded([this] { Timer_obnovlenieTimer(); }); });
    connect(Timer_ChekUpdate, &QTimer::timeout, this,
            [this] { platform::RunGuarded([this] { Timer_ChekUpdateTimer(); }); });
    connect(ui->Button_obnov, &QPushButton::clicked, this,
            [this] { platform::RunGuarded([this] { Button_obnovClick(); }); });
}

void TForm1::Timer_obnovlenieTimer() {
    Timer_obnovlenie->stop();  // the start-up check runs once
    manualCheck_ = false;
    StartUpdateCheck();
}

void TForm1::Button_obnovClick() {
    manualCheck_ = true;
    StartUpdateCheck();
    Timer_ChekUpdate->setInterval(3000);
    Timer_ChekUpdate->start();
    // One manual check per run.
    ui->Button_obnov->setEnabled(false);
}

void TForm1::StartUpdateCheck() {
    UpdateCheckHost host{this, [this] { return manualCheck_; }, [this] { ShowUpToDate(); }};
    auto* worker = new TUpdateSmile(std::move(host),
                                    platform::SiteBase() + QStringLiteral("/update/update.txt"),
                                    tempDir_, updateTempName_);
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start(QThread::LowPriority);
    lastUpdateWorker_ = worker;
}

void TForm1::ShowUpToDate() {
    platform::ShowConfirmation(
        this, QStringLiteral("На данный момент установленная версия (%1) является самой новой.")
                  .arg(QString::fromLatin1(core::kProgramVersion)));
}

void TForm1::Timer_ChekUpdateTimer() {
    // The watchdog only looks at the local copy, which a worker puts in place whole once its
    // download is over; until then it keeps looking.
    const QString copy = tempDir_ + updateTempName_;
    if (!QFileInfo::exists(copy)) return;
    Timer_ChekUpdate->stop();
    const std::vector<std::string> lines = core::ReadCategoryList(platform::ToFsPath(copy));
    if (lines.size() != 1) {
        platform::ShowSystemBox(
            this, QStringLiteral("Ошибка"),
            QStringLiteral("При обновлении произошла ошибка! Возможно, вы отключены от интернета."),
            platform::MessageIcon::Error, false);
    }
}
