#pragma once
// Putting a file in place whole, safely even in a temporary folder that other users share.
#include <QByteArray>
#include <QString>

namespace zelvor::platform {

// Writes `bytes` to a new file beside `path` (created exclusively under a random name, so
// nothing planted there, a link included, is ever opened), closes it, then renames it over
// `path`. Whatever stood at `path` is replaced, never written through: a link planted there is
// replaced by the file, not followed. A reader sees the old file or the whole new one, never
// half a file and never one still open for writing. Returns false, leaving `path` as it was,
// when any step fails. The file is readable and writable by its owner only. Thread-safe.
bool ReplaceFileWhole(const QString& path, const QByteArray& bytes);

}  // namespace zelvor::platform
