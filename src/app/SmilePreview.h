#pragma once
// The preview of a picture larger than its cell: pressed with Alt or the middle button, the
// cell grows to show it whole over its neighbours, which turn grey and stand still; the
// release reads every picture again (colours back) and puts the cell back at its size.
#include <QStringList>

class QMouseEvent;

namespace zelvor::widgets {
class GifAnimator;
class ScrollBox;
class SmileCells;
}  // namespace zelvor::widgets

namespace zelvor::app {

// `animationTicked` is the animation box's state now, which may differ from the one the
// cells were built with.
void StartPreview(widgets::SmileCells& cells, widgets::ScrollBox& box, widgets::GifAnimator* cell,
                  QMouseEvent* event, bool animationTicked);
// `paths` are the pictures of the cells from the first on. A picture that can no longer be
// read stops the reading there: the ones before it have their colours back, and its error
// is thrown.
void EndPreview(widgets::SmileCells& cells, widgets::ScrollBox& box, const QStringList& paths,
                widgets::GifAnimator* cell, bool animationTicked);

}  // namespace zelvor::app
