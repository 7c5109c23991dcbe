#pragma once
// Puts a smiley's code on the clipboard: the mask in "EditMaska" with its first "*" replaced by
// the smiley's address. The status bar then says what was copied (screen readers hear it too)
// for as long as the clipboard still holds it: the 1 s watch "Timer" looks.
#include <QObject>
#include <QString>

#include "SmileSource.h"

class QLineEdit;
class QStatusBar;
class QTimer;

namespace zelvor::platform {
class ClipboardAccess;
class MessagePresenter;
}  // namespace zelvor::platform

namespace zelvor::app {

class SmilePanel;

class CodeCopier : public QObject {
    Q_OBJECT
public:
    CodeCopier(const SmilePanel& panel, const QLineEdit& mask, QStatusBar& status,
               platform::ClipboardAccess& clipboard, platform::MessagePresenter& messages,
               QObject* parent = nullptr);

    // The code of cell k under the mask as it reads now.
    QString CodeFor(int k) const;
    // Copies cell k's code; a cell with nothing behind it copies nothing.
    void CopySmileCode(int k);
    // Puts `code` on the clipboard with the status text and the watch; `remember` asks for it
    // to be kept among the recent codes. A clipboard that cannot be opened throws and changes
    // nothing else.
    void PutCode(const QString& code, bool remember = true);
    // Cell k's picture as its own data (a GIF as image/gif), a file, the image and an HTML picture
    // of its hosted address; the status bar names the file.
    void CopyPicture(int k);
    // The watch's tick: the status clears once the clipboard holds something else.
    void TimerTimer();

signals:
    // A code has been copied that the recent codes are to keep.
    void codeToRemember(const QString& code);
    // A smiley's code has been copied: one more use of it.
    void smileUsed(const SmileSource& source);

private:
    // The code of a smiley at `address` under the mask as it reads now.
    QString CodeAt(const QString& address) const;
    void ShowCopied(const QString& shown, const QString& clipboardText);

    const SmilePanel& panel_;
    const QLineEdit& mask_;
    QStatusBar& status_;
    platform::ClipboardAccess& clipboard_;
    QTimer* Timer = nullptr;
    QString lastCopiedText_;
};

}  // namespace zelvor::app
