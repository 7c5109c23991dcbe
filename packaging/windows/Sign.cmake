# zelvor_sign(<file>): runs the signing command of the build (the cache variable
# ZELVOR_SIGN_COMMAND: a program and its arguments, to which the file's path is added as the
# last argument; it signs the file in place), or does nothing when none is set.
function(zelvor_sign file)
  if("${CPACK_ZELVOR_SIGN_COMMAND}" STREQUAL "")
    return()
  endif()
  message(STATUS "Signing ${file}")
  execute_process(COMMAND ${CPACK_ZELVOR_SIGN_COMMAND} "${file}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "The signing command failed (${failed}) on ${file}")
  endif()
endfunction()
