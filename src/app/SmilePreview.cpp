#include "SmilePreview.h"

#include <QMouseEvent>

#include "CellName.h"
#include "core/SmileGrid.h"
#include "widgets/GifAnimator.h"
#include "widgets/ScrollBox.h"
#include "widgets/SmileCells.h"

namespace zelvor::app {

namespace core = zelvor::core;

void StartPreview(widgets::SmileCells& cells, widgets::ScrollBox& box, widgets::GifAnimator* cell,
                  QMouseEvent* event, bool animationTicked) {
    // The middle button previews too: window managers that move windows with Alt and a drag
    // take the Alt press before it reaches the program.
    if (!(event->modifiers() & Qt::AltModifier) && event->button() != Qt::MiddleButton) return;
    const auto size = core::PreviewCellSize(CellIndexOf(*cell).value_or(0), cell->pictureWidth(),
                                            cell->pictureHeight());
    if (!size) return;
    cell->raise();
    cell->resize(size->width, size->height);
    for (int i = 0; i < cells.count(); ++i) {
        if (cells.widget(i) == cell) continue;
        cells.setAnimate(i, false);
        cells.turnToGreys(i);
    }
    if (!animationTicked) cell->setAnimate(true);
    box.fitContent();
}

void EndPreview(widgets::SmileCells& cells, widgets::ScrollBox& box, widgets::GifAnimator* cell,
                bool animationTicked) {
    // Every cell holds its picture: the colours come back from it, with nothing read again.
    for (int i = 0; i < cells.count(); ++i) {
        if (animationTicked) cells.setAnimate(i, true);
        cells.restart(i);
    }
    if (!animationTicked) cell->setAnimate(false);
    cell->resize(core::kCellSize, core::kCellSize);
    box.fitContent();
}

}  // namespace zelvor::app
