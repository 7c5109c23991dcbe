// The XDG autostart entry "Zelvor.desktop" in the user's config folder. Desktop entries are
// UTF-8 by their own standard, so this file does not use the Windows-1251 codec.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "core/Error.h"
#include "platform/Autostart.h"

namespace zelvor::platform {
namespace {

QString EntryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/") + QString::fromLatin1(kAutostartName) +
           QStringLiteral(".desktop");
}

// Inside a quoted argument of Exec, "\"", "`", "$" and "\\" are escaped with a backslash; the
// value as a whole then escapes every backslash once more.
QString QuoteForExec(const QString& path) {
    QString quoted;
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\')) {
            quoted += QLatin1Char('\\');
        }
        quoted += c;
    }
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString ExecValue(const QString& entryText) {
    for (const QString& line : entryText.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QStringLiteral("Exec"))) {
            const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
            if (eq > 0 && trimmed.left(eq).trimmed() == QStringLiteral("Exec")) {
                return trimmed.mid(eq + 1).trimmed();
            }
        }
    }
    return {};
}

QString InvalidTypeMessage() {
    return QStringLiteral("Invalid data type for '%1'").arg(QString::fromLatin1(kAutostartName));
}

}  // namespace

QString AutostartLocation() { return EntryPath(); }

bool IsAutostartOn() {
    const QFileInfo info(EntryPath());
    if (!info.exists()) return false;
    // Something other than a file under the entry's name is of no usable kind.
    if (!info.isFile()) throw core::Error(InvalidTypeMessage().toStdString());
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly)) return false;
    return !ExecValue(QString::fromUtf8(file.readAll())).isEmpty();
}

std::optional<QString> SetAutostart(bool on, const QString& executablePath) {
    const QString path = EntryPath();
    if (!on) {
        QFile::remove(path);
        return std::nullopt;
    }
    const QString failed =
        QStringLiteral("Failed to set data for '%1'").arg(QString::fromLatin1(kAutostartName));
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) throw core::Error(failed.toStdString());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw core::Error(failed.toStdString());
    const QString entry = QStringLiteral(
                              "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=Zelvor\n"
                              "Exec=%1 /startup\n"
                              "Terminal=false\n")
                              .arg(QuoteForExec(executablePath));
    file.write(entry.toUtf8());
    if (!file.commit()) throw core::Error(failed.toStdString());
    return std::nullopt;
}

}  // namespace zelvor::platform
