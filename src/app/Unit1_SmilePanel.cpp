// The category list in the selector and the panel of smileys for the chosen category.
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

#include "CategoryCatalog.h"
#include "SettingsPage.h"
#include "Unit1.h"
#include "core/CategoryList.h"
#include "core/Colour.h"
#include "core/Error.h"
#include "core/SmileGrid.h"
#include "core/SplitDelimited.h"
#include "platform/DirectoryScan.h"
#include "platform/HandlerGuard.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/SerialWorker.h"
#include "ui_Unit1.h"
#include "widgets/GifAnimator.h"
#include "widgets/ReadPictures.h"
#include "widgets/ScrollBox.h"
#include "widgets/SmileCells.h"

namespace core = zelvor::core;
namespace platform = zelvor::platform;
namespace widgets = zelvor::widgets;

using widgets::GifAnimator;

void TForm1::RecreateSmileBox() {
    HideSmileTip();
    // Destroying the box drops every cell in one step.
    delete JvScrollBox1_;
    JvScrollBox1_ = new widgets::ScrollBox(ui->TabSheet1);
    JvScrollBox1_->setObjectName(QStringLiteral("JvScrollBox1"));
    JvScrollBox1_->setGeometry(3, 36, 430, 180);
    connect(JvScrollBox1_, &widgets::ScrollBox::mouseEntered, this,
            [this] { platform::RunGuarded([this] { JvScrollBox1MouseEnter(); }); });
    connect(JvScrollBox1_, &widgets::ScrollBox::mouseLeft, this,
            [this] { platform::RunGuarded([this] { JvScrollBox1MouseLeave(); }); });
    connect(JvScrollBox1_, &widgets::ScrollBox::mouseWheel, this, [this](int delta, bool& handled) {
        platform::RunGuarded([&] { SmileBoxMouseWheel(delta, handled); });
    });
    DecorateSmileBox();
}

TForm1::StartResult TForm1::BuildSmilePanel() {
    // A search shows its own matches; the chosen category ends it.
    EndSearch();
    // A picture that cannot be shown ends the building at its cell. Its message comes once the
    // box is shown, and the caller carries on: at start-up the rest of the window is set up.
    QString failure;
    if (FillSmileBox(failure) == StartResult::MustEnd) return StartResult::MustEnd;
    if (!failure.isEmpty()) platform::ShowStandardError(failure);
    return StartResult::Running;
}

TForm1::ShowWhenDone::~ShowWhenDone() {
    box->fitContent();
    box->show();
}

TForm1::ShowWhenDone TForm1::ResetSmileBox() {
    StopPanelReading();
    RecreateSmileBox();
    smileCells_ = new widgets::SmileCells(
        JvScrollBox1_,
        [](int i) {
            const core::CellPosition at = core::SmileCellPosition(i);
            return QRect(at.left, at.top, core::kCellSize, core::kCellSize);
        },
        core::kCellPitch, [this](int i) { return NewSmileCell(i); });
    // The box is filled while hidden and shown once, however the building ends: cells placed
    // in a hidden box cost no layout or painting one by one.
    ShowWhenDone showWhenDone{JvScrollBox1_};
    // The box shows its colour before anything else can fail.
    const core::Colour colour = core::HexRGBToColor(settings_->BackColorHex().toStdString());
    JvScrollBox1_->setBoxColour(
        QColor(colour & 0xFFu, (colour >> 8) & 0xFFu, (colour >> 16) & 0xFFu));
    return showWhenDone;
}

