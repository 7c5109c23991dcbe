#include "UiTestSupport.h"

namespace zelvor::testing {

// Windows has no per-process limit on file sizes, and no other means reaches every write the
// program makes; the tests that need failing writes skip themselves here.
bool FileWritesFail::Possible() { return false; }

FileWritesFail::FileWritesFail() { qFatal("FileWritesFail is not possible on this system"); }

FileWritesFail::~FileWritesFail() = default;

}  // namespace zelvor::testing
