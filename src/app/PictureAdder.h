#pragma once
// Bringing the user's own pictures into the shown category: files, folders or .zip archives
// dropped onto the smiley box or picked in "Добавить картинки…", and "Убрать из категории".
// The pictures are checked (the panel's caps and decoder budget) and copied into the
// category's folder on a thread of the adder's own, with a progress bar for many; the panel is
// built again once they are in, and every picture refused is listed in one box at the end.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "core/CategoryList.h"

class QEvent;
class QProgressDialog;
class QWidget;

namespace zelvor::core {
class FileWriter;
}  // namespace zelvor::core

namespace zelvor::platform {
class FileChooser;
class MessagePresenter;
class SerialWorker;
}  // namespace zelvor::platform

namespace zelvor::widgets {
class ScrollBox;
}  // namespace zelvor::widgets

namespace zelvor::app {

class SmilePanel;

// One picture that was not added, and why, in the words the box shows.
struct Refusal {
    QString name;
    QString reason;
};

class PictureAdder : public QObject {
    Q_OBJECT
public:
    // From this many pictures on, a progress bar shows how far the adding is.
    static constexpr int kProgressFrom = 10;
    // At most this many files are taken from one drop; the rest are refused.
    // (Each folder or archive is bounded by the pack limits as well.)
    static constexpr int kMaxFiles = 10000;

    // `showAgain` builds the panel again for the chosen category (the window's own build).
    // `writer` writes the category's keywords.txt (on the adder's thread).
    PictureAdder(SmilePanel& panel, const std::vector<core::CategoryRecord>& categories,
                 const QString& programDir, platform::MessagePresenter& messages,
                 platform::FileChooser& chooser, core::FileWriter& writer,
                 std::function<void()> showAgain, QObject* parent = nullptr);
    ~PictureAdder() override;

    // Adds `paths` (picture files, folders of them, .zip archives) to the category the panel
    // shows. Returns at once; the work goes on off the window's thread.
    void Add(const QStringList& paths);
    // "Добавить картинки…": the file dialog, then Add.
    void ChooseAndAdd();
    // "Убрать из категории": after the user's yes, the picture of cell k leaves its folder.
    void Remove(int k);

    // Whether adding is under way.
    bool Busy() const { return running_ > 0; }

signals:
    // An adding has ended: the panel has been built again and the refusals (if any) shown.
    void added(const QStringList& names, const std::vector<Refusal>& refusals);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Job;
    void Decorate(widgets::ScrollBox* box);
    // On the adder's thread: checks and stores every picture of the job.
    static void AddAll(Job& job, core::FileWriter& writer, const std::function<bool()>& stopped);
    void Progress(const std::shared_ptr<Job>& job, int done, int total);
    void Finish(const std::shared_ptr<Job>& job);

    SmilePanel& panel_;
    const std::vector<core::CategoryRecord>& categories_;
    QString programDir_;
    platform::MessagePresenter& messages_;
    platform::FileChooser& chooser_;
    core::FileWriter& writer_;
    std::function<void()> showAgain_;
    QPointer<QWidget> viewport_;  // of the box now shown, which takes the drops
    std::shared_ptr<std::atomic<bool>> ending_ = std::make_shared<std::atomic<bool>>(false);
    int running_ = 0;
    std::unique_ptr<platform::SerialWorker> worker_;  // last: ends first
};

}  // namespace zelvor::app
