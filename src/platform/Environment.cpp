/*
 * Works out the program's folders, start command and site address, letting environment variables
 * override the defaults. Nothing is cached, so each call reads the environment again.
 */
#include "platform/Environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "core/CategoryList.h"
#include "core/SiteAddress.h"

namespace zelvor::platform {
namespace {

QString WithTrailingSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

}  // namespace

QString ExecutableFolder() { return WithTrailingSlash(QCoreApplication::applicationDirPath()); }

QString ExecutablePath() {
    const QString launcher = qEnvironmentVariable("ZELVOR_LAUNCHER");
    if (!launcher.isEmpty()) {
        const QFileInfo info(launcher);
        // A launcher that is relative, gone or not executable is passed over, and the running
        // executable's path is returned instead.
        if (info.isAbsolute() && info.isFile() && info.isExecutable()) {
            return QDir::toNativeSeparators(info.absoluteFilePath());
        }
    }
    return QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
}

QString TempFolder() {
    // Without "TEMP" the platform's own temporary folder is used, never the root of a drive.
    const QString temp = qEnvironmentVariable("TEMP");
    return WithTrailingSlash(QDir::fromNativeSeparators(temp.isEmpty() ? QDir::tempPath() : temp));
}

QString SiteBase() {
    QString site = qEnvironmentVariable("ZELVOR_SITE");
    // A variable set to an empty string counts as unset. Either address then goes through
    // core::SiteBase, so both come out in the same form.
    if (site.isEmpty()) site = QString::fromUtf8(core::BuiltInSiteBase());
    return QString::fromStdString(core::SiteBase(site.toStdString()));
}

}  // namespace zelvor::platform
