#include "SmilePanel.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

#include "CategoryCatalog.h"
#include "CellName.h"
#include "SmilePreview.h"
#include "core/CategoryList.h"
#include "core/Colour.h"
#include "core/SmileCode.h"
#include "core/SmileGrid.h"
#include "platform/DirectoryScan.h"
#include "platform/Messages.h"
#include "platform/SerialWorker.h"
#include "ui/GuardedConnect.h"
#include "widgets/GifAnimator.h"
#include "widgets/ReadPictures.h"
#include "widgets/ScrollBox.h"
#include "widgets/SmileCells.h"

namespace zelvor::app {

namespace core = zelvor::core;
using widgets::GifAnimator;

SmilePanel::SmilePanel(QWidget* page, platform::MessagePresenter& messages,
                       const std::vector<core::CategoryRecord>& categories,
                       const QString& programDir, std::function<PanelLook()> look, QObject* parent)
    : QObject(parent),
      page_(page),
      messages_(messages),
      categories_(categories),
      programDir_(programDir),
      look_(std::move(look)) {
    setObjectName(QStringLiteral("SmilePanel"));
    // The empty box stands until the first category is shown.
    RecreateBox();
}

SmilePanel::~SmilePanel() {
    // The reading thread posts to the panel: it ends before the panel goes.
    StopReading();
    reader_.reset();
}

widgets::SmileCells* SmilePanel::Cells() const { return cells_; }

const SmileSource* SmilePanel::Source(int k) const {
    return k >= 0 && static_cast<std::size_t>(k) < sources_.size()
               ? &sources_[static_cast<std::size_t>(k)]
               : nullptr;
}

QString SmilePanel::CellPath(int k) const {
    const SmileSource* source = Source(k);
    return source ? source->folder + source->file : QString();
}

QString SmilePanel::CellAddress(int k) const {
    const SmileSource* source = Source(k);
    if (!source || source->category < 0 ||
        source->category >= static_cast<int>(categories_.size())) {
        return {};
    }
    const core::CategoryRecord& record = categories_[static_cast<std::size_t>(source->category)];
    return QString::fromStdString(core::SmileAddress(record.ServerUrl, source->file.toStdString()));
}

void SmilePanel::RecreateBox() {
    // Destroying the box drops every cell in one step.
    delete box_;
    box_ = new widgets::ScrollBox(page_);
    box_->setObjectName(QStringLiteral("JvScrollBox1"));
    box_->setGeometry(boxPlace_);
    connect(box_, &widgets::ScrollBox::mouseEntered, this, &SmilePanel::boxEntered);
    connect(box_, &widgets::ScrollBox::mouseLeft, this, &SmilePanel::boxLeft);
    connect(box_, &widgets::ScrollBox::mouseWheel, this, &SmilePanel::boxWheel);
    emit boxReplaced(box_);
}

SmilePanel::ShowWhenDone::~ShowWhenDone() {
    box->fitContent();
    box->show();
}

SmilePanel::ShowWhenDone SmilePanel::ResetBox() {
    StopReading();
    RecreateBox();
    cells_ = new widgets::SmileCells(
        box_,
        [](int i) {
            const core::CellPosition at = core::SmileCellPosition(i);
            return QRect(at.left, at.top, core::kCellSize, core::kCellSize);
        },
        core::kCellPitch, [this](int i) { return NewCell(i); });
    // The box is filled while hidden and shown once, however the building ends: cells placed
    // in a hidden box cost no layout or painting one by one.
    ShowWhenDone showWhenDone{box_};
    const PanelLook look = look_();
    animate_ = look.animate;
    // The box shows its colour before anything else can fail.
    const core::Colour colour = core::HexRGBToColor(look.boxColourHex.toStdString());
    box_->setBoxColour(QColor(colour & 0xFFu, (colour >> 8) & 0xFFu, (colour >> 16) & 0xFFu));
    return showWhenDone;
}

GifAnimator* SmilePanel::NewCell(int i) {
    auto* cell = new GifAnimator(box_->content());
    cell->setObjectName(CellName(i));
    cell->setGeometry(cells_->place(i));
    connect(cell, &GifAnimator::clicked, this, [this, cell] { emit cellClicked(cell); });
    connect(cell, &GifAnimator::mousePressed, this,
            [this, cell](QMouseEvent* event) { emit cellPressed(cell, event); });
    connect(cell, &GifAnimator::mouseReleased, this,
            [this, cell](QMouseEvent* event) { emit cellReleased(cell, event); });
    // Screen readers name a smiley by its file.
    if (const SmileSource* source = Source(i)) cell->setAccessibleName(source->file);
    emit cellMade(cell);
    return cell;
}

void SmilePanel::SetSources(int category, const QString& folder, const QStringList& files) {
    sources_.clear();
    sources_.reserve(static_cast<std::size_t>(files.size()));
    for (const QString& file : files) sources_.push_back({category, folder, file, QString()});
}

StartResult SmilePanel::ShowCategory(int index) {
    // A picture that cannot be shown ends the building at its cell. Its message comes once the
    // box is shown, and the caller carries on: at start-up the rest of the window is set up.
    QString failure;
    const StartResult result = FillCategory(index, failure);
    if (!failure.isEmpty()) platform::ShowStandardError(messages_, failure);
    return result;
}

StartResult SmilePanel::FillCategory(int index, QString& failure) {
    const ShowWhenDone shown = ResetBox();
    category_ = index;
    // After a reload that found no lines the selector still shows the old names; there is
    // nothing behind them to show.
    if (index < 0 || index >= static_cast<int>(categories_.size())) {
        sources_.clear();
        return StartResult::Running;
    }
    const core::CategoryRecord& record = categories_[static_cast<std::size_t>(index)];
    const CategoryFolder folder = FolderOf(programDir_, record);
    // The folder shown stays named even when it cannot be shown.
    folder_ = folder.path;
    if (!folder.found) {
        platform::ShowError(messages_, page_->window(),
                            QStringLiteral("Папка \"%1\" не найдена!\rНеобходимо создать её и "
                                           "запустить программу снова.")
                                .arg(QString::fromStdString(record.Folder)));
        return StartResult::MustEnd;
    }
    // A large folder is listed and read away from the window, which stays free meanwhile: its
    // cells appear as their pictures are checked.
    if (platform::HoldsMoreFilesThan(folder_, widgets::kReadOnThreadsFrom)) {
        sources_.clear();
        ReadAway();
        return StartResult::Running;
    }
    // Names are resolved against the category folder explicitly rather than through the
    // process's current directory.
    const QStringList files = platform::ListPictureFiles(folder_);
    SetSources(index, folder_, files);
    widgets::PictureBatch batch = widgets::ReadPictures(folder_, files);
    cells_->reserve(static_cast<int>(batch.pictures.size()));
    for (GifAnimator::Picture& picture : batch.pictures) {
        cells_->append(std::move(picture), animate_);
    }
    // Building stops at a picture that cannot be shown: it and the ones after it get no cell.
    if (batch.error) failure = QString::fromStdString(*batch.error);
    return StartResult::Running;
}

void SmilePanel::ShowSources(std::vector<SmileSource> sources) {
    const ShowWhenDone shown = ResetBox();
    sources_ = std::move(sources);
    cells_->reserve(static_cast<int>(sources_.size()));
    // A picture is read only when its cell comes near sight, so that showing thousands costs
    // the few in sight. One that cannot be shown stays an empty cell.
    for (const SmileSource& source : sources_) {
        cells_->appendUnread(source.folder + source.file, animate_);
    }
    if (sources_.empty()) {
        // Said in the box itself, where the smileys would be.
        auto* none = new QLabel(QStringLiteral("Ничего не найдено"), box_->viewport());
        none->setObjectName(QStringLiteral("NothingFound"));
        none->move(core::kFirstCellLeft, core::kFirstCellTop);
        none->adjustSize();
        none->show();
    }
}

void SmilePanel::Forget() {
    StopReading();
    sources_.clear();
}

void SmilePanel::SetBoxPlace(const QRect& place) {
    boxPlace_ = place;
    if (box_) box_->setGeometry(place);
}

void SmilePanel::HandleWheelAndPreview(std::function<bool()> animationTicked) {
    // The panel's own signals stand for every box it makes, so one connection each will do.
    ui::ConnectGuarded(messages_, this, &SmilePanel::boxWheel, this, &SmilePanel::Wheel);
    ui::ConnectGuarded(messages_, this, &SmilePanel::cellPressed, this,
                       [this, animationTicked](GifAnimator* cell, QMouseEvent* event) {
                           PreviewPress(cell, event, animationTicked());
                       });
    ui::ConnectGuarded(messages_, this, &SmilePanel::cellReleased, this,
                       [this, animationTicked](GifAnimator* cell, QMouseEvent*) {
                           PreviewRelease(cell, animationTicked());
                       });
}

void SmilePanel::Wheel(int wheelDelta, bool& handled) {
    // Turning the wheel away from the user scrolls up. The scroll bar keeps the position
    // within its range.
    const int step = wheelDelta > 0 ? -1 : (wheelDelta < 0 ? 1 : 0);
    QScrollBar* bar = box_->verticalScrollBar();
    bar->setValue(bar->value() + step * 50);
    handled = true;
}

void SmilePanel::PreviewPress(GifAnimator* cell, QMouseEvent* event, bool animationTicked) {
    StartPreview(*cells_, *box_, cell, event, animationTicked);
}

void SmilePanel::PreviewRelease(GifAnimator* cell, bool animationTicked) {
    if (!core::IsLargerThanCell(cell->pictureWidth(), cell->pictureHeight())) return;
    EndPreview(*cells_, *box_, cell, animationTicked);
}

namespace {
// Pictures are handed to the window in runs of this many: appending them costs the window a
// fraction of a millisecond, and the first rows show within a few milliseconds.
constexpr int kHandedRun = 256;
}  // namespace

void SmilePanel::RunOnReader(std::function<void()> job) {
    if (!reader_) reader_ = std::make_unique<platform::SerialWorker>();
    reader_->post(std::move(job));
}

void SmilePanel::ReadAway() {
    if (!reader_) reader_ = std::make_unique<platform::SerialWorker>();
    reading_ = true;
    const int build = build_->load();
    std::shared_ptr<std::atomic<int>> current = build_;
    reader_->post([this, build, current = std::move(current), folder = folder_,
                   category = category_] {
        const std::function<bool()> replaced = [&] { return current->load() != build; };
        const auto hand = [this, build](std::shared_ptr<widgets::PictureBatch> batch, bool last) {
            QMetaObject::invokeMethod(
                this, [this, build, batch, last] { TakeRead(build, *batch, last); },
                Qt::QueuedConnection);
        };
        if (replaced()) return;
        try {
            const QStringList names = platform::ListPictureFiles(folder);
            QMetaObject::invokeMethod(
                this,
                [this, build, names, folder, category] {
                    if (build_->load() != build || !cells_) return;
                    SetSources(category, folder, names);
                    cells_->reserve(static_cast<int>(names.size()));
                },
                Qt::QueuedConnection);
            for (qsizetype start = 0;; start += kHandedRun) {
                auto batch = std::make_shared<widgets::PictureBatch>(
                    widgets::ReadPictures(folder, names.mid(start, kHandedRun), 0, replaced));
                if (replaced()) return;
                const bool last = batch->error || start + kHandedRun >= names.size();
                hand(std::move(batch), last);
                if (last) return;
            }
        } catch (const std::exception& error) {
            // What could not be listed or held ends the building there, with its reason.
            auto batch = std::make_shared<widgets::PictureBatch>();
            batch->error = error.what();
            hand(std::move(batch), true);
        }
    });
}

void SmilePanel::TakeRead(int build, widgets::PictureBatch& batch, bool last) {
    if (build_->load() != build || !cells_) return;
    for (GifAnimator::Picture& picture : batch.pictures) {
        cells_->append(std::move(picture), animate_);
    }
    box_->fitContent();
    if (!last) return;
    reading_ = false;
    // Building stops at a picture that cannot be shown: it and the ones after it get no cell.
    // Its message comes now, as it comes once the box is shown when the window reads alone.
    if (batch.error) platform::ShowStandardError(messages_, QString::fromStdString(*batch.error));
}

void SmilePanel::WaitForReader() {
    if (reader_) reader_->waitIdle();
}

void SmilePanel::StopReading() {
    build_->fetch_add(1);
    reading_ = false;
}

}  // namespace zelvor::app
