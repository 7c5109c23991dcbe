// The smiley box beyond the mouse click: the keyboard (a focus frame moved by the arrow keys,
// Enter or Space to copy, typing to jump by name), a smiley's own menu on the right button,
// and dragging a smiley out as its code or its picture.
#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

#include "CategoryCatalog.h"
#include "Unit1.h"
#include "core/GridNavigation.h"
#include "core/SmileCode.h"
#include "core/SmileGrid.h"
#include "core/SplitDelimited.h"
#include "platform/Clipboard.h"
#include "platform/DesktopOpener.h"
#include "platform/HandlerGuard.h"
#include "ui_Unit1.h"
#include "widgets/FocusFrame.h"
#include "widgets/GifAnimator.h"
#include "widgets/ScrollBox.h"
#include "widgets/SmileCells.h"
#include "widgets/SmileyMimeData.h"

namespace core = zelvor::core;
namespace platform = zelvor::platform;
namespace widgets = zelvor::widgets;

using widgets::GifAnimator;

namespace {

// Letters typed within this time after each other make one name to jump to.
constexpr int kTypeAheadMs = 1000;

// An empty result sends SmileBoxKeyPress on to its other keys. Modifiers are not looked at here;
// the caller does that.
std::optional<core::GridMove> GridMoveFor(int key) {
    switch (key) {
        case Qt::Key_Left:
            return core::GridMove::Left;
        case Qt::Key_Right:
            return core::GridMove::Right;
        case Qt::Key_Up:
            return core::GridMove::Up;
        case Qt::Key_Down:
            return core::GridMove::Down;
        case Qt::Key_Home:
            return core::GridMove::Home;
        case Qt::Key_End:
            return core::GridMove::End;
        case Qt::Key_PageUp:
            return core::GridMove::PageUp;
        case Qt::Key_PageDown:
            return core::GridMove::PageDown;
        default:
            return std::nullopt;
    }
}

// The index is read back from the object name that NewSmileCell gave the cell, so "Image7" stands
// for place 7. A name without an index gives -1, which ShowSmileMenu and StartSmileDrag turn away.
int CellIndex(const GifAnimator* cell) {
    return core::CellIndexFromName(cell->objectName().toStdString()).value_or(-1);
}

}  // namespace

// Runs for each new box, at the end of RecreateSmileBox. An index or half-typed name from the old
// box would point at the wrong smiley in the new one, so both are reset.
void TForm1::DecorateSmileBox() {
    keyFocus_ = -1;
    typeAhead_.clear();
    focusFrame_ = new widgets::FocusFrame(JvScrollBox1_->content());
    JvScrollBox1_->installEventFilter(this);
}

void TForm1::DecorateSmileCell(GifAnimator* cell, int k) {
    // Screen readers name a smiley by its file.
    if (k >= 0 && k < smileFiles_.size()) cell->setAccessibleName(smileFiles_[k]);
    // The filter goes on even when the file list has no name for this cell, so the tip, menu and
    // drag events still arrive.
    cell->installEventFilter(this);
}

// Only a child of the present box's content counts, so an animator placed anywhere else is left
// alone. SmileBoxExtrasFilter relies on this check for its static_cast.
bool TForm1::IsSmileCell(QObject* object) const {
    auto* cell = qobject_cast<GifAnimator*>(object);
    return cell && JvScrollBox1_ && cell->parentWidget() == JvScrollBox1_->content();
}

