#include "UiTestSupport.h"

#include <system_error>

namespace zelvor::testing {

// Opening a folder as a file is refused as access denied.
QString FolderInTheWayReason() {
    return QString::fromStdString(std::make_error_code(std::errc::permission_denied).message());
}

bool TurnAutostartOnForTest(const TestEnvironment&) { return false; }

// Windows has no per-process limit on file sizes, and no other means reaches every write the
// program makes; the tests that need failing writes skip themselves here.
bool FileWritesFail::Possible() { return false; }

FileWritesFail::FileWritesFail() { qFatal("FileWritesFail is not possible on this system"); }

FileWritesFail::~FileWritesFail() = default;

}  // namespace zelvor::testing
