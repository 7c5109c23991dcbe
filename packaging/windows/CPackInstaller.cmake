# Run by cpack after the zip is made: the Windows installer (Zelvor-<version>-win64.msi) from the
# same staged program folder the zip holds, beside the zip, then signed when the build has a
# signing command.
include(${CMAKE_CURRENT_LIST_DIR}/Sign.cmake)
find_program(ZELVOR_PYTHON NAMES python3 REQUIRED)
find_program(ZELVOR_WIXL NAMES wixl REQUIRED)
find_program(ZELVOR_MSIBUILD NAMES msibuild REQUIRED)
find_program(ZELVOR_MSIINFO NAMES msiinfo REQUIRED)
set(msi "${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.msi")
execute_process(
  COMMAND "${ZELVOR_PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/make_msi.py"
    --folder "${CPACK_TEMPORARY_DIRECTORY}" --output "${msi}"
    --version "${CPACK_PACKAGE_VERSION}" --publisher "${CPACK_ZELVOR_PUBLISHER}"
    --site "${CPACK_PACKAGE_HOMEPAGE_URL}" --icon "${CPACK_ZELVOR_ICON}"
    --upgrade-code "${CPACK_ZELVOR_UPGRADE_CODE}"
    --wixl "${ZELVOR_WIXL}" --msibuild "${ZELVOR_MSIBUILD}" --msiinfo "${ZELVOR_MSIINFO}"
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "make_msi.py could not make ${msi}")
endif()
zelvor_sign("${msi}")
message(STATUS "CPack: - package: ${msi} generated.")
