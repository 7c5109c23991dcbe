#pragma once
// The preview of a picture larger than its cell: pressed with Alt or the middle button, the
// cell grows to show it whole over its neighbours, which turn grey and stand still; the
// release brings every picture back from its first frame and in colour, from what the cells
// hold, and puts the cell back at its size.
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
void EndPreview(widgets::SmileCells& cells, widgets::ScrollBox& box, widgets::GifAnimator* cell,
                bool animationTicked);

}  // namespace zelvor::app
