#include "PictureAdder.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QProgressDialog>
#include <QTimer>
#include <QUrl>

#include "CategoryCatalog.h"
#include "SmilePanel.h"
#include "SmileSource.h"
#include "core/SmileyPack.h"
#include "platform/FileChooser.h"
#include "platform/HandlerGuard.h"
#include "platform/Messages.h"
#include "platform/PackImport.h"
#include "platform/Paths.h"
#include "platform/SerialWorker.h"
#include "widgets/GifAnimator.h"
#include "widgets/ScrollBox.h"

namespace zelvor::app {

namespace {

// The box lists this many refusals by name; the rest are counted.
constexpr int kListedRefusals = 25;
// How often the window looks at the adding's progress.
constexpr int kWatchMs = 30;

// The words of a refusal as the box shows them.
Refusal Refused(const std::string& name, const QString& reason) {
    return {QString::fromStdString(name), reason};
}

}  // namespace

struct PictureAdder::Job {
    QString folder;  // the category's, ending with "/"
    QStringList paths;
    QStringList added;
    std::vector<Refusal> refusals;
    std::atomic<bool> cancelled{false};
    // Set by the adder's thread once `added` and `refusals` are final.
    std::atomic<bool> finished{false};
    std::atomic<int> done{0};
    std::atomic<int> total{0};
    QPointer<QProgressDialog> progress;
};

PictureAdder::PictureAdder(SmilePanel& panel, const std::vector<core::CategoryRecord>& categories,
                           const QString& programDir, platform::MessagePresenter& messages,
                           platform::FileChooser& chooser, core::FileWriter& writer,
                           std::function<void()> showAgain, QObject* parent)
    : QObject(parent),
      panel_(panel),
      categories_(categories),
      programDir_(programDir),
      messages_(messages),
      chooser_(chooser),
      writer_(writer),
      showAgain_(std::move(showAgain)) {
    setObjectName(QStringLiteral("PictureAdder"));
    connect(&panel_, &SmilePanel::boxReplaced, this, &PictureAdder::Decorate);
    Decorate(panel_.Box());
}

PictureAdder::~PictureAdder() {
    // What is still to be added is left; the picture being copied is finished first.
    ending_->store(true);
    worker_.reset();
}

void PictureAdder::Decorate(widgets::ScrollBox* box) {
    // The viewport holds every cell: whatever part of the box a drop lands on, it comes here.
    viewport_ = box->viewport();
    viewport_->setAcceptDrops(true);
    viewport_->installEventFilter(this);
}

bool PictureAdder::eventFilter(QObject* watched, QEvent* event) {
    // The box is not asked: the events of a box being destroyed come here too.
    if (!viewport_ || watched != viewport_) return false;
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            // Only local files are taken: a web page's picture would have to be downloaded.
            const QList<QUrl> urls = drag->mimeData()->urls();
            const bool local =
                !urls.isEmpty() && std::all_of(urls.begin(), urls.end(),
                                               [](const QUrl& url) { return url.isLocalFile(); });
            if (local && drag->source() == nullptr) {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
            } else {
                drag->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            QStringList paths;
            for (const QUrl& url : drop->mimeData()->urls()) {
                if (url.isLocalFile()) paths << url.toLocalFile();
            }
            if (paths.isEmpty() || drop->source() != nullptr) {
                drop->ignore();
                return true;
            }
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            // The drag's source waits for the drop to end; the adding starts once it has, and
            // counts as under way from now.
            ++running_;
            QMetaObject::invokeMethod(
                this,
                [this, paths] {
                    --running_;
                    platform::RunGuarded(messages_, [&] { Add(paths); });
                },
                Qt::QueuedConnection);
            return true;
        }
        default:
            return false;
    }
}

void PictureAdder::ChooseAndAdd() {
    platform::FileChoice choice;
    choice.caption = QStringLiteral("Добавить картинки");
    choice.filters = {QStringLiteral("Картинки (*.gif *.png *.jpg *.jpeg *.webp *.zip)"),
                      QStringLiteral("Все файлы (*)")};
    choice.many = true;
    const QStringList paths = chooser_.choose(panel_.Box()->window(), choice);
    if (!paths.isEmpty()) Add(paths);
}