TForm1::StartResult TForm1::FillSmileBox(QString& failure) {
    const ShowWhenDone shown = ResetSmileBox();

    currentCategory_ = ui->CB->currentIndex();
    // After a reload that found no lines the selector still shows the old names; there is
    // nothing behind them to show.
    const core::CategoryRecord* category = catalog_->At(currentCategory_);
    if (!category) {
        smileFiles_.clear();
        return StartResult::Running;
    }
    const std::string& folder = category->Folder;
    currentFolder_ =
        programDir_ + QStringLiteral("im/") + QString::fromStdString(folder) + QLatin1Char('/');
    // A folder that would lead out of "im" counts as missing.
    if (!core::FolderFieldStaysInside(folder) || !platform::FolderExists(currentFolder_)) {
        platform::ShowError(this,
                            QStringLiteral("Папка \"%1\" не найдена!\rНеобходимо создать её и "
                                           "запустить программу снова.")
                                .arg(QString::fromStdString(folder)));
        return StartResult::MustEnd;
    }
    // A large folder is listed and read away from the window, which stays free meanwhile: its
    // cells appear as their pictures are checked.
    if (platform::HoldsMoreFilesThan(currentFolder_, widgets::kReadOnThreadsFrom)) {
        smileFiles_.clear();
        ReadSmileBoxAway();
        return StartResult::Running;
    }
    ScanSmileFiles();

    widgets::PictureBatch batch = widgets::ReadPictures(currentFolder_, smileFiles_);
    smileCells_->reserve(static_cast<int>(batch.pictures.size()));
    for (GifAnimator::Picture& picture : batch.pictures) {
        smileCells_->append(std::move(picture), settings_->AnimateSmiles());
    }
    // Building stops at a picture that cannot be shown: it and the ones after it get no cell.
    if (batch.error) failure = QString::fromStdString(*batch.error);
    return StartResult::Running;
}

namespace {
// Pictures are handed to the window in runs of this many: appending them costs the window a
// fraction of a millisecond, and the first rows show within a few milliseconds.
constexpr int kHandedRun = 256;
}  // namespace

