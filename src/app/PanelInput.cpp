/*
 * Turns mouse, key and focus events of the smiley box into tips, drags, menus and copied codes.
 * One event filter serves the box and its cells: eventFilter sorts the events into BoxEvent and
 * CellEvent, and key presses go on to KeyPress. `keyFocus_` holds the cell chosen by keyboard and
 * outlives the hiding of the frame, so index and visibility are separate states. Decorate resets
 * both whenever the panel replaces its box. Work that can throw is started through RunGuarded,
 * which gets the presenter for messages.
 */
#include "PanelInput.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include "CellName.h"
#include "CodeCopier.h"
#include "SmileFavourites.h"
#include "SmilePanel.h"
#include "SmileTip.h"
#include "core/GridNavigation.h"
#include "core/SmileGrid.h"
#include "platform/Clock.h"
#include "platform/DesktopOpener.h"
#include "platform/HandlerGuard.h"
#include "widgets/FocusFrame.h"
#include "widgets/GifAnimator.h"
#include "widgets/ScrollBox.h"
#include "widgets/SmileCells.h"
#include "widgets/SmileyMimeData.h"

namespace zelvor::app {

namespace core = zelvor::core;
using widgets::GifAnimator;

namespace {

// Letters typed within this time after each other make one name to jump to.
constexpr std::chrono::milliseconds kTypeAhead{1000};

// No value means the key does not move the frame, and KeyPress goes on to its other meanings.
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

// Gives -1 for a cell whose name holds no index; ShowMenu and StartDrag give up when the panel has
// no source for the index.
int CellIndex(const GifAnimator* cell) { return CellIndexOf(*cell).value_or(-1); }

}  // namespace

PanelInput::PanelInput(const PanelInputParts& parts, QObject* parent, MenuRunner runMenu)
    : QObject(parent),
      panel_(parts.panel),
      codes_(parts.codes),
      tip_(parts.tip),
      messages_(parts.messages),
      opener_(parts.opener),
      clock_(parts.clock),
      runMenu_(std::move(runMenu)) {
    setObjectName(QStringLiteral("PanelInput"));
    // A runner passed in has to do as exec does: block until the menu closes, then return the
    // chosen action, or null if there was none.
    if (!runMenu_) runMenu_ = [](QMenu& menu, const QPoint& at) { return menu.exec(at); };
    // Set up on every new box and on each of its cells' widgets.
    connect(&panel_, &SmilePanel::boxReplaced, this, &PanelInput::Decorate);
    connect(&panel_, &SmilePanel::cellMade, this,
            [this](GifAnimator* cell) { cell->installEventFilter(this); });
    // The box that exists already was made before the connections above, so it is set up by hand.
    Decorate(panel_.Box());
}

void PanelInput::Decorate(widgets::ScrollBox* box) {
    tip_.Hide();
    // The old index and the letters typed so far belong to the box that was replaced.
    keyFocus_ = -1;
    typeAhead_.clear();
    // As a child of the content the frame shares the coordinates of the cells' places, and it is
    // deleted together with the content.
    frame_ = new widgets::FocusFrame(box->content());
    box->installEventFilter(this);
}

// The index alone is not enough: HideKeyFocus leaves it set, so only a visible frame counts as
// focus.
int PanelInput::KeyFocusedCell() const { return frame_ && frame_->isVisible() ? keyFocus_ : -1; }

bool PanelInput::eventFilter(QObject* watched, QEvent* event) {
    widgets::ScrollBox* box = panel_.Box();
    if (box && watched == box) return BoxEvent(event);
    auto* cell = qobject_cast<GifAnimator*>(watched);
    // A cell of a box that has been replaced can still send events; only children of the present
    // content are handled.
    if (cell && box && cell->parentWidget() == box->content()) return CellEvent(cell, event);
    return false;
}

bool PanelInput::BoxEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            return KeyPress(static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn: {
            // Reaching the box with Tab is keyboard use: the frame shows where it is.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
                // Coming back returns to the cell chosen last, or to the first one. SetKeyFocus
                // does nothing if the box is empty.
                SetKeyFocus(keyFocus_ >= 0 ? keyFocus_ : 0);
            }
            return false;
        }
        case QEvent::MouseButtonPress:
            // Only the frame goes; the arrow keys later move on from the same cell.
            HideKeyFocus();
            return false;
        case QEvent::Leave:
        case QEvent::FocusOut:
            tip_.Hide();
            return false;
        default:
            return false;
    }
}

