# The Windows program folder: beside Zelvor.exe the Qt and compiler run-time DLLs it imports
# and the Qt plug-ins it loads, so that the folder (and the zip cpack makes of it) starts on a
# Windows with nothing installed, and the licences of what it ships. Included by src/app when
# building for Windows with Qt.
include(${CMAKE_SOURCE_DIR}/cmake/WindowsLicences.cmake)

# Loaded at run time, so no import names them: the platform, the styles, the picture readers
# (smileys are GIF; the tray and window icons ICO) and the TLS back-end for HTTPS addresses.
set(ZELVOR_WINDOWS_QT_PLUGINS
  platforms/qwindows.dll
  styles/qwindowsvistastyle.dll
  imageformats/qgif.dll
  imageformats/qico.dll
  CACHE STRING "The Qt plug-ins the Windows program folder ships (paths below Qt's plugins/)")
# The TLS back-end only where this Qt has one.
get_target_property(zelvor_qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
if(NOT zelvor_qt_core_dll)
  get_target_property(zelvor_qt_core_dll Qt6::Core IMPORTED_LOCATION)
endif()
get_filename_component(ZELVOR_QT_WINDOWS_PREFIX "${zelvor_qt_core_dll}" DIRECTORY)
get_filename_component(ZELVOR_QT_WINDOWS_PREFIX "${ZELVOR_QT_WINDOWS_PREFIX}" DIRECTORY)
set(zelvor_plugins ${ZELVOR_WINDOWS_QT_PLUGINS})
if(EXISTS "${ZELVOR_QT_WINDOWS_PREFIX}/plugins/tls/qschannelbackend.dll")
  list(APPEND zelvor_plugins tls/qschannelbackend.dll)
endif()
# The readers of the other picture formats a category folder may hold, where this Qt has them
# (JPEG comes with qtbase, WebP with the image formats module; PNG is built into Qt's GUI).
foreach(reader qjpeg qwebp)
  if(EXISTS "${ZELVOR_QT_WINDOWS_PREFIX}/plugins/imageformats/${reader}.dll")
    list(APPEND zelvor_plugins imageformats/${reader}.dll)
  endif()
endforeach()

# The compiler's own run-time DLLs lie where the compiler finds its libraries.
set(zelvor_runtime_dirs "")
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(IS_ABSOLUTE "${found}" AND EXISTS "${found}")
    get_filename_component(dir "${found}" DIRECTORY)
    list(APPEND zelvor_runtime_dirs "${dir}")
  endif()
endforeach()
list(REMOVE_DUPLICATES zelvor_runtime_dirs)
set(ZELVOR_WINDOWS_DLL_DIRS "${ZELVOR_QT_WINDOWS_PREFIX}/bin;${zelvor_runtime_dirs}"
  CACHE INTERNAL "Where the Windows build's DLLs are found (Qt's, then the compiler's)")

find_program(ZELVOR_MINGW_OBJDUMP NAMES x86_64-w64-mingw32-objdump REQUIRED)
find_program(ZELVOR_MINGW_STRIP NAMES x86_64-w64-mingw32-strip REQUIRED)

set(zelvor_runtime_stamp "${CMAKE_BINARY_DIR}/windows-runtime-files.txt")
add_custom_command(
  OUTPUT "${zelvor_runtime_stamp}"
  COMMAND ${CMAKE_COMMAND}
    "-DEXECUTABLE=$<TARGET_FILE:zelvor>"
    "-DQT_PREFIX=${ZELVOR_QT_WINDOWS_PREFIX}"
    "-DPLUGINS=${zelvor_plugins}"
    "-DSEARCH_DIRS=${ZELVOR_WINDOWS_DLL_DIRS}"
    "-DOBJDUMP=${ZELVOR_MINGW_OBJDUMP}"
    "-DSTRIP=${ZELVOR_MINGW_STRIP}"
    "-DSTAMP=${zelvor_runtime_stamp}"
    -P "${CMAKE_SOURCE_DIR}/cmake/WindowsRuntimeFiles.cmake"
  DEPENDS zelvor "${CMAKE_SOURCE_DIR}/cmake/WindowsRuntimeFiles.cmake"
  COMMENT "Putting the DLLs Zelvor.exe needs into ${ZELVOR_PROGRAM_DIR}"
  VERBATIM)
add_custom_target(zelvor_windows_runtime DEPENDS "${zelvor_runtime_stamp}")
add_dependencies(zelvor_program_folder zelvor_windows_runtime)
