#pragma once
// The import window: a smiley pack (a phpBB package, a Pidgin theme, a KDE emoticon theme, an
// XMPP icon set, an Adium set or a folder of pictures, as a folder or a .zip) read and shown —
// its name, which the user may change, how many pictures it has, how many are hidden, which
// files it lacks — with the address its pictures are published under (a phpBB package's forum,
// from which "<forum>/images/smilies/" follows). "Импортировать" makes a new category of it, or
// adds its pictures to a category the user picks, on a thread of the window's own with a
// progress bar; the selector and the panel then follow at once.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <atomic>
#include <memory>
#include <optional>

#include "core/SmileyPack.h"
#include "platform/PackImport.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace zelvor::core {
class FileWriter;
}  // namespace zelvor::core

namespace zelvor::platform {
class MessagePresenter;
class SerialWorker;
}  // namespace zelvor::platform

namespace zelvor::forms {

class CategoryHost;

class ImportWindow : public QWidget {
    Q_OBJECT
public:
    // Reads the pack at `path`; of a pack that cannot be read the window keeps the reason
    // (ReadError()) and holds none (HasPack() false): whoever opened it says so. Messages go
    // through `messages`, the list file's write through `files`; both outlive the window.
    ImportWindow(CategoryHost& host, platform::MessagePresenter& messages, core::FileWriter& files,
                 const QString& path, QWidget* parent = nullptr);
    ~ImportWindow() override;

    bool HasPack() const { return pack_.has_value(); }
    const QString& ReadError() const { return readError_; }
    const core::SmileyPack* Pack() const { return pack_ ? &*pack_ : nullptr; }
    bool Importing() const { return importing_; }

    // "Импортировать".
    void Button_ImportClick();
    // For a script: imports into a new category at `address` with no question and no message;
    // `finished` tells what was done. A refusal of the address comes as a failure too.
    void ImportWithoutAsking(const QString& address);

signals:
    // The import has ended. `ok`: the category stands (its folder is `folder`); `report` says
    // what was done, or why nothing was.
    void finished(bool ok, const QString& folder, const QString& report);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowPack(const QString& path);
    void ShowAddress();
    void Start(const core::ImportChoice& choice);
    void Done(const std::optional<platform::ImportOutcome>& outcome, const QString& error);

    CategoryHost& host_;
    platform::MessagePresenter& messages_;
    core::FileWriter& files_;
    QString path_;
    std::unique_ptr<core::PackSource> source_;
    std::optional<core::SmileyPack> pack_;
    QString readError_;
    bool asking_ = true;
    bool importing_ = false;
    std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);

    QLabel* Label_PackFormat = nullptr;
    QLineEdit* Edit_PackName = nullptr;
    QLabel* Label_PackCounts = nullptr;
    QLabel* Label_PackMissing = nullptr;
    QComboBox* CB_ImportInto = nullptr;
    QLabel* Label_PackAddress = nullptr;
    QLineEdit* Edit_PackAddress = nullptr;
    QLabel* Label_AddressExample = nullptr;
    QProgressBar* ImportProgress = nullptr;
    QPushButton* Button_Import = nullptr;
    QPushButton* Button_CancelImport = nullptr;
    std::unique_ptr<platform::SerialWorker> worker_;  // last: ends first
};

// What an import did, in the words the window and `--import` report: the category, the
// pictures stored, hidden and missing, and each picture refused.
QString ImportReport(const platform::ImportOutcome& outcome);

}  // namespace zelvor::forms
