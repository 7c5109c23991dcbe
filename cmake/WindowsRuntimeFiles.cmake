# Script mode (cmake -P): puts beside a Windows executable exactly the DLLs it needs to start on a
# clean Windows: the Qt plug-ins it loads at run time, and every DLL that it or those plug-ins
# import, followed transitively, found in the given folders. DLLs found in none of them are the
# system's own (KERNEL32, USER32, ...) and stay out. The copies are stripped.
#
#   cmake -DEXECUTABLE=<exe> -DQT_PREFIX=<Qt for Windows> -DPLUGINS=<a;b> -DSEARCH_DIRS=<d1;d2>
#         -DOBJDUMP=<objdump> -DSTRIP=<strip> -DSTAMP=<file> -P WindowsRuntimeFiles.cmake
cmake_minimum_required(VERSION 3.25)

foreach(required EXECUTABLE QT_PREFIX OBJDUMP STRIP STAMP)
  if(NOT ${required})
    message(FATAL_ERROR "WindowsRuntimeFiles.cmake: ${required} is not set")
  endif()
endforeach()
get_filename_component(folder "${EXECUTABLE}" DIRECTORY)

# The DLL names a PE file imports, as objdump -p lists them ("DLL Name: Qt6Core.dll").
function(imported_dlls file out)
  execute_process(COMMAND "${OBJDUMP}" -p "${file}" OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${OBJDUMP} -p ${file} failed")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${dump}")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^DLL Name: " "" name "${line}")
    string(STRIP "${name}" name)
    list(APPEND names "${name}")
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# Where a DLL of that name lies among the search folders (Windows names ignore case).
function(find_dll name out)
  string(TOLOWER "${name}" wanted)
  foreach(dir IN LISTS SEARCH_DIRS)
    file(GLOB candidates "${dir}/*.dll")
    foreach(candidate IN LISTS candidates)
      get_filename_component(base "${candidate}" NAME)
      string(TOLOWER "${base}" base)
      if(base STREQUAL wanted)
        set(${out} "${candidate}" PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

function(copy_stripped source destination)
  get_filename_component(dir "${destination}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(COPY_FILE "${source}" "${destination}" ONLY_IF_DIFFERENT)
  execute_process(COMMAND "${STRIP}" --strip-unneeded "${destination}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${STRIP} ${destination} failed")
  endif()
endfunction()

# The plug-ins first (platforms/qwindows.dll, imageformats/qgif.dll, ...): they import DLLs too.
set(pending "${EXECUTABLE}")
set(shipped "")
foreach(plugin IN LISTS PLUGINS)
  set(source "${QT_PREFIX}/plugins/${plugin}")
  if(NOT EXISTS "${source}")
    message(FATAL_ERROR "The Qt plug-in ${source} is missing")
  endif()
  copy_stripped("${source}" "${folder}/${plugin}")
  list(APPEND pending "${folder}/${plugin}")
  list(APPEND shipped "${plugin}")
endforeach()

set(seen "")
while(pending)
  list(POP_FRONT pending file)
  imported_dlls("${file}" names)
  foreach(name IN LISTS names)
    string(TOLOWER "${name}" key)
    if(key IN_LIST seen)
      continue()
    endif()
    list(APPEND seen "${key}")
    find_dll("${name}" source)
    if(NOT source)
      continue()  # one of the system's own
    endif()
    get_filename_component(base "${source}" NAME)
    copy_stripped("${source}" "${folder}/${base}")
    list(APPEND pending "${folder}/${base}")
    list(APPEND shipped "${base}")
  endforeach()
endwhile()

# DLLs left from an earlier build that the executable no longer needs go.
file(GLOB present RELATIVE "${folder}" "${folder}/*.dll" "${folder}/*/*.dll")
foreach(file IN LISTS present)
  if(NOT file IN_LIST shipped)
    file(REMOVE "${folder}/${file}")
  endif()
endforeach()

list(SORT shipped)
string(REPLACE ";" "\n" listing "${shipped}")
file(WRITE "${STAMP}" "${listing}\n")
