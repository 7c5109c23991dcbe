#pragma once
// The name of the panel's cell k, "Image<k>", and the index read back from a cell's name: one
// place for both, below the panel and the features that read cells' names.
#include <optional>

#include <QString>

namespace zelvor::widgets {
class GifAnimator;
}  // namespace zelvor::widgets

namespace zelvor::app {

QString CellName(int k);
// Nothing for a cell the panel did not name.
std::optional<int> CellIndexOf(const widgets::GifAnimator& cell);

}  // namespace zelvor::app
