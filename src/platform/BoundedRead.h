#pragma once
// Reading a file that someone else may have put in place of the expected one.
#include <optional>

#include <QByteArray>
#include <QString>

namespace zelvor::platform {

// The bytes of `path` when it is an ordinary file of at most `maxBytes`; nothing when it is
// missing, a link, a pipe, a device or anything else that is not an ordinary file, larger
// than `maxBytes`, or unreadable. The file is opened without following a link and without
// waiting for a writer, so the call never blocks, and no more than `maxBytes` + 1 bytes are
// ever read.
std::optional<QByteArray> ReadOrdinaryFile(const QString& path, qint64 maxBytes);

}  // namespace zelvor::platform