void TForm1::ReadSmileBoxAway() {
    if (!panelReader_) panelReader_ = std::make_unique<platform::SerialWorker>();
    panelReading_ = true;
    const int build = panelBuild_->load();
    std::shared_ptr<std::atomic<int>> current = panelBuild_;
    panelReader_->post([this, build, current = std::move(current), folder = currentFolder_] {
        const std::function<bool()> replaced = [&] { return current->load() != build; };
        const auto hand = [this, build](std::shared_ptr<widgets::PictureBatch> batch, bool last) {
            QMetaObject::invokeMethod(
                this, [this, build, batch, last] { TakeReadPictures(build, *batch, last); },
                Qt::QueuedConnection);
        };
        if (replaced()) return;
        try {
            const QStringList names = platform::ListGifFiles(folder);
            QMetaObject::invokeMethod(
                this,
                [this, build, names] {
                    if (panelBuild_->load() != build || !smileCells_) return;
                    smileFiles_ = names;
                    smileCells_->reserve(static_cast<int>(names.size()));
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

void TForm1::TakeReadPictures(int build, widgets::PictureBatch& batch, bool last) {
    if (panelBuild_->load() != build || !smileCells_) return;
    for (GifAnimator::Picture& picture : batch.pictures) {
        smileCells_->append(std::move(picture), settings_->AnimateSmiles());
    }
    JvScrollBox1_->fitContent();
    if (!last) return;
    panelReading_ = false;
    // Building stops at a picture that cannot be shown: it and the ones after it get no cell.
    // Its message comes now, as it comes once the box is shown when the window reads alone.
    if (batch.error) platform::ShowStandardError(QString::fromStdString(*batch.error));
}

void TForm1::WaitForPanelReader() {
    if (panelReader_) panelReader_->waitIdle();
}

void TForm1::StopPanelReading() {
    panelBuild_->fetch_add(1);
    panelReading_ = false;
}

widgets::SmileCells* TForm1::SmileCells() const { return smileCells_; }

GifAnimator* TForm1::NewSmileCell(int i) {
    auto* cell = new GifAnimator(JvScrollBox1_->content());
    cell->setObjectName(QStringLiteral("Image%1").arg(i));
    cell->setGeometry(smileCells_->place(i));
    connect(cell, &GifAnimator::clicked, this,
            [this, cell] { platform::RunGuarded([&] { JvGIFAnimator1Click(cell); }); });
    connect(cell, &GifAnimator::mousePressed, this, [this, cell](QMouseEvent* event) {
        platform::RunGuarded([&] { JvGIFAnimator1MouseDown(cell, event); });
    });
    connect(cell, &GifAnimator::mouseReleased, this, [this, cell](QMouseEvent* event) {
        platform::RunGuarded([&] { JvGIFAnimator1MouseUp(cell, event); });
    });
    DecorateSmileCell(cell, i);
    return cell;
}

void TForm1::ScanSmileFiles() {
    // Names are resolved against the category folder explicitly rather than through the
    // process's current directory.
    smileFiles_ = platform::ListGifFiles(currentFolder_);
}

void TForm1::CBChange() {
    // A category whose folder has gone ends the program after its message.
    if (BuildSmilePanel() == StartResult::MustEnd) emit programEndRequested();
}

void TForm1::CBMouseEnter() { ui->CB->setFocus(); }

void TForm1::JvScrollBox1MouseEnter() {
    // While one types a search, the typing stays in its field.
    if (SearchHasFocus()) return;
    JvScrollBox1_->setFocus();
}

void TForm1::JvScrollBox1MouseLeave() {
    if (SearchHasFocus()) return;
    setFocus();
}

void TForm1::SmileBoxMouseWheel(int wheelDelta, bool& handled) {
    // One wheel message moves 50 pixels whatever its size; turning the wheel away from the
    // user scrolls up. The scroll bar keeps the position within its range.
    const int step = wheelDelta > 0 ? -1 : (wheelDelta < 0 ? 1 : 0);
    QScrollBar* bar = JvScrollBox1_->verticalScrollBar();
    bar->setValue(bar->value() + step * 50);
    handled = true;
}

void TForm1::JvGIFAnimator1MouseDown(GifAnimator* cell, QMouseEvent* event) {
    // The middle button previews too: window managers that move windows with Alt and a drag
    // take the Alt press before it reaches the program.
    if (!(event->modifiers() & Qt::AltModifier) && event->button() != Qt::MiddleButton) return;
    const auto size =
        core::PreviewCellSize(core::CellIndexFromName(cell->objectName().toStdString()).value_or(0),
                              cell->pictureWidth(), cell->pictureHeight());
    if (!size) return;
    cell->raise();
    cell->resize(size->width, size->height);
    for (int i = 0; i < smileCells_->count(); ++i) {
        if (smileCells_->widget(i) == cell) continue;
        smileCells_->setAnimate(i, false);
        smileCells_->turnToGreys(i);
    }
    if (!ui->animaciya->isChecked()) cell->setAnimate(true);
    JvScrollBox1_->fitContent();
}

void TForm1::JvGIFAnimator1MouseUp(GifAnimator* cell, QMouseEvent*) {
    if (!core::IsLargerThanCell(cell->pictureWidth(), cell->pictureHeight())) return;
    const bool animate = ui->animaciya->isChecked();
    // Every picture is read again (colours back), on every core for many; a picture that can
    // no longer be shown stops it there, and its error is reported.
    const int count = std::min<int>(smileCells_->count(), static_cast<int>(smileFiles_.size()));
    QStringList paths;
    for (int i = 0; i < count; ++i) paths.append(CellPath(i));
    widgets::PictureBatch batch = widgets::ReadPictures(QString(), paths);
    const int reloaded = static_cast<int>(batch.pictures.size());
    for (int i = 0; i < reloaded; ++i) {
        if (animate) smileCells_->setAnimate(i, true);
        smileCells_->setPicture(i, std::move(batch.pictures[static_cast<std::size_t>(i)]));
    }
    if (batch.error) {
        if (animate) smileCells_->setAnimate(reloaded, true);
        throw core::Error(*batch.error);
    }
    if (!animate) cell->setAnimate(false);
    cell->resize(core::kCellSize, core::kCellSize);
    JvScrollBox1_->fitContent();
}