bool PanelInput::CellEvent(GifAnimator* cell, QEvent* event) {
    switch (event->type()) {
        case QEvent::Enter:
            tip_.Arm(CellIndex(cell));
            return false;
        case QEvent::Leave:
            tip_.Hide();
            return false;
        case QEvent::MouseButtonPress: {
            // The frame is for the keyboard only; the tip would stand over a preview.
            tip_.Hide();
            HideKeyFocus();
            const auto* press = static_cast<QMouseEvent*>(event);
            const bool alt = press->modifiers() & Qt::AltModifier;
            // Both pointers are set anew on each press, so at most one of them is non-null and
            // none is left over from an earlier press. A press with Alt starts neither menu nor
            // drag.
            menuPressCell_ = (press->button() == Qt::RightButton && !alt) ? cell : nullptr;
            dragCell_ = (press->button() == Qt::LeftButton && !alt) ? cell : nullptr;
            dragStart_ = press->position().toPoint();
            return false;
        }
        case QEvent::MouseMove: {
            const auto* move = static_cast<QMouseEvent*>(event);
            // The distance is the sum of both axes: from (5, 5) to (12, 9) it is 7 + 4 = 11,
            // enough for a start distance of 10.
            if (dragCell_ == cell && (move->buttons() & Qt::LeftButton) &&
                (move->position().toPoint() - dragStart_).manhattanLength() >=
                    QApplication::startDragDistance()) {
                // Cleared before the drag starts, because the drag runs an event loop of its own
                // and a further move must not start a second one.
                dragCell_ = nullptr;
                // Ctrl held as the drag starts asks for the file: what a drag offers is
                // announced to the drop targets once, when it starts.
                const bool asFile = move->modifiers() & Qt::ControlModifier;
                platform::RunGuarded(messages_, [&] { StartDrag(cell, asFile); });
                return true;
            }
            return false;
        }
        case QEvent::MouseButtonRelease: {
            dragCell_ = nullptr;
            const auto* release = static_cast<QMouseEvent*>(event);
            // The menu needs press and release of the right button on the same cell.
            if (release->button() != Qt::RightButton || menuPressCell_ != cell) return false;
            menuPressCell_ = nullptr;
            // Taken now in screen coordinates, as the cell may no longer exist when the menu
            // opens.
            const QPoint at = release->globalPosition().toPoint();
            // The menu opens once the release has been handled as before (it ends a preview),
            // for the same smiley if the box has not been built again meanwhile (the cell's
            // widget itself may have gone with a scroll).
            QMetaObject::invokeMethod(
                this,
                [this, k = CellIndex(cell), cells = QPointer(panel_.Cells()), at] {
                    // The pointer turns null if those cells were deleted, and the comparison
                    // rejects cells that are no longer the panel's. Only then does `k` still mean
                    // the same smiley.
                    if (cells && cells == panel_.Cells()) {
                        platform::RunGuarded(messages_, [&] { ShowMenu(k, at); });
                    }
                },
                Qt::QueuedConnection);
            return false;
        }
        default:
            return false;
    }
}

