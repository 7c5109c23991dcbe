# What `cpack` makes from the assembled program folder (${ZELVOR_PROGRAM_DIR}):
#
# - "portable": the folder as it is, as an archive that unpacks into a folder of its own
#   (tar.gz on Linux, zip on Windows);
# - "system" (Linux): a Debian package. The folder goes to /usr/lib/zelvor as a read-only
#   template, /usr/bin/zelvor is the launcher that makes each user's own program folder from
#   it, plus a menu entry and the icon in the hicolor theme.
#
# Both take whatever the folder holds when cpack runs. Their install rules are excluded from
# a plain `cmake --install`; cpack picks one of them per generator (CPackProjectConfig.cmake).

# The folder's files, then the executable once more through its target, which strips it when
# cpack asks for stripped files.
function(zelvor_install_program_folder destination component)
  install(DIRECTORY "${ZELVOR_PROGRAM_DIR}/" DESTINATION "${destination}"
    COMPONENT ${component} EXCLUDE_FROM_ALL)
  install(TARGETS zelvor RUNTIME DESTINATION "${destination}"
    COMPONENT ${component} EXCLUDE_FROM_ALL)
endfunction()

zelvor_install_program_folder(. portable)

if(UNIX AND NOT APPLE)
  set(ZELVOR_TEMPLATE_DIR "lib/zelvor")
  # The launcher finds the template from its own place (bin/ beside lib/), so the package
  # also works unpacked under another root.
  set(ZELVOR_TEMPLATE_FROM_LAUNCHER "../${ZELVOR_TEMPLATE_DIR}")
  set(ZELVOR_EXECUTABLE_NAME "zelvor")
  configure_file(${CMAKE_CURRENT_LIST_DIR}/zelvor-launcher.sh.in
    ${CMAKE_BINARY_DIR}/packaging/zelvor @ONLY)

  zelvor_install_program_folder(${ZELVOR_TEMPLATE_DIR} system)
  install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/zelvor DESTINATION bin
    COMPONENT system EXCLUDE_FROM_ALL)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/zelvor.desktop DESTINATION share/applications
    COMPONENT system EXCLUDE_FROM_ALL)
  # Every size the icon ships in: resources/icons/zelvor_<size>.png.
  file(GLOB zelvor_icons CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/icons/zelvor_*.png)
  foreach(icon IN LISTS zelvor_icons)
    string(REGEX REPLACE "^.*/zelvor_([0-9]+)\\.png$" "\\1" size "${icon}")
    install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME zelvor.png
      COMPONENT system EXCLUDE_FROM_ALL)
  endforeach()
endif()

set(CPACK_PACKAGE_NAME "Zelvor")
set(CPACK_PACKAGE_VENDOR "Zelvor")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${ZELVOR_SUMMARY}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${ZELVOR_SITE}")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/packages")
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_BINARY_DIR}/packaging/CPackProjectConfig.cmake")
set(ZELVOR_CPACK_BUILD_DIR "${CMAKE_BINARY_DIR}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/CPackProjectConfig.cmake.in
  ${CPACK_PROJECT_CONFIG_FILE} @ONLY)

if(WIN32)
  set(CPACK_GENERATOR "ZIP")
  # With the zip, the per-user installer made from the same staged folder
  # (packaging/windows/make_msi.py). Its upgrade code is fixed for good: every version of the
  # installer has it, which is how a newer one finds and replaces an older one.
  set(CPACK_ZELVOR_UPGRADE_CODE "{3E0B7C6A-5D2F-4E8B-9C41-7A2F6D8E1B35}")
  set(CPACK_ZELVOR_PUBLISHER "${ZELVOR_PUBLISHER}")
  set(CPACK_ZELVOR_ICON "${CMAKE_SOURCE_DIR}/resources/icons/zelvor.ico")
  # Code signing (docs/windows.md): a program and its arguments that sign the file named last,
  # in place, e.g. a script around osslsigncode with the publisher's certificate. Zelvor.exe is
  # signed before the zip and the installer are made, the installer after. Off when empty.
  set(ZELVOR_SIGN_COMMAND "" CACHE STRING "Command that signs the file given as its last argument (empty: no signing)")
  set(CPACK_ZELVOR_SIGN_COMMAND "${ZELVOR_SIGN_COMMAND}")
  set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_SOURCE_DIR}/packaging/windows/CPackSignProgram.cmake")
  set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_SOURCE_DIR}/packaging/windows/CPackInstaller.cmake")
else()
  set(CPACK_GENERATOR "DEB;TGZ")
endif()

set(ZELVOR_PACKAGE_CONTACT "Zelvor maintainers <zelvor@example.org>"
  CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_NAME "zelvor")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZELVOR_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Zelvor sits in the notification area and shows animated GIF smileys\n"
  "sorted into categories. A click puts a ready-made code, such as forum\n"
  "image mark-up with the picture's web address, on the clipboard.\n"
  "The interface is in Russian.\n"
  "\n"
  "Each user runs a copy in ~/.local/share/zelvor/, made from the installed\n"
  "one on the first start.")
# The dependencies are those of the libraries the executable links, as dpkg-shlibdeps
# finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no library names it: the WebP reader for the category folders that
# hold WebP pictures (PNG and JPEG come with Qt's own GUI library).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-image-formats-plugins")
# The help, the links and the folders open through xdg-open, and the help viewer is looked up
# with xdg-mime; without them the program says what it could not open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")

if(UNIX AND NOT APPLE)
  # What a Debian package documents: the licence in the machine-readable copyright format, the
  # changelog and the manual page; the last two compressed as Debian wants them (gzip -9n: no
  # name, no time stamp, so the same sources give the same bytes). Made when CMake configures,
  # again whenever one of the sources changes.
  set(doc_out ${CMAKE_BINARY_DIR}/packaging/doc)
  file(MAKE_DIRECTORY ${doc_out})
  set(licence "${zelvor_licence}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog)
  # The licence's text from its grant on, as a field's continuation lines: each indented by a
  # blank, an empty line written as " .".
  string(FIND "${licence}" "Permission is hereby granted" grant)
  string(SUBSTRING "${licence}" ${grant} -1 body)
  string(STRIP "${body}" body)
  string(REGEX REPLACE "\n\n" "\n.\n" body "${body}")
  string(REPLACE "\n" "\n " body " ${body}")
  set(ZELVOR_LICENCE_BODY "${body}")
  configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${doc_out}/copyright @ONLY)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/zelvor.1.in ${doc_out}/zelvor.1 @ONLY)
  function(zelvor_gzip source output)
    execute_process(COMMAND gzip -9n -c ${source} OUTPUT_FILE ${output} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "gzip could not compress ${source}")
    endif()
  endfunction()
  zelvor_gzip(${CMAKE_CURRENT_LIST_DIR}/changelog ${doc_out}/changelog.gz)
  zelvor_gzip(${doc_out}/zelvor.1 ${doc_out}/zelvor.1.gz)
  install(FILES ${doc_out}/copyright ${doc_out}/changelog.gz DESTINATION share/doc/zelvor
    COMPONENT system EXCLUDE_FROM_ALL)
  install(FILES ${doc_out}/zelvor.1.gz DESTINATION share/man/man1
    COMPONENT system EXCLUDE_FROM_ALL)
endif()

include(CPack)
