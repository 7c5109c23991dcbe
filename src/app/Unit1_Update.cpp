// The update check's side of the main window: the start-up check, the "Обновить" button and
// the manual check's watchdog.
#include <optional>
#include <string_view>

#include <QFile>
#include <QPushButton>
#include <QTimer>

#include "Potok_UpdateSmile.h"
#include "Unit1.h"
#include "core/CategoryList.h"
#include "core/Version.h"
#include "platform/BoundedRead.h"
#include "platform/Environment.h"
#include "platform/HandlerGuard.h"
#include "platform/HttpDownload.h"
#include "platform/Messages.h"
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
    UpdateCheckHost host{this, [this] { return manualCheck_; }, [this] { ShowUpToDate(); },
                         [this] { UpdateAnswerJudged(); }};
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

void TForm1::UpdateAnswerJudged() {
    // While the watchdog waits, the copy is its to judge; otherwise nothing will look at it
    // again, and a copy left behind would stand for the answer of a later check.
    if (!Timer_ChekUpdate->isActive()) QFile::remove(tempDir_ + updateTempName_);
}

void TForm1::Timer_ChekUpdateTimer() {
    // The watchdog only looks at the local copy, which a worker puts in place whole once its
    // download is over; until then it keeps looking. What stands at the copy's name and is not
    // an ordinary file of at most a download's size cannot be an answer: it is waited past.
    if (tempDir_.isEmpty()) return;
    const QString copy = tempDir_ + updateTempName_;
    const std::optional<QByteArray> bytes =
        platform::ReadOrdinaryFile(copy, platform::kHttpMaxBytes);
    if (!bytes) return;
    Timer_ChekUpdate->stop();
    // Judged once: the next check starts from no copy.
    QFile::remove(copy);
    const std::vector<std::string> lines =
        core::SplitLinesAsList(std::string_view(bytes->constData(), bytes->size()));
    if (lines.size() != 1) {
        platform::ShowSystemBox(
            this, QStringLiteral("Ошибка"),
            QStringLiteral("При обновлении произошла ошибка! Возможно, вы отключены от интернета."),
            platform::MessageIcon::Error, false);
    }
}
