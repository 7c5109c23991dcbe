#pragma once
// One update check: downloads the update descriptor, puts it in place as the local copy in the
// temporary folder and compares the published version with the program's own. It shows
// nothing: what it came to is handed back as an outcome, and the window tells the user.
//
// Main thread only. The download is asynchronous (the event loop goes on meanwhile); no thread
// of its own is made, so nothing has to be joined, and destroying the check abandons its
// download at once.
#include <memory>
#include <optional>

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QString>

namespace zelvor::platform {
class HttpClient;
class HttpRequest;
struct HttpAnswer;
}  // namespace zelvor::platform

// What one check came to.
struct UpdateOutcome {
    enum class Verdict {
        Nothing,   // no copy could be stored, or its first line is not a version: nothing to say
        Newer,     // the published version is newer than the program's own
        NotNewer,  // the program's own version is the newest
    };
    bool manual = false;  // the check was started by the user
    bool stored = false;  // its answer (an empty one when none came) was put in place
    bool empty = true;    // no answer came, or an empty one
    // What was stored holds exactly one line, the one kind of copy the watchdog says nothing of.
    bool oneLine = false;
    Verdict verdict = Verdict::Nothing;
    // The descriptor's first line; for a newer version, the question put to the user.
    QString descriptorLine;
    // For a newer version: the download address, when the line holds one.
    std::optional<QString> address;
};
Q_DECLARE_METATYPE(UpdateOutcome)

class TUpdateSmile : public QObject {
    Q_OBJECT
public:
    // `descriptorAddress` is the descriptor's web address; the local copy is `tempDir` (ending
    // with "/") + `updateTempName`. Without a `tempDir` (no safe folder for the copy) no
    // download is made. `manual`: the check was started by the user.
    TUpdateSmile(zelvor::platform::HttpClient& http, QString descriptorAddress, QString tempDir,
                 QString updateTempName, bool manual, QObject* parent = nullptr);
    ~TUpdateSmile() override;

    // Starts the check; `finished` follows once, from the event loop.
    void Start();

signals:
    void finished(const UpdateOutcome& outcome);

private:
    // The answer is in: stores it whole as the local copy (an empty one when the answer is
    // missing, cut short or beyond the bounds) and judges what was stored.
    void AnswerIn(const zelvor::platform::HttpAnswer& answer);
    // The bytes this check put in place: a check running beside it may already have replaced
    // the local copy with its own.
    void Judge(const QByteArray& stored);
    void Finish();

    zelvor::platform::HttpClient& http_;
    const QString descriptorAddress_;
    const QString tempDir_;
    const QString updateTempName_;
    const QString agent_;
    std::unique_ptr<zelvor::platform::HttpRequest> request_;
    UpdateOutcome outcome_;
    bool started_ = false;
};
