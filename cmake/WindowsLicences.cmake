# The licences of everything the Windows program folder ships, written into it (and so into the
# zip and the installer) with Windows line ends: the program's own LICENSE, the GNU LGPL and GPL
# texts Qt and the GCC run-time come under, the GCC Runtime Library Exception and the mingw-w64
# run-time's copyright file, as Debian's own packages carry them, and a note of what is under
# which. Included by WindowsProgramFolder.cmake.

function(zelvor_write_crlf text destination)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${destination}" "${text}")
endfunction()

function(zelvor_read_licence source out)
  if(NOT EXISTS "${source}")
    message(FATAL_ERROR "${source} is missing: the Windows program folder needs its licence text")
  endif()
  file(READ "${source}" text)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(zelvor_licences "${ZELVOR_PROGRAM_DIR}/licenses")
file(MAKE_DIRECTORY "${zelvor_licences}")
zelvor_write_crlf("${zelvor_licence}" "${ZELVOR_PROGRAM_DIR}/LICENSE.txt")

zelvor_read_licence(/usr/share/common-licenses/LGPL-3 lgpl)
zelvor_write_crlf("${lgpl}" "${zelvor_licences}/LGPL-3.0.txt")
zelvor_read_licence(/usr/share/common-licenses/GPL-3 gpl)
zelvor_write_crlf("${gpl}" "${zelvor_licences}/GPL-3.0.txt")

# The exception is quoted whole in the copyright file of Debian's mingw-w64 GCC.
zelvor_read_licence(/usr/share/doc/gcc-mingw-w64-base/copyright gcc_copyright)
string(FIND "${gcc_copyright}" "GCC RUNTIME LIBRARY EXCEPTION" first)
set(last_line "requirements of the license of GCC.")
string(FIND "${gcc_copyright}" "${last_line}" last)
if(first EQUAL -1 OR last LESS first)
  message(FATAL_ERROR "/usr/share/doc/gcc-mingw-w64-base/copyright does not quote the GCC Runtime Library Exception")
endif()
string(LENGTH "${last_line}" length)
math(EXPR length "${last} + ${length} - ${first}")
string(SUBSTRING "${gcc_copyright}" ${first} ${length} exception)
zelvor_write_crlf("${exception}\n" "${zelvor_licences}/GCC-runtime-library-exception.txt")

zelvor_read_licence(/usr/share/doc/mingw-w64-common/copyright mingw)
zelvor_write_crlf("${mingw}" "${zelvor_licences}/mingw-w64.txt")

set(ZELVOR_QT_VERSION "${Qt6Core_VERSION}")
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/THIRD-PARTY.txt.in
  ${CMAKE_BINARY_DIR}/packaging/THIRD-PARTY.txt @ONLY)
file(READ ${CMAKE_BINARY_DIR}/packaging/THIRD-PARTY.txt third_party)
zelvor_write_crlf("${third_party}" "${zelvor_licences}/THIRD-PARTY.txt")
