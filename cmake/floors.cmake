# The floors of the build: every srm_* library with its floor, and the check, run at the end of
# configure, that a library links only libraries on lower floors.
#
# A lower floor reaches a higher one only through a function or interface it is given. Libraries
# on the same floor do not link each other either; they meet through interfaces that a higher
# floor wires. A new library gets its line here in the same change that adds it.

# Name, floor (lower number = lower floor).
set(SRM_FLOOR_TABLE
  # Build settings that every target links; they link nothing.
  srm_warnings        -1
  # Platform: code page 932, clock and event pump, byte helpers, the panel's geometry, message
  # boxes. No widget of ours.
  srm_platform         0
  srm_platform_ui      0
  # Controls, the fare logic and the file formats: each needs only the platform.
  srm_fare             1
  srm_digit            1
  srm_stopname         1
  srm_tape_file        1
  srm_ticket_plugin    1
  srm_sound_content    1
  # The resource library: its dialogs and the ticket-plugin host.
  srm_zod4ori          2
  # The GStreamer side of the sound layer, a shared library the program opens on first use.
  srm_sound_gstreamer  2
  # Subsystems that join controls and files.
  srm_lighting         3
  srm_sound            3
  srm_settings         3
  srm_ticket           3
  srm_gtfs             3
  # The windows.
  srm_panel            4
  # Outside control of the windows' logic over the session bus.
  srm_remote           5
  # Test support, used only by the test programs.
  srm_test_main_core   5
  srm_test_main_gui    5
)

function(srm_floor_of library out)
  list(FIND SRM_FLOOR_TABLE "${library}" index)
  if(index LESS 0)
    set(${out} "" PARENT_SCOPE)
  else()
    math(EXPR index "${index} + 1")
    list(GET SRM_FLOOR_TABLE ${index} floor)
    set(${out} "${floor}" PARENT_SCOPE)
  endif()
endfunction()

function(srm_collect_targets directory out)
  get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    srm_collect_targets("${subdirectory}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Fails configure when an srm_* library is missing from the table or links a library on its own
# or a higher floor.
function(srm_check_floors)
  set(library_types STATIC_LIBRARY SHARED_LIBRARY MODULE_LIBRARY OBJECT_LIBRARY INTERFACE_LIBRARY)
  srm_collect_targets("${CMAKE_SOURCE_DIR}" targets)
  set(problems "")
  foreach(target IN LISTS targets)
    if(NOT target MATCHES "^srm_")
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    if(NOT type IN_LIST library_types)
      continue()
    endif()
    srm_floor_of(${target} floor)
    if(floor STREQUAL "")
      string(APPEND problems
             "\n  ${target} is not in the floor table: add it to cmake/floors.cmake with its floor.")
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(interface_links ${target} INTERFACE_LINK_LIBRARIES)
    # Private links of a static library show up as $<LINK_ONLY:...>; the names are what count.
    string(REGEX MATCHALL "srm_[A-Za-z0-9_]+" linked "${links};${interface_links}")
    list(REMOVE_DUPLICATES linked)
    foreach(dependency IN LISTS linked)
      srm_floor_of(${dependency} dependency_floor)
      if(dependency_floor STREQUAL "")
        string(APPEND problems "\n  ${target} links ${dependency}, which is not in the floor table.")
      elseif(NOT dependency_floor LESS floor)
        string(APPEND problems "\n  ${target} (floor ${floor}) links ${dependency} "
                               "(floor ${dependency_floor}): a library links only lower floors.")
      endif()
    endforeach()
  endforeach()
  if(NOT problems STREQUAL "")
    message(FATAL_ERROR "The floor plan is broken:${problems}\n"
                        "A lower floor reaches a higher one only through a function or interface "
                        "it is given (see cmake/floors.cmake).")
  endif()
endfunction()

# Writes `out`: one line "floor|library|source" for every source of every srm_* library and of
# the programs on top (their floor is 99), for the include-level check below.
function(srm_write_floor_map out)
  srm_collect_targets("${CMAKE_SOURCE_DIR}" targets)
  set(lines "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(target MATCHES "^srm_")
      srm_floor_of(${target} floor)
    elseif(target STREQUAL "SRM-84" OR target STREQUAL "faretool")
      set(floor 99)
    else()
      continue()
    endif()
    if(floor STREQUAL "" OR type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.(cpp|h)$")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${folder}" NORMALIZE OUTPUT_VARIABLE path)
      if(EXISTS "${path}")
        string(APPEND lines "${floor}|${target}|${path}\n")
      endif()
    endforeach()
  endforeach()
  file(WRITE "${out}" "${lines}")
endfunction()
