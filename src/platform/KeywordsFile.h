#pragma once
// The words a category's smileys are searched by, read from the category's folder.
#include <QHash>
#include <QString>

namespace zelvor::platform {

// The words of the smileys in `folder` (ending with "/") from its keywords file, by file name
// case-folded, the lines of one name joined with a blank; empty without a keywords file.
QHash<QString, QString> ReadSmileKeywords(const QString& folder);

}  // namespace zelvor::platform
