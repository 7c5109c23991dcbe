#pragma once
#include <QString>
#include <QStringList>

namespace zelvor::platform {

bool FolderExists(const QString& folder);

// Creates the one folder `folder` (its parent must exist); false when it exists already or
// cannot be created.
bool CreateFolder(const QString& folder);

// Whether a file of this name is a smiley a category folder may hold: ".gif", ".png", ".jpg",
// ".jpeg", ".webp" or ".bmp", in any letter case.
bool IsPictureFileName(const QString& name);

// The bare names of the ordinary files in `folder` that IsPictureFileName takes; hidden files
// and folders are not taken. The order is the natural one of the names ("2.gif" before
// "10.gif"), the same on every system.
QStringList ListPictureFiles(const QString& folder);

// Whether `folder` holds more than `count` files of any name; reads no more entries than that.
bool HoldsMoreFilesThan(const QString& folder, int count);

}  // namespace zelvor::platform
