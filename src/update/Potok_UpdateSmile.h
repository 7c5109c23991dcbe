#pragma once
// The update worker: downloads the update descriptor into the temporary folder, compares the
// published version with the program's own and asks or informs the user. It runs beside the
// main thread; everything it shows goes through the main thread, and it waits for the answer.
#include <functional>

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QThread>
#include <QWidget>

// What a worker needs of the main window.
struct UpdateCheckHost {
    // The main window: the owner of every message, and the context of every call the worker
    // hands to the main thread (once it is gone, those calls are dropped).
    QPointer<QWidget> owner;
    // Main thread only: whether the latest check was started by the user.
    std::function<bool()> manualCheck;
    // Main thread only: the newest-version message.
    std::function<void()> showUpToDate;
    // Main thread only: the worker has put its answer in place as the local copy and has
    // judged it (whatever came of it).
    std::function<void()> answerJudged;
};

class TUpdateSmile : public QThread {
    Q_OBJECT
public:
    // Created on the main thread, not yet started. `descriptorAddress` is the descriptor's web
    // address; the local copy is `tempDir` (ending with "/") + `updateTempName`. Without a
    // `tempDir` (no safe folder for the copy) no download is made.
    TUpdateSmile(UpdateCheckHost host, QString descriptorAddress, QString tempDir,
                 QString updateTempName);

    // First the descriptor's first line, then the question put to the user. Read it only
    // once the worker has finished.
    const QString& DescriptorLine() const { return descriptorLine_; }

    // Worker thread: one GET of `address`, stored whole as tempDir + `name`. An address that
    // cannot be read, or an answer cut short or beyond the bounds, leaves an empty copy. False
    // when the copy cannot be written or there is no folder for it.
    bool DownloadToTemp(const QString& address, const QString& name);

protected:
    void run() override;

private:
    void Execute();
    // Main thread: hands the address to the desktop's opener when it is a web address, else
    // tells the user why nothing is opened.
    void OpenDownloadAddress(const QString* address);

    const UpdateCheckHost host_;
    const QPointer<QObject> context_;  // the owner, as the worker may copy it
    const QString descriptorAddress_;
    const QString tempDir_;
    const QString updateTempName_;
    const QString agent_;
    QString descriptorLine_;
    QByteArray downloaded_;  // what DownloadToTemp put in place
};