// True keeps the event from the watched widget. That happens only for a key that SmileBoxKeyPress
// used and for the mouse move that starts a drag; other events are merely noted, so clicks and
// previews go on as usual.
bool TForm1::SmileBoxExtrasFilter(QObject* watched, QEvent* event) {
    if (JvScrollBox1_ && watched == JvScrollBox1_) {
        switch (event->type()) {
            case QEvent::KeyPress:
                return SmileBoxKeyPress(static_cast<QKeyEvent*>(event));
            case QEvent::FocusIn: {
                // Reaching the box with Tab is keyboard use: the frame shows where it is.
                const auto reason = static_cast<QFocusEvent*>(event)->reason();
                // The setFocus() in JvScrollBox1MouseEnter carries a different reason, so moving
                // the pointer over the box brings up no frame.
                if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
                    // The frame returns to its last place, or to the first smiley if it had none;
                    // SetKeyFocus ignores the call when the box is empty.
                    SetKeyFocus(keyFocus_ >= 0 ? keyFocus_ : 0);
                }
                return false;
            }
            case QEvent::MouseButtonPress:
                HideKeyFocus();
                return false;
            case QEvent::Leave:
            case QEvent::FocusOut:
                HideSmileTip();
                return false;
            default:
                return false;
        }
    }
    if (!IsSmileCell(watched)) return false;
    auto* cell = static_cast<GifAnimator*>(watched);
    switch (event->type()) {
        case QEvent::Enter:
            ArmSmileTip(CellIndex(cell));
            return false;
        case QEvent::Leave:
            HideSmileTip();
            return false;
        case QEvent::MouseButtonPress: {
            // The frame is for the keyboard only; the tip would stand over a preview.
            HideSmileTip();
            HideKeyFocus();
            const auto* press = static_cast<QMouseEvent*>(event);
            const bool alt = press->modifiers() & Qt::AltModifier;
            // Each press sets both pointers, so a second button drops what the first had begun.
            // With Alt held the press belongs to the preview and starts neither a menu nor a drag.
            menuPressCell_ = (press->button() == Qt::RightButton && !alt) ? cell : nullptr;
            dragCell_ = (press->button() == Qt::LeftButton && !alt) ? cell : nullptr;
            dragStart_ = press->position().toPoint();
            return false;
        }
        case QEvent::MouseMove: {
            const auto* move = static_cast<QMouseEvent*>(event);
            // Both points are relative to the cell. With a drag distance of 10, a move of 6 right
            // and 4 down adds up to 10 and starts the drag; 5 and 4 is still a click.
            if (dragCell_ == cell && (move->buttons() & Qt::LeftButton) &&
                (move->position().toPoint() - dragStart_).manhattanLength() >=
                    QApplication::startDragDistance()) {
                // Cleared before the drag starts, because the drag handles events of its own while
                // it runs and a further move must not start a second one.
                dragCell_ = nullptr;
                platform::RunGuarded([&] { StartSmileDrag(cell); });
                return true;
            }
            return false;
        }
        case QEvent::MouseButtonRelease: {
            dragCell_ = nullptr;
            const auto* release = static_cast<QMouseEvent*>(event);
            if (release->button() != Qt::RightButton || menuPressCell_ != cell) return false;
            menuPressCell_ = nullptr;
            // The position is taken now: the event no longer exists when the queued call runs.
            const QPoint at = release->globalPosition().toPoint();
            // The menu opens once the release has been handled as before (it ends a preview),
            // for the same smiley if the box has not been built again meanwhile (the cell's
            // widget itself may have gone with a scroll).
            QMetaObject::invokeMethod(
                this,
                [this, k = CellIndex(cell), cells = smileCells_, at] {
                    if (cells && cells == smileCells_) {
                        platform::RunGuarded([&] { ShowSmileMenu(k, at); });
                    }
                },
                Qt::QueuedConnection);
            return false;
        }
        default:
            return false;
    }
}

