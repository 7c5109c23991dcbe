/*
 * Installs the durable replacer before clearing leftover temporary files of both data files.
 */
#include "platform/FileReplace.h"

#include "core/CategoryList.h"
#include "core/Settings.h"
#include "core/TextFile.h"
#include "platform/Paths.h"

namespace zelvor::platform {

void PrepareFileWrites(const QString& programDir) {
    core::SetFileReplacer(ReplaceFileDurably);
    for (const char* name : {core::kSettingsFileName, core::kCategoryFileName}) {
        // Nothing is put between the two parts, so `programDir` must already end in a separator.
        core::RemoveLeftoverTempFiles(ToFsPath(programDir + QString::fromLatin1(name)));
    }
}

}  // namespace zelvor::platform
