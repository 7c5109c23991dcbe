#include "widgets/SmileCells.h"

#include "widgets/ScrollBox.h"

namespace zelvor::widgets {

SmileCells::SmileCells(ScrollBox* box, PlaceOf placeOf, int rowPitch, MakeCell makeCell)
    : QObject(box),
      box_(box),
      placeOf_(std::move(placeOf)),
      rowPitch_(rowPitch),
      makeCell_(std::move(makeCell)) {
    connect(box, &ScrollBox::viewChanging, this, &SmileCells::updateWidgets);
}

void SmileCells::append(GifAnimator::Picture picture, bool animate) {
    const int index = count();
    cells_.push_back({nullptr, {std::move(picture), 0, animate, false}, {}});
    box_->addCellExtent(place(index));
}

void SmileCells::appendUnread(const QString& path, bool animate) {
    const int index = count();
    cells_.push_back({nullptr, {{}, 0, animate, false}, path});
    box_->addCellExtent(place(index));
}

GifAnimator* SmileCells::widget(int index) const { return at(index).widget; }

bool SmileCells::animate(int index) const {
    const Cell& cell = at(index);
    return cell.widget ? cell.widget->animate() : cell.state.animate;
}

void SmileCells::setAnimate(int index, bool on) {
    Cell& cell = at(index);
    if (cell.widget) {
        cell.widget->setAnimate(on);
    } else {
        cell.state.animate = on;
    }
}

bool SmileCells::isGreyed(int index) const {
    const Cell& cell = at(index);
    return cell.widget ? cell.widget->isGreyed() : cell.state.greyed;
}

void SmileCells::turnToGreys(int index) {
    Cell& cell = at(index);
    if (cell.widget) {
        cell.widget->turnToGreys();
    } else {
        cell.state.greyed = true;
    }
}

int SmileCells::currentFrame(int index) const {
    const Cell& cell = at(index);
    return cell.widget ? cell.widget->currentFrame() : cell.state.frameNumber;
}

void SmileCells::setPicture(int index, GifAnimator::Picture picture) {
    Cell& cell = at(index);
    cell.unread.clear();
    if (cell.widget) {
        cell.widget->setPicture(std::move(picture));
    } else {
        cell.state = {std::move(picture), 0, cell.state.animate, false};
    }
}

void SmileCells::restart(int index) {
    Cell& cell = at(index);
    if (cell.widget) {
        cell.widget->restart();
    } else {
        cell.state.frameNumber = 0;
        cell.state.greyed = false;
    }
}

void SmileCells::updateWidgets(const QRect& seen) {
    if (cells_.empty()) return;
    // A row's worth around what is seen gets its widgets before it scrolls into sight; they
    // are let go only two rows away, so that scrolling back and forth makes none again.
    const int row = rowPitch_;
    const QRect reach = seen.adjusted(0, -row, 0, row);
    const QRect keep = seen.adjusted(0, -2 * row, 0, 2 * row);

    for (std::size_t k = 0; k < withWidgets_.size();) {
        const int index = withWidgets_[k];
        GifAnimator* widget = at(index).widget;
        if (widget &&
            (widget->isEnlarged() || widget->isPressed() || place(index).intersects(keep))) {
            ++k;
            continue;
        }
        if (widget) dropWidget(index);
        withWidgets_[k] = withWidgets_.back();
        withWidgets_.pop_back();
    }

    // The cells stand in rows from the top down: the first one that reaches into sight is
    // found by halving, and the ones after it are taken until a row starts below the reach.
    // (By hand: the fuzzing build's clang cannot compile this standard library's ranges.)
    int firstNear = 0;
    for (int past = count(); firstNear < past;) {
        const int middle = firstNear + (past - firstNear) / 2;
        if (place(middle).bottom() < reach.top()) {
            firstNear = middle + 1;
        } else {
            past = middle;
        }
    }
    for (int index = firstNear; index < count(); ++index) {
        const QRect placed = place(index);
        if (placed.top() > reach.bottom()) break;
        if (placed.intersects(reach) && !at(index).widget) {
            makeWidget(index);
        }
    }
}

void SmileCells::makeWidget(int index) {
    Cell& cell = at(index);
    GifAnimator* widget = makeCell_(index);
    bool readable = true;
    if (!cell.unread.isEmpty()) {
        try {
            cell.state.picture = GifAnimator::readPicture(cell.unread);
        } catch (const std::exception&) {
            readable = false;
        }
        cell.unread.clear();
    }
    if (readable) widget->setState(std::move(cell.state));
    cell.state = {};
    cell.widget = widget;
    withWidgets_.push_back(index);
    widget->show();
}

void SmileCells::dropWidget(int index) {
    Cell& cell = at(index);
    GifAnimator* widget = cell.widget;
    cell.state = widget->takeState();
    // Cleared first: a guard left pointing at a deleted widget keeps a small block of its own.
    cell.widget.clear();
    delete widget;
}

}  // namespace zelvor::widgets