void PictureAdder::Add(const QStringList& paths) {
    const int category = panel_.ShownCategory();
    if (category < 0 || category >= static_cast<int>(categories_.size())) return;
    const core::CategoryRecord& record = categories_[static_cast<std::size_t>(category)];
    const CategoryFolder folder = FolderOf(programDir_, record);
    QWidget* window = panel_.Box()->window();
    if (!folder.found) {
        platform::ShowError(
            messages_, window,
            QStringLiteral("Папка \"%1\" не найдена!").arg(QString::fromStdString(record.Folder)));
        return;
    }
    auto job = std::make_shared<Job>();
    job->folder = folder.path;
    job->paths = paths;
    auto* progress = new QProgressDialog(QStringLiteral("Добавление картинок…"),
                                         QStringLiteral("Остановить"), 0, 0, window);
    progress->setObjectName(QStringLiteral("AddProgress"));
    progress->setWindowTitle(platform::ApplicationTitle());
    progress->setMinimumDuration(0);
    progress->setAutoReset(false);
    progress->setAutoClose(false);
    progress->hide();
    connect(progress, &QProgressDialog::canceled, this, [job] { job->cancelled.store(true); });
    job->progress = progress;
    ++running_;
    if (!worker_) worker_ = std::make_unique<platform::SerialWorker>();
    worker_->post([job, ending = ending_, &writer = writer_] {
        const auto stopped = [&] { return job->cancelled.load() || ending->load(); };
        // A job must not throw: whatever stops it is one more line of the box.
        try {
            AddAll(*job, writer, stopped);
        } catch (const std::exception& error) {
            job->refusals.push_back({QString(), platform::ShownText(error)});
        }
        job->finished.store(true, std::memory_order_release);
    });
    // The window looks at how far the work has come rather than being posted to from the
    // adder's thread: nothing crosses between the threads but the job's atomics, whose order
    // every tool can see.
    auto* watch = new QTimer(this);
    watch->setInterval(kWatchMs);
    connect(watch, &QTimer::timeout, this, [this, job, watch] {
        if (job->finished.load(std::memory_order_acquire)) {
            watch->stop();
            watch->deleteLater();
            platform::RunGuarded(messages_, [&] { Finish(job); });
            return;
        }
        Progress(job, job->done.load(), job->total.load());
    });
    watch->start();
}

