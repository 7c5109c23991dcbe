#pragma once
// What the smiley features read of the category list: how many categories there are and each
// one's record, as the list stands at the moment of asking (an editor may read it again).
#include "core/CategoryList.h"

namespace zelvor::app {

class CategorySource {
public:
    virtual ~CategorySource() = default;
    virtual int CategoryCount() const = 0;
    // `index` is within 0 .. CategoryCount() - 1.
    virtual core::CategoryRecord Category(int index) const = 0;
};

}  // namespace zelvor::app
