# Run by cpack once the program folder is staged and before the zip is made (and the installer
# from it): hands Zelvor.exe to the publisher's signing command, when one is set.
include(${CMAKE_CURRENT_LIST_DIR}/Sign.cmake)
zelvor_sign("${CPACK_TEMPORARY_DIRECTORY}/Zelvor.exe")