bool PanelInput::KeyPress(QKeyEvent* event) {
    widgets::SmileCells* cells = panel_.Cells();
    const int count = cells ? cells->count() : 0;
    // Shift makes no difference here. With Ctrl or Alt these keys are not taken as moves and fall
    // through to the tests below.
    if (const auto move = GridMoveFor(event->key());
        move && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Whole rows only: with a pitch of 60 a view 250 high counts as 4 rows.
        const int rowsInView = panel_.Box()->viewport()->height() / core::kCellPitch;
        const int target = core::MoveGridFocus(keyFocus_, *move, count, rowsInView);
        // A negative target means there is no cell to go to; the key is taken all the same.
        if (target >= 0) SetKeyFocus(target);
        return true;
    }
    // The framed smiley's menu, as the desktop's keys for a context menu open it elsewhere.
    if (event->key() == Qt::Key_Menu ||
        (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        // An index of 0 or more was set by SetKeyFocus while cells existed, and the use of `cells`
        // below relies on that.
        if (keyFocus_ >= 0) {
            const QPoint at =
                panel_.Box()->content()->mapToGlobal(cells->place(keyFocus_).center());
            tip_.Hide();
            platform::RunGuarded(messages_, [&] { ShowMenu(keyFocus_, at); });
        }
        return true;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        if (keyFocus_ >= 0) {
            // The frame may be hidden or scrolled away while the index is still set. Framing the
            // cell again shows which smiley is about to be copied.
            SetKeyFocus(keyFocus_);
            platform::RunGuarded(messages_, [&] { codes_.CopySmileCode(keyFocus_); });
        }
        return true;
    }
    const QString text = event->text();
    // Only a single printable character counts as typing a name; with Ctrl, Alt or Meta the key is
    // left to others.
    if (text.size() == 1 && text.at(0).isPrint() && !text.at(0).isSpace() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        JumpToTypedName(text);
        return true;
    }
    return false;
}

void PanelInput::JumpToTypedName(const QString& typed) {
    const auto now = clock_.now();
    // The pause is measured from the previous letter, not from the first, so a long name can be
    // typed as long as no gap exceeds the limit.
    if (!lastTyped_ || now - *lastTyped_ > kTypeAhead) typeAhead_.clear();
    lastTyped_ = now;
    typeAhead_ += typed;
    widgets::SmileCells* cells = panel_.Cells();
    const int count = cells ? cells->count() : 0;
    if (count == 0) return;
    // One letter, or the same letter again and again, looks from the next smiley on, so that
    // pressing it goes through all the names that start with it; a longer name may still
    // match the smiley the frame is on.
    const bool sameLetter = typeAhead_.count(typeAhead_.front()) == typeAhead_.size();
    // With the frame on cell 4, typing "a" twice looks for "a" from cell 5, while "ab" looks for
    // "ab" from cell 4.
    const QString wanted = sameLetter ? typeAhead_.left(1) : typeAhead_;
    const int start = keyFocus_ < 0 ? 0 : (sameLetter ? keyFocus_ + 1 : keyFocus_);
    for (int step = 0; step < count; ++step) {
        // Wraps round and tries each cell once: with 6 cells and a start of 4 the order is 4, 5,
        // 0, 1, 2, 3. A start just past the last cell becomes 0.
        const int k = (start + step) % count;
        const SmileSource* source = panel_.Source(k);
        // Without a match the frame stays where it is, and the letters are kept for the next key.
        if (source && source->file.startsWith(wanted, Qt::CaseInsensitive)) {
            SetKeyFocus(k);
            return;
        }
    }
}

void PanelInput::SetKeyFocus(int k) {
    widgets::SmileCells* cells = panel_.Cells();
    // Callers may pass any index; one out of range changes neither the frame nor `keyFocus_`.
    if (!cells || k < 0 || k >= cells->count() || !frame_) return;
    keyFocus_ = k;
    const QRect place = cells->place(k);
    frame_->frame(place);
    panel_.Box()->ensureRectVisible(place, core::kFirstCellTop);
    panel_.Box()->updateOnScreen();
    // The framed smiley's tip, as resting the pointer on it would show.
    tip_.Arm(k);
}

void PanelInput::HideKeyFocus() {
    // A tip is put away only along with a visible frame, so one that belongs to the pointer is
    // left alone.
    if (frame_ && frame_->isVisible()) tip_.Hide();
    if (frame_) frame_->hide();
}

void PanelInput::ShowMenu(int k, const QPoint& at) {
    // Cells can stay on screen with no source behind them; they get no menu.
    if (!panel_.Source(k)) return;
    // Lives on the stack, and its actions go with it, so `chosen` is compared and acted on before
    // the function returns.
    QMenu menu(panel_.Box()->window());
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
    // Stays null when there are no favourites. A menu closed without a choice returns null too,
    // which is why the test below checks `chosen` before comparing the two.
    QAction* favourite = nullptr;
    const bool isFavourite = favourites_ && favourites_->IsFavourite(*panel_.Source(k));
    if (favourites_) {
        favourite = menu.addAction(isFavourite ? QStringLiteral("Убрать из избранного")
                                               : QStringLiteral("В избранное"));
        favourite->setObjectName(QStringLiteral("FavouriteAction"));
    }
    QAction* shortcut = menu.addAction(QStringLiteral("Сочетание клавиш…"));
    shortcut->setObjectName(QStringLiteral("ShortcutSettingsMenuAction"));
    QAction* check = menu.addAction(QStringLiteral("Проверить адреса"));
    check->setObjectName(QStringLiteral("CheckAddressesAction"));
    menu.addSeparator();
    QAction* add = menu.addAction(QStringLiteral("Добавить картинки…"));
    add->setObjectName(QStringLiteral("AddPicturesAction"));
    QAction* remove = menu.addAction(QStringLiteral("Убрать из категории"));
    remove->setObjectName(QStringLiteral("RemovePictureAction"));
    QAction* import = menu.addAction(QStringLiteral("Импорт набора…"));
    import->setObjectName(QStringLiteral("ImportPackAction"));
    // Events are handled while the menu is open, so pointers to sources taken before this call
    // must not be used after it; the branches look them up again by index.
    QAction* chosen = runMenu_(menu, at);
    if (chosen == code) {
        codes_.CopySmileCode(k);
    } else if (chosen == picture) {
        codes_.CopyPicture(k);
    } else if (chosen == address) {
        // This is a bare address and not a code under the mask, so it is kept out of the recent
        // codes.
        codes_.PutCode(panel_.CellAddress(k), /*remember=*/false);
    } else if (chosen == check) {
        emit addressCheckChosen();
    } else if (chosen && chosen == favourite) {
        // The box may have been built again while the menu was open.
        if (const SmileSource* source = panel_.Source(k)) {
            // Uses the state read before the menu opened, so the action does what its label said.
            favourites_->SetFavourite(*source, !isFavourite);
        }
    } else if (chosen == shortcut) {
        emit shortcutSettingsChosen();
    } else if (chosen == folder) {
        // The box may have been built again while the menu was open.
        if (const SmileSource* source = panel_.Source(k)) {
            platform::OpenLocalFile(opener_, messages_, source->folder);
        }
    } else if (chosen == add) {
        emit addPicturesChosen();
    } else if (chosen == remove) {
        // The listener gets the index from when the menu was opened, not a source.
        emit removeChosen(k);
    } else if (chosen == import) {
        emit importChosen();
    }
}

void PanelInput::StartDrag(GifAnimator* cell, bool asFile) {
    const int k = CellIndex(cell);
    if (!panel_.Source(k)) return;
    // The drag below runs an event loop in which the cell can be deleted; this pointer then turns
    // null.
    const QPointer<GifAnimator> source(cell);
    auto* drag = new QDrag(cell);
    drag->setMimeData(widgets::MakeSmileyDragData(panel_.CellPath(k), codes_.CodeFor(k),
                                                  panel_.CellAddress(k), asFile));
    // The drag image is cut to one cell at most: with a cell size of 60, a picture of 120 by 40
    // gives 60 by 40.
    drag->setPixmap(cell->grab(QRect(0, 0, qMin(cell->pictureWidth(), core::kCellSize),
                                     qMin(cell->pictureHeight(), core::kCellSize))));
    // Copy is the only action offered, so a drop target cannot ask for the picture to be moved
    // away.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    // The drag takes the button's release for itself, so the cell is told here that its press is
    // over.
    if (source) source->endPress();
}

}  // namespace zelvor::app
