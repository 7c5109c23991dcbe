#pragma once
// What the tests read of a smiley panel that neither its box nor its signals show.
#include <QString>

#include "SmilePanel.h"

namespace zelvor::app {

struct SmilePanelProbe {
    // The folder of the category built last (it stays while a search shows its matches).
    static const QString& ShownFolder(const SmilePanel& panel) { return panel.folder_; }
    // Whether every cell is in: a large category's come from the reading thread.
    static bool Built(const SmilePanel& panel) { return !panel.reading_; }
};

}  // namespace zelvor::app
