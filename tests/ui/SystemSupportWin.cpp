#include "UiTestSupport.h"

#include <QFileInfo>

#include <system_error>

namespace zelvor::testing {

// Opening a folder as a file is refused as access denied.
QString FolderInTheWayReason() {
    return QString::fromStdString(std::make_error_code(std::errc::permission_denied).message());
}

bool TurnAutostartOnForTest(const TestEnvironment&) { return false; }

// Looked at before "TEMP" by the system's own lookup.
QByteArray SystemTempVariable() { return QByteArrayLiteral("TMP"); }

// "TEMP" is the user's own folder here.
QString ProgramTempFolderIn(const QString& temp) { return temp + QLatin1Char('/'); }

// Files take the rights of their folder here, and "TEMP" is closed to other users by the
// system: a file there needs no rights of its own.
bool OnlyTheOwnerMayOpen(const QString& file) { return QFileInfo(file).isFile(); }

// Symbolic links need a privilege an ordinary user lacks, and pipes are no files here.
bool SpecialFilesPossible() { return false; }

void MakeNamedPipe(const QString&) { qFatal("no named pipes as files on this system"); }

void MakeSymbolicLink(const QByteArray&, const QString&) {
    qFatal("no symbolic links for an ordinary user on this system");
}

// Windows has no per-process limit on file sizes, and no other means reaches every write the
// program makes; the tests that need failing writes skip themselves here.
bool FileWritesFail::Possible() { return false; }

FileWritesFail::FileWritesFail() { qFatal("FileWritesFail is not possible on this system"); }

FileWritesFail::~FileWritesFail() = default;

}  // namespace zelvor::testing
