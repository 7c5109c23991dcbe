# The same cross toolchain for code that links Qt's DLLs: executables use the shared C++ and
# threads run-time (libstdc++-6, libgcc_s_seh-1, libwinpthread-1) that Qt's DLLs already use, so
# one run-time serves the whole process.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)
set(CMAKE_EXE_LINKER_FLAGS_INIT "")
