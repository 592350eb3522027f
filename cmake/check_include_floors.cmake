# The floor plan at include level: every `#include "dir/..."` of a file of src/ or tools/ must
# name a header of its own library or of a library on a lower floor; a header of src/ outside
# every library fails too, and so does a folder of src/ or tools/ that holds the sources of two
# libraries. Run as a script:
#   cmake -DFLOOR_MAP=<map written by srm_write_floor_map> -DSOURCE_DIR=<top> -P this file
# EXTRA_FILE, EXTRA_LIBRARY and EXTRA_FLOOR add one more file to check, as a test does.
cmake_minimum_required(VERSION 3.25)

file(STRINGS "${FLOOR_MAP}" entries)
if(DEFINED EXTRA_FILE)
  list(APPEND entries "${EXTRA_FLOOR}|${EXTRA_LIBRARY}|${EXTRA_FILE}")
endif()

# Which library a file belongs to, and that library's floor.
set(owned_files "")
set(problems "")
foreach(entry IN LISTS entries)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 floor)
  list(GET parts 1 library)
  list(GET parts 2 path)
  set(owner_of_${path} "${library}")
  set(floor_of_${library} "${floor}")
  list(APPEND owned_files "${path}")
  cmake_path(GET path PARENT_PATH folder)
  if(NOT DEFINED folder_owner_${folder})
    set(folder_owner_${folder} "${library}")
  elseif(NOT folder_owner_${folder} STREQUAL library AND
         (folder MATCHES "^${SOURCE_DIR}/src(/|$)" OR folder MATCHES "^${SOURCE_DIR}/tools/"))
    # Each folder is one library, so that a header's folder says whose it is.
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${path}")
    string(APPEND problems "\n  ${shown} (${library}) lies in the folder of "
                           "${folder_owner_${folder}}: a folder holds one library")
  endif()
endforeach()

# The library of a header: its own entry, else that of the source of the same name beside it,
# else the library of its folder.
function(owner_of_header header out)
  if(DEFINED owner_of_${header})
    set(${out} "${owner_of_${header}}" PARENT_SCOPE)
    return()
  endif()
  string(REGEX REPLACE "\\.h$" ".cpp" source "${header}")
  if(DEFINED owner_of_${source})
    set(${out} "${owner_of_${source}}" PARENT_SCOPE)
    return()
  endif()
  cmake_path(GET header PARENT_PATH folder)
  if(DEFINED folder_owner_${folder})
    set(${out} "${folder_owner_${folder}}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# The headers beside the sources belong to their folder's library too.
set(folders "")
foreach(path IN LISTS owned_files)
  cmake_path(GET path PARENT_PATH folder)
  list(APPEND folders "${folder}")
endforeach()
list(REMOVE_DUPLICATES folders)
foreach(folder IN LISTS folders)
  file(GLOB headers "${folder}/*.h")
  foreach(header IN LISTS headers)
    if(NOT DEFINED owner_of_${header})
      owner_of_header("${header}" owner)
      set(owner_of_${header} "${owner}")
      list(APPEND owned_files "${header}")
    endif()
  endforeach()
endforeach()

foreach(path IN LISTS owned_files)
  set(library "${owner_of_${path}}")
  set(floor "${floor_of_${library}}")
  file(STRINGS "${path}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"/]+/[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" included "${line}")
    set(header "${SOURCE_DIR}/src/${included}")
    if(NOT EXISTS "${header}")
      continue()  # a header of another tree (tests' support, a library's own)
    endif()
    owner_of_header("${header}" owner)
    if(owner STREQUAL "")
      # A header outside every library's folder would escape the plan.
      file(RELATIVE_PATH shown "${SOURCE_DIR}" "${path}")
      string(APPEND problems "\n  ${shown} (${library}) includes \"${included}\", "
                             "which belongs to no library")
      continue()
    endif()
    if(owner STREQUAL library)
      continue()
    endif()
    set(owner_floor "${floor_of_${owner}}")
    if(NOT owner_floor LESS floor)
      file(RELATIVE_PATH shown "${SOURCE_DIR}" "${path}")
      string(APPEND problems "\n  ${shown} (${library}, floor ${floor}) includes \"${included}\" "
                             "of ${owner} (floor ${owner_floor})")
    endif()
  endforeach()
endforeach()

if(NOT problems STREQUAL "")
  message(FATAL_ERROR "Includes or folders break the floor plan:${problems}\n"
                      "A lower floor reaches a higher one only through a function or interface "
                      "it is given (see cmake/floors.cmake).")
endif()
message(STATUS "Every include reaches its own library or a lower floor.")