// Returns true for a key that belongs to the box even when it changes nothing, such as an arrow in
// an empty box, so that the scroll area does not act on it as well. The order matters: Space
// copies here and so never reaches the typed name.
bool TForm1::SmileBoxKeyPress(QKeyEvent* event) {
    const int count = smileCells_ ? smileCells_->count() : 0;
    if (const auto move = GridMoveFor(event->key());
        move && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Whole rows only: a viewport 180 high with a pitch of 50 would count as 3 rows, so a row
        // cut off at the edge is not counted.
        const int rowsInView = JvScrollBox1_->viewport()->height() / core::kCellPitch;
        const int target = core::MoveGridFocus(keyFocus_, *move, count, rowsInView);
        if (target >= 0) SetKeyFocus(target);
        return true;
    }
    // The framed smiley's menu, as the desktop's keys for a context menu open it elsewhere.
    if (event->key() == Qt::Key_Menu ||
        (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        if (keyFocus_ >= 0) {
            // An index of 0 or more means the cells exist: SetKeyFocus checks them before storing
            // it, and a new box starts again at -1.
            const QRect place = smileCells_->place(keyFocus_);
            const QPoint at = JvScrollBox1_->content()->mapToGlobal(place.center());
            HideSmileTip();
            platform::RunGuarded([&] { ShowSmileMenu(keyFocus_, at); });
        }
        return true;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        if (keyFocus_ >= 0) {
            // A mouse press hides the frame but keeps its index. Framing the smiley again, and
            // scrolling to it, shows the user which one is being copied.
            SetKeyFocus(keyFocus_);
            platform::RunGuarded([&] { CopySmileCode(keyFocus_); });
        }
        return true;
    }
    const QString text = event->text();
    if (text.size() == 1 && text.at(0).isPrint() && !text.at(0).isSpace() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        JumpToTypedName(text);
        return true;
    }
    return false;
}

void TForm1::JumpToTypedName(const QString& typed) {
    // The timer restarts with every letter, so the limit applies to the pause between two letters
    // and not to the whole name. An invalid timer, before the first letter, has no elapsed time to
    // ask for.
    if (!typeAheadTimer_.isValid() || typeAheadTimer_.elapsed() > kTypeAheadMs) typeAhead_.clear();
    typeAheadTimer_.start();
    typeAhead_ += typed;
    const int count = smileCells_ ? smileCells_->count() : 0;
    if (count == 0) return;
    // One letter, or the same letter again and again, looks from the next smiley on, so that
    // pressing it goes through all the names that start with it; a longer name may still
    // match the smiley the frame is on.
    const bool sameLetter = typeAhead_.count(typeAhead_.front()) == typeAhead_.size();
    const QString wanted = sameLetter ? typeAhead_.left(1) : typeAhead_;
    // The start may equal the count, and the remainder below wraps it. With 5 smileys and the
    // frame on 4, a single letter starts at 5 and tries 0, 1, 2, 3 and lastly 4 itself.
    const int start = keyFocus_ < 0 ? 0 : (sameLetter ? keyFocus_ + 1 : keyFocus_);
    for (int step = 0; step < count; ++step) {
        const int k = (start + step) % count;
        // If no name matches, the frame stays where it is and the typed letters are kept until the
        // pause runs out.
        if (k < smileFiles_.size() && smileFiles_[k].startsWith(wanted, Qt::CaseInsensitive)) {
            SetKeyFocus(k);
            return;
        }
    }
}

// An index out of range changes nothing, not even the stored one. The frame is set from the cell's
// place and not from its widget, as a smiley scrolled out of view may have none.
void TForm1::SetKeyFocus(int k) {
    if (!smileCells_ || k < 0 || k >= smileCells_->count() || !focusFrame_) return;
    keyFocus_ = k;
    const QRect place = smileCells_->place(k);
    focusFrame_->frame(place);
    JvScrollBox1_->ensureRectVisible(place, core::kFirstCellTop);
    JvScrollBox1_->updateOnScreen();
    // The framed smiley's tip, as resting the pointer on it would show.
    ArmSmileTip(k);
}

// The index in keyFocus_ is kept, so the keyboard carries on from the same smiley. The tip is
// taken down only along with a visible frame; otherwise it may belong to the pointer.
void TForm1::HideKeyFocus() {
    if (focusFrame_ && focusFrame_->isVisible()) HideSmileTip();
    if (focusFrame_) focusFrame_->hide();
}

// A hidden frame counts as no focus, although keyFocus_ still holds an index.
int TForm1::KeyFocusedCell() const {
    return focusFrame_ && focusFrame_->isVisible() ? keyFocus_ : -1;
}

// In a search each match brings its own folder, and an index past the matches gives an empty
// string. Otherwise k is not looked at, and the folder ends in a slash, as FillSmileBox builds it.
QString TForm1::CellFolder(int k) const {
    if (searchActive_) {
        return k >= 0 && static_cast<size_t>(k) < searchMatches_.size()
                   ? searchMatches_[static_cast<size_t>(k)].folder
                   : QString();
    }
    return currentFolder_;
}

// An index outside the list adds no name, which leaves just the folder.
QString TForm1::CellPath(int k) const { return CellFolder(k) + smileFiles_.value(k); }

QString TForm1::CellAddress(int k) const {
    // A search's match takes its own category's address.
    const int category = searchActive_ ? (k >= 0 && static_cast<size_t>(k) < searchMatches_.size()
                                              ? searchMatches_[static_cast<size_t>(k)].category
                                              : -1)
                                       : currentCategory_;
    const zelvor::core::CategoryRecord* record = catalog_->At(category);
    // The null string returned here means there is no address, and CopySmileCode tests for it. The
    // file name follows ServerUrl directly, with no separator added.
    if (!record || k < 0 || k >= smileFiles_.size()) return {};
    return QString::fromStdString(record->ServerUrl + smileFiles_[k].toStdString());
}

void TForm1::ShowSmileMenu(int k, const QPoint& at) {
    if (k < 0 || k >= smileFiles_.size()) return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("SmileMenu"));
    QAction* code = menu.addAction(QStringLiteral("Копировать код"));
    code->setObjectName(QStringLiteral("CopyCodeAction"));
    QAction* picture = menu.addAction(QStringLiteral("Копировать картинку"));
    picture->setObjectName(QStringLiteral("CopyPictureAction"));
    QAction* address = menu.addAction(QStringLiteral("Копировать адрес"));
    address->setObjectName(QStringLiteral("CopyAddressAction"));
    menu.addSeparator();
    QAction* folder = menu.addAction(QStringLiteral("Открыть папку"));
    folder->setObjectName(QStringLiteral("OpenFolderAction"));
    // Closing the menu without a choice gives null, which matches none of the actions below.
    QAction* chosen = RunSmileMenu(&menu, at);
    if (chosen == code) {
        CopySmileCode(k);
    } else if (chosen == picture) {
        CopySmilePicture(k);
    } else if (chosen == address) {
        // An address goes to the clipboard and the status bar but is not passed to the tray's
        // Remember, unlike a code.
        PutCodeOnClipboard(CellAddress(k), /*remember=*/false);
    } else if (chosen == folder) {
        platform::OpenLocalFile(CellFolder(k));
    }
}

