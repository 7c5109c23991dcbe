#include "SmilePreview.h"

#include <QMouseEvent>

#include "CellName.h"
#include "core/Error.h"
#include "core/SmileGrid.h"
#include "widgets/GifAnimator.h"
#include "widgets/ReadPictures.h"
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

void EndPreview(widgets::SmileCells& cells, widgets::ScrollBox& box, const QStringList& paths,
                widgets::GifAnimator* cell, bool animationTicked) {
    // On every core for many.
    widgets::PictureBatch batch = widgets::ReadPictures(QString(), paths);
    const int reloaded = static_cast<int>(batch.pictures.size());
    for (int i = 0; i < reloaded; ++i) {
        if (animationTicked) cells.setAnimate(i, true);
        cells.setPicture(i, std::move(batch.pictures[static_cast<std::size_t>(i)]));
    }
    if (batch.error) {
        if (animationTicked) cells.setAnimate(reloaded, true);
        throw core::Error(*batch.error);
    }
    if (!animationTicked) cell->setAnimate(false);
    cell->resize(core::kCellSize, core::kCellSize);
    box.fitContent();
}

}  // namespace zelvor::app
