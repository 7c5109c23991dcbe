#include "UpdateChecks.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include <QAbstractButton>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include "Potok_UpdateSmile.h"
#include "UpdateAnswer.h"
#include "core/SiteAddress.h"
#include "core/UpdateCheck.h"
#include "platform/BoundedRead.h"
#include "platform/Environment.h"
#include "platform/HttpDownload.h"
#include "platform/Messages.h"
#include "ui/GuardedConnect.h"

namespace zelvor::app {
namespace {

const QString kErrorCaption = QStringLiteral("Ошибка");
const QString kConnectionProblem =
    QStringLiteral("При обновлении произошла ошибка! Возможно, вы отключены от интернета.");
const QString kAnswerUnreadable =
    QStringLiteral("При обновлении произошла ошибка! Не удалось прочитать ответ сервера.");

}  // namespace

UpdateChecks::UpdateChecks(QWidget* owner, QAbstractButton* button,
                           const UpdateChecksServices& services)
    : QObject(owner), owner_(owner), button_(button), services_(services) {
    setObjectName(QStringLiteral("UpdateChecks"));
    Timer_obnovlenie = new QTimer(this);
    Timer_obnovlenie->setObjectName(QStringLiteral("Timer_obnovlenie"));
    Timer_obnovlenie->setSingleShot(true);
    Timer_ChekUpdate = new QTimer(this);
    Timer_ChekUpdate->setObjectName(QStringLiteral("Timer_ChekUpdate"));
    Timer_ChekUpdate->setInterval(3000);
    ui::ConnectGuarded(services_.messages, Timer_obnovlenie, &QTimer::timeout, this,
                       &UpdateChecks::Timer_obnovlenieTimer);
    ui::ConnectGuarded(services_.messages, Timer_ChekUpdate, &QTimer::timeout, this,
                       &UpdateChecks::Timer_ChekUpdateTimer);
    if (button_) {
        ui::ConnectGuarded(services_.messages, button_.data(), &QAbstractButton::clicked, this,
                           &UpdateChecks::Button_obnovClick);
    }
}

// The checks under way go first: each closes its download and reports nothing.
UpdateChecks::~UpdateChecks() { checks_.clear(); }

void UpdateChecks::SetCopyLocation(QString tempDir, QString updateTempName) {
    tempDir_ = std::move(tempDir);
    updateTempName_ = std::move(updateTempName);
}

void UpdateChecks::ArmStartupCheck() {
    Timer_obnovlenie->setInterval(4000);
    Timer_obnovlenie->start();
}

void UpdateChecks::StopStartupCheck() { Timer_obnovlenie->stop(); }

void UpdateChecks::Timer_obnovlenieTimer() {
    Timer_obnovlenie->stop();  // the start-up check runs once
    StartUpdateCheck(false);
}

void UpdateChecks::Button_obnovClick() {
    StartUpdateCheck(true);
    Timer_ChekUpdate->setInterval(3000);
    Timer_ChekUpdate->start();
    // One manual check per run.
    if (button_) button_->setEnabled(false);
}

void UpdateChecks::StartUpdateCheck(bool manual) {
    auto check = std::make_unique<TUpdateSmile>(
        services_.http,
        QString::fromStdString(
            core::UpdateDescriptorAddress(services_.environment.siteBase().toStdString())),
        tempDir_, updateTempName_, manual);
    TUpdateSmile* started = check.get();
    // Queued: the messages are shown from the event loop, never inside the download's own
    // signal.
    connect(
        started, &TUpdateSmile::finished, this,
        [this, started](const UpdateOutcome& outcome) { CheckFinished(started, outcome); },
        Qt::QueuedConnection);
    checks_.push_back(std::move(check));
    started->Start();
}

void UpdateChecks::CheckFinished(TUpdateSmile* check, const UpdateOutcome& outcome) {
    const auto it = std::find_if(checks_.begin(), checks_.end(),
                                 [check](const auto& owned) { return owned.get() == check; });
    if (it == checks_.end()) return;
    // Over: its download has reported, and the outcome is this call's own copy.
    checks_.erase(it);
    // The question is modal: whatever the user does meanwhile may take the window, and this
    // object with it, away.
    const QPointer<UpdateChecks> self(this);
    // Whatever goes wrong in telling ends it without a further message.
    try {
        if (outcome.manual && outcome.verdict == UpdateOutcome::Verdict::Nothing && !ending_) {
            TellNoVersion(outcome);
        } else if (outcome.stored) {
            TellUpdateOutcome(outcome, owner_, services_.messages, services_.opener);
        }
    } catch (...) {
    }
    if (!self) return;
    if (outcome.stored) {
        if (ending_) return;
        UpdateAnswerJudged();
    }
    emit checkEnded();
}

void UpdateChecks::TellNoVersion(const UpdateOutcome& outcome) {
    // The watchdog says the connection failed when it finds a copy that is not one line; that
    // it will, as long as it still waits. Anything else is said here, and the watchdog has
    // nothing left to say.
    if (outcome.stored && !outcome.oneLine && Timer_ChekUpdate->isActive()) return;
    Timer_ChekUpdate->stop();
    platform::ShowSystemBox(
        services_.messages, owner_, kErrorCaption,
        outcome.stored && outcome.empty ? kConnectionProblem : kAnswerUnreadable,
        platform::MessageIcon::Error, platform::MessageButtons::Ok);
}

void UpdateChecks::UpdateAnswerJudged() {
    // While the watchdog waits, the copy is its to judge; otherwise nothing will look at it
    // again, and a copy left behind would stand for the answer of a later check.
    if (!Timer_ChekUpdate->isActive()) QFile::remove(tempDir_ + updateTempName_);
}

void UpdateChecks::Timer_ChekUpdateTimer() {
    // The watchdog only looks at the local copy, which a check puts in place whole once its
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
    if (!core::IsOneLineDescriptor(std::string_view(bytes->constData(), bytes->size()))) {
        platform::ShowSystemBox(services_.messages, owner_, kErrorCaption, kConnectionProblem,
                                platform::MessageIcon::Error, platform::MessageButtons::Ok);
    }
}

}  // namespace zelvor::app
