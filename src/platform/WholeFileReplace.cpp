#include "platform/WholeFileReplace.h"

#include <filesystem>
#include <system_error>

#include <QFile>
#include <QRandomGenerator>

#include "platform/Paths.h"

namespace zelvor::platform {

bool ReplaceFileWhole(const QString& path, const QByteArray& bytes) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString part = path + QStringLiteral(".part-") +
                             QString::number(QRandomGenerator::system()->generate64(), 16);
        QFile file(part);
        // NewOnly fails on any existing name, a dangling link included. Only the user may read
        // the file, from its creation on.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            if (file.exists()) continue;  // taken: try another name
            return false;
        }
        const bool written = file.write(bytes) == bytes.size() && file.flush();
        file.close();
        std::error_code error;
        if (written && file.error() == QFileDevice::NoError) {
            std::filesystem::rename(ToFsPath(part), ToFsPath(path), error);
            if (!error) return true;
        }
        QFile::remove(part);
        return false;
    }
    return false;
}

}  // namespace zelvor::platform