void PictureAdder::AddAll(Job& job, core::FileWriter& writer,
                          const std::function<bool()>& stopped) {
    // What the drop holds: picture files as they are, and each folder or archive with the files
    // it holds (a folder's links are not followed).
    std::vector<std::unique_ptr<core::PackSource>> sources;
    std::vector<std::filesystem::path> loose;
    for (const QString& named : job.paths) {
        const QString path = QDir::cleanPath(named);
        const QFileInfo info(path);
        const bool zip =
            info.isFile() && info.suffix().compare(QStringLiteral("zip"), Qt::CaseInsensitive) == 0;
        if ((info.isDir() && !info.isSymLink()) || zip) {
            try {
                sources.push_back(platform::OpenPackSource(platform::ToFsPath(path)));
            } catch (const std::exception& error) {
                job.refusals.push_back({info.fileName(), platform::ShownText(error)});
            }
        } else {
            loose.push_back(platform::ToFsPath(path));
        }
    }
    if (!loose.empty()) sources.push_back(platform::LooseFilesSource(loose));
    std::size_t total = 0;
    for (const auto& source : sources) total += source->Files().size();
    // Each picture is counted twice: once checked, once stored.
    job.total.store(static_cast<int>(std::min<std::size_t>(total, kMaxFiles) * 2));

    std::size_t taken = 0;
    const std::filesystem::path folder = platform::ToFsPath(job.folder);
    for (const auto& source : sources) {
        // The panel's own check first: what it could not show (over the caps or the decoder's
        // budget, unreadable) is refused here rather than stopping the panel at it later.
        std::vector<std::string> pictures;
        for (const std::string& file : source->Files()) {
            if (stopped()) return;
            if (++taken > kMaxFiles) {
                job.refusals.push_back(
                    Refused(file, QStringLiteral("больше %1 файлов за раз").arg(kMaxFiles)));
                continue;
            }
            const QString shown = QString::fromStdString(file);
            if (!core::IsPictureName(file)) {
                job.refusals.push_back(Refused(file, QStringLiteral("не картинка")));
            } else {
                try {
                    const std::string bytes = source->Read(file, core::kMaxPictureBytes);
                    (void)widgets::GifAnimator::readPicture(
                        shown, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
                    pictures.push_back(file);
                } catch (const widgets::PictureTooLarge& error) {
                    job.refusals.push_back(
                        Refused(file, QStringLiteral("слишком большая для смайла: %1")
                                          .arg(QString::fromUtf8(error.what()))));
                } catch (const std::exception& error) {
                    job.refusals.push_back(Refused(
                        file, QStringLiteral("не читается: %1").arg(platform::ShownText(error))));
                }
            }
            job.done.fetch_add(1);
        }
        if (pictures.empty()) continue;
        const int before = job.done.load();
        const platform::AddOutcome outcome = platform::AddPicturesToFolder(
            writer, folder, *source, pictures, {}, [&](std::size_t done, std::size_t) {
                job.done.store(before + static_cast<int>(done));
                return !stopped();
            });
        for (const std::string& stored : outcome.stored) {
            job.added << QString::fromStdString(stored);
        }
        for (const platform::RefusedPicture& refused : outcome.refused) {
            job.refusals.push_back(Refused(refused.file, QString::fromStdString(refused.reason)));
        }
        if (outcome.stopped) return;
    }
}

void PictureAdder::Progress(const std::shared_ptr<Job>& job, int done, int total) {
    QProgressDialog* progress = job->progress;
    if (!progress || total < kProgressFrom) return;
    progress->setMaximum(total);
    progress->setValue(done);
    if (!progress->isVisible()) progress->show();
}

void PictureAdder::Finish(const std::shared_ptr<Job>& job) {
    --running_;
    if (job->progress) job->progress->deleteLater();
    // The category as its folder holds it now, in the panel's order.
    if (!job->added.isEmpty()) showAgain_();
    if (!job->refusals.empty()) {
        QStringList lines;
        for (std::size_t i = 0; i < job->refusals.size() && i < kListedRefusals; ++i) {
            const Refusal& refused = job->refusals[i];
            lines << (refused.name.isEmpty()
                          ? refused.reason
                          : refused.name + QStringLiteral(": ") + refused.reason);
        }
        if (job->refusals.size() > kListedRefusals) {
            lines << QStringLiteral("…и ещё %1").arg(job->refusals.size() - kListedRefusals);
        }
        platform::ShowError(messages_, panel_.Box()->window(),
                            QStringLiteral("Добавлено картинок: %1. Не добавлено: %2.\r")
                                    .arg(job->added.size())
                                    .arg(job->refusals.size()) +
                                lines.join(QLatin1Char('\r')));
    }
    emit added(job->added, job->refusals);
}

void PictureAdder::Remove(int k) {
    const SmileSource* source = panel_.Source(k);
    if (!source || source->file.isEmpty()) return;
    const QString name = source->file;
    const QString path = source->folder + source->file;
    QWidget* window = panel_.Box()->window();
    if (!platform::ShowSystemBox(
            messages_, window, platform::ApplicationTitle(),
            QStringLiteral("Убрать \"%1\" из категории? Файл будет удалён.").arg(name),
            platform::MessageIcon::Question, platform::MessageButtons::YesNo)) {
        return;
    }
    QFile file(path);
    if (!file.remove()) {
        platform::ShowError(
            messages_, window,
            QStringLiteral("Не удалось удалить \"%1\": %2").arg(name, file.errorString()));
        return;
    }
    showAgain_();
}

}  // namespace zelvor::app
