/*
 * Builds a cell's object name from its index, 12 giving "Image12", and reads the index back.
 */
#include "CellName.h"

#include "core/SmileGrid.h"
#include "widgets/GifAnimator.h"

namespace zelvor::app {

QString CellName(int k) { return QStringLiteral("Image%1").arg(k); }

std::optional<int> CellIndexOf(const widgets::GifAnimator& cell) {
    return core::CellIndexFromName(cell.objectName().toStdString());
}

}  // namespace zelvor::app
