#pragma once
// The update check's side of the main window: the start-up check (`Timer_obnovlenie`, once,
// 4 s after start-up when the setting asks for it), the "Обновить" button (once per run) and
// the manual check's watchdog (`Timer_ChekUpdate`, every 3 s), which looks at the local copy
// of the answer.
//
// Each check is a TUpdateSmile of its own, owned here, with its own manual flag and its own
// outcome, so overlapping checks each give their own answer. Everything runs on the main
// thread: a check downloads asynchronously and hands its outcome back through a queued signal,
// and the messages are shown here once it has. Destroying this object (with the window)
// abandons the checks under way at once: their downloads are closed and they say nothing.
#include <memory>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractButton;
class QTimer;
class QWidget;
class TUpdateSmile;
struct UpdateOutcome;

namespace zelvor::platform {
class DesktopOpener;
class HttpClient;
class MessagePresenter;
class ProgramEnvironment;
}  // namespace zelvor::platform

namespace zelvor::app {

// What the update check asks of the desktop; each outlives the checks.
struct UpdateChecksServices {
    zelvor::platform::HttpClient& http;                 // the descriptor's download
    zelvor::platform::MessagePresenter& messages;       // the outcome and the errors
    zelvor::platform::DesktopOpener& opener;            // the download page, when asked for
    zelvor::platform::ProgramEnvironment& environment;  // the site the descriptor is on
};

class UpdateChecks final : public QObject {
    Q_OBJECT
public:
    // `owner`: the window, owner of every message, and this object's parent. `button`: the
    // "Обновить" button, which starts the manual check.
    UpdateChecks(QWidget* owner, QAbstractButton* button, const UpdateChecksServices& services);
    ~UpdateChecks() override;

    // Where the local copy of the answer is kept: `tempDir` (ending with "/", or "" when no
    // safe folder could be had, and then there is no copy and no download) + `updateTempName`.
    void SetCopyLocation(QString tempDir, QString updateTempName);

    // The start-up check: armed with 4000 ms, or not at all.
    void ArmStartupCheck();
    void StopStartupCheck();
    // The program ends: a check whose question is still up does nothing more once it is
    // answered (the program once ended at that moment, and the copy stayed as it was).
    void ProgramEnding() { ending_ = true; }

    // The handlers.
    void Timer_obnovlenieTimer();
    void Button_obnovClick();
    void Timer_ChekUpdateTimer();

signals:
    // A check is over: what it had to say has been said (and answered).
    void checkEnded();

private:
    friend struct UpdateChecksProbe;

    void StartUpdateCheck(bool manual);
    void CheckFinished(TUpdateSmile* check, const UpdateOutcome& outcome);
    // A check has judged the answer it put in place as the local copy.
    void UpdateAnswerJudged();
    // A check the user started found no version to compare: it still ends in a message.
    void TellNoVersion(const UpdateOutcome& outcome);

    QPointer<QWidget> owner_;
    QPointer<QAbstractButton> button_;
    UpdateChecksServices services_;
    QTimer* Timer_obnovlenie = nullptr;
    QTimer* Timer_ChekUpdate = nullptr;
    QString tempDir_;
    QString updateTempName_;
    bool ending_ = false;
    std::vector<std::unique_ptr<TUpdateSmile>> checks_;  // under way, oldest first
};

}  // namespace zelvor::app
