# The program's names and version as everything that presents it uses them: the Windows
# executable's version resource and manifest, the Windows installer, the packages. The version is
# the project's (project() in CMakeLists.txt); the publisher and the copyright come from LICENSE.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE zelvor_licence)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
if(NOT zelvor_licence MATCHES "Copyright \\(c\\) ([0-9]+(-[0-9]+)?) ([^\n]+)\n")
  message(FATAL_ERROR "LICENSE has no \"Copyright (c) <year> <holder>\" line")
endif()
set(ZELVOR_COPYRIGHT_YEARS_HOLDER "${CMAKE_MATCH_1} ${CMAKE_MATCH_3}")
set(ZELVOR_COPYRIGHT "Copyright (c) ${ZELVOR_COPYRIGHT_YEARS_HOLDER}")
set(ZELVOR_PUBLISHER "${CMAKE_MATCH_3}")
set(ZELVOR_SUMMARY "Tray panel of animated smileys that puts their codes on the clipboard")
set(ZELVOR_FILE_DESCRIPTION "Zelvor smiley panel")
# 1.3.4.0 -> 1,3,4,0 as a version resource writes it.
string(REPLACE "." "," ZELVOR_VERSION_COMMAS "${PROJECT_VERSION}")

if(WIN32)
  # The executable's resources (icon, version, manifest) as windres compiles them.
  set(ZELVOR_RESOURCES_DIR "${CMAKE_SOURCE_DIR}/resources")
  set(ZELVOR_MANIFEST_FILE "${CMAKE_BINARY_DIR}/resources/zelvor.manifest")
  set(ZELVOR_WINDOWS_RC "${CMAKE_BINARY_DIR}/resources/zelvor.rc")
  configure_file(${ZELVOR_RESOURCES_DIR}/zelvor.manifest.in ${ZELVOR_MANIFEST_FILE} @ONLY)
  configure_file(${ZELVOR_RESOURCES_DIR}/zelvor.rc.in ${ZELVOR_WINDOWS_RC} @ONLY)
endif()
