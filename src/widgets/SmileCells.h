#pragma once
// The cells of the smiley box. Every picture has its place in the grid, but only the cells in
// sight, and a row or two around them, are widgets: the others keep their picture's bytes and
// the frame their animation stands at, and get a widget again, showing that frame, when they
// are scrolled back. A folder of thousands of pictures then costs their bytes and a few dozen
// widgets, and building it costs little more than checking its pictures.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

#include "widgets/GifAnimator.h"

namespace zelvor::widgets {

class ScrollBox;

class SmileCells : public QObject {
    Q_OBJECT
public:
    // Makes the widget of cell `index` on the box's content: named, sized, placed and wired,
    // not yet holding a picture.
    using MakeCell = std::function<GifAnimator*(int index)>;
    // Where cell `index` stands on the box's content, at its normal size; cells stand in rows
    // `rowPitch` pixels apart, from the top down.
    using PlaceOf = std::function<QRect(int index)>;

    // Lives as long as `box` (its child); the widgets it makes are the box's content's children.
    SmileCells(ScrollBox* box, PlaceOf placeOf, int rowPitch, MakeCell makeCell);

    // Room for `count` cells in all, so that appending them moves nothing.
    void reserve(int count) { cells_.reserve(static_cast<std::size_t>(count)); }
    // A new cell after the last one; its widget comes when the box next looks at what is in
    // sight.
    void append(GifAnimator::Picture picture, bool animate);
    // A new cell whose picture is read from `path` only when the cell first comes near sight,
    // so that thousands of them cost their paths until then. One that cannot be read then
    // stays empty.
    void appendUnread(const QString& path, bool animate);
    int count() const { return static_cast<int>(cells_.size()); }
    QRect place(int index) const { return placeOf_(index); }
    // The cell's widget while it has one (in sight or near it, or enlarged), else null.
    GifAnimator* widget(int index) const;

    // What a cell shows, whether a widget stands for it or not.
    bool animate(int index) const;
    void setAnimate(int index, bool on);
    bool isGreyed(int index) const;
    void turnToGreys(int index);
    int currentFrame(int index) const;
    // A new picture for the cell, from its first frame and in colour.
    void setPicture(int index, GifAnimator::Picture picture);
    // The cell's own picture from its first frame again and in colour (nothing is read).
    void restart(int index);

    // Gives widgets to the cells that reach into `seen` (a part of the box's content) or lie
    // within a row of it, and takes them from those further away. A cell enlarged or with a
    // mouse button down on it keeps its widget. The box calls it whenever what it shows may
    // have changed.
    void updateWidgets(const QRect& seen);

private:
    struct Cell {
        QPointer<GifAnimator> widget;
        GifAnimator::State state;  // while there is no widget
        QString unread;            // the picture's path, until it has been read
    };
    Cell& at(int index) { return cells_[static_cast<std::size_t>(index)]; }
    const Cell& at(int index) const { return cells_[static_cast<std::size_t>(index)]; }
    void makeWidget(int index);
    void dropWidget(int index);

    ScrollBox* box_;
    PlaceOf placeOf_;
    int rowPitch_;
    MakeCell makeCell_;
    std::vector<Cell> cells_;
    std::vector<int> withWidgets_;  // the indexes of the cells that have one
};

}  // namespace zelvor::widgets