// A hook, when set, picks the action in place of the user and nothing is shown. Otherwise the call
// returns once the menu has closed.
QAction* TForm1::RunSmileMenu(QMenu* menu, const QPoint& at) {
    if (smileMenuHook_) return smileMenuHook_(menu);
    return menu->exec(at);
}

// The text to watch for is read back from the clipboard, since TimerTimer compares against that;
// comparing with the file name shown could clear the status at the first tick.
void TForm1::CopySmilePicture(int k) {
    platform::SetClipboardMimeData(widgets::MakeSmileyMimeData(CellPath(k), QString()));
    // The status bar names the picture.
    ShowCopied(smileFiles_.value(k), platform::ClipboardText().value_or(QString()));
}

void TForm1::StartSmileDrag(GifAnimator* cell) {
    const int k = CellIndex(cell);
    if (k < 0 || k >= smileFiles_.size()) return;
    const QString code = QString::fromStdString(
        core::ApplyMask(ui->EditMaska->text().toStdString(), CellAddress(k).toStdString()));
    // The drag handles events while it runs, so the cell may be destroyed before it ends; the
    // guarded pointer then turns null.
    const QPointer<GifAnimator> source(cell);
    auto* drag = new QDrag(cell);
    drag->setMimeData(widgets::MakeSmileyMimeData(CellPath(k), code));
    // The drag picture is cut to one cell's size, so a larger smiley shows only its top left part.
    drag->setPixmap(cell->grab(QRect(0, 0, qMin(cell->pictureWidth(), core::kCellSize),
                                     qMin(cell->pictureHeight(), core::kCellSize))));
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    // The drag takes the mouse release, so the cell is told here that its press is over.
    if (source) source->endPress();
}
