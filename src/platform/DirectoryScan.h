#pragma once
#include <QString>
#include <QStringList>

namespace zelvor::platform {

bool FolderExists(const QString& folder);

// Creates the one folder `folder` (its parent must exist); false when it exists already or
// cannot be created.
bool CreateFolder(const QString& folder);

// The bare names of the ordinary files in `folder` that core::IsPictureName takes (".gif",
// ".png", ".jpg", ".jpeg", ".webp" in any letter case); hidden files
// and folders are not taken. The order is the natural one of the names ("2.gif" before
// "10.gif"), the same on every system.
QStringList ListPictureFiles(const QString& folder);

// Whether `folder` holds more than `count` files of any name; reads no more entries than that.
bool HoldsMoreFilesThan(const QString& folder, int count);

}  // namespace zelvor::platform
