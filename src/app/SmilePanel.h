#pragma once
// The smiley box "JvScrollBox1" on the smiley page and its cells, built for one category or
// for a list of smileys from anywhere (a search's matches). Either way it holds one list of
// sources, and cell k stands for source k. A large category is listed and read on a thread
// of the panel's own; its cells come as runs of pictures are checked.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "SmileSource.h"
#include "StartResult.h"
#include "core/CategoryList.h"

class QMouseEvent;
class QWidget;

namespace zelvor::platform {
class MessagePresenter;
class SerialWorker;
}  // namespace zelvor::platform

namespace zelvor::widgets {
class GifAnimator;
class ScrollBox;
class SmileCells;
struct PictureBatch;
}  // namespace zelvor::widgets

namespace zelvor::app {

// How a new box looks: its colour (six hex digits, red first) and whether its cells play.
struct PanelLook {
    QString boxColourHex;
    bool animate = false;
};

class SmilePanel : public QObject {
    Q_OBJECT
public:
    // The box is made on `page` at once (empty). `programDir` ends with "/"; `categories`
    // outlive the panel, and they and the look are read at every build.
    SmilePanel(QWidget* page, platform::MessagePresenter& messages,
               const std::vector<core::CategoryRecord>& categories, const QString& programDir,
               std::function<PanelLook()> look, QObject* parent = nullptr);
    ~SmilePanel() override;

    // A new box for category `index`: its pictures in their natural order, built up to the
    // first one that cannot be shown, whose message comes once the box shows. An index
    // outside the list gives an empty box. A category whose folder is missing (or would lead
    // out of "im") cannot be shown: its message has been shown, and the program is to end.
    [[nodiscard]] StartResult ShowCategory(int index);
    // A new box for `sources`; each picture is read when its cell first comes near sight.
    // None says so in the box.
    void ShowSources(std::vector<SmileSource> sources);
    // The cells stay on screen with nothing behind them (the list has been read again and
    // found empty); whatever is still being read for them is dropped.
    void Forget();

    widgets::ScrollBox* Box() const { return box_; }
    // Where the box stands on its page, now and for every box built after (the main window's
    // box stands at its place; the panel at the pointer gives its box the room it has).
    void SetBoxPlace(const QRect& place);
    // The cells of the box as built (null before the first build).
    widgets::SmileCells* Cells() const;
    const std::vector<SmileSource>& Sources() const { return sources_; }
    // Source k, or null when there is none.
    const SmileSource* Source(int k) const;
    // The picture's full path; empty when the cell has no source.
    QString CellPath(int k) const;
    // The category's address joined with the file name, from the list as it is now; a null
    // string when the cell has no source or its category is no longer listed.
    QString CellAddress(int k) const;
    // The category last built (it stays while a search shows its matches).
    int ShownCategory() const { return category_; }
    // Returns once the reading thread has handed over all it was asked to read; what it
    // handed over is taken as events are next processed.
    void WaitForReader();
    // Runs `job` on the reading thread after what it was asked before; `job` must not throw
    // and reaches the window's objects only through queued calls.
    void RunOnReader(std::function<void()> job);

    // From now on the panel answers its boxes itself: the wheel by Wheel, a press and a
    // release on a cell by the preview. `animationTicked` reads the animation box at each.
    // (The panel at the pointer leaves the wheel to the box and shows no preview.)
    void HandleWheelAndPreview(std::function<bool()> animationTicked);
    // One wheel message moves 50 pixels whatever its size.
    void Wheel(int wheelDelta, bool& handled);
    // Alt or the middle button on a picture larger than its cell shows it whole over its
    // neighbours, which turn grey. `animationTicked` is the animation box's state now.
    void PreviewPress(widgets::GifAnimator* cell, QMouseEvent* event, bool animationTicked);
    // Ends a preview: every picture from its first frame again and in colour, from what the
    // cells hold (nothing is read again), the cell at its size again.
    void PreviewRelease(widgets::GifAnimator* cell, bool animationTicked);

signals:
    // A new box stands (its cells come after this).
    void boxReplaced(widgets::ScrollBox* box);
    // The widget of a cell has been made: named, placed and wired.
    void cellMade(widgets::GifAnimator* cell);
    void cellClicked(widgets::GifAnimator* cell);
    void cellPressed(widgets::GifAnimator* cell, QMouseEvent* event);
    void cellReleased(widgets::GifAnimator* cell, QMouseEvent* event);
    void boxEntered();
    void boxLeft();
    void boxWheel(int wheelDelta, bool& handled);

private:
    friend struct SmilePanelProbe;

    // Shows the box once its filling ends, however it ends.
    struct ShowWhenDone {
        widgets::ScrollBox* box;
        ~ShowWhenDone();
    };
    [[nodiscard]] ShowWhenDone ResetBox();
    // Builds the category's cells; a picture that cannot be shown stops it with `failure` set.
    StartResult FillCategory(int index, QString& failure);
    void RecreateBox();
    widgets::GifAnimator* NewCell(int i);
    void SetSources(int category, const QString& folder, const QStringList& files);
    void ReadAway();
    void TakeRead(int build, widgets::PictureBatch& batch, bool last);
    void StopReading();

    QWidget* page_;
    platform::MessagePresenter& messages_;
    const std::vector<core::CategoryRecord>& categories_;
    QString programDir_;
    std::function<PanelLook()> look_;
    bool animate_ = false;  // of the box being built

    widgets::ScrollBox* box_ = nullptr;
    QPointer<widgets::SmileCells> cells_;
    std::vector<SmileSource> sources_;
    int category_ = -1;
    QString folder_;
    // The reading thread, made when a large category is first built, and the number of the
    // build it reads for: a build that has been replaced reads and delivers nothing more.
    std::unique_ptr<platform::SerialWorker> reader_;
    std::shared_ptr<std::atomic<int>> build_ = std::make_shared<std::atomic<int>>(0);
    bool reading_ = false;
    QRect boxPlace_{3, 36, 430, 180};
};

}  // namespace zelvor::app
