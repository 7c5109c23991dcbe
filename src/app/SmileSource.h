#pragma once
// Where a smiley in the box comes from. The box shows a list of them, for a category and for
// a search's matches alike: cell k always stands for the list's entry k.
#include <QString>

namespace zelvor::app {

struct SmileSource {
    int category = -1;  // its category's index in the list
    QString folder;     // ends with "/"
    QString file;       // the bare file name
    QString words;      // its category's name and its keywords (searches only)
};

}  // namespace zelvor::app
