# Checks what each layer of src/ includes; fails with one line per fault.
# A file belongs to the layer of its folder. The layers, from the bottom up
# (CMakeLists.txt builds one target each):
#   common    src/common: common/ and the standard library only (no Qt).
#   platform  src/platform without qt/: common/ and platform/; Qt Core.
#   the subsystems, one per folder of src/, in the order of SUBSYSTEMS
#             (context, midi, grid, …, app): what is below them and their own
#             folder, nothing of a subsystem above; Qt Core at most. A folder
#             of src/ missing from SUBSYSTEMS is a fault.
#   views     src/views, src/platform/qt and src/main.cpp: anything.
# The readers of outside files (FORMATS) live in the folder of their layer
# and follow its rule, and one more: they include nothing but common/ and
# the other readers (the target `formats` links nothing but common), no Qt
# and no device library.
#
# An include is checked wherever it leads, however it is written: in quotes
# (beside the file, then from src/) or in angle brackets (from src/), with
# "..", with a comment inside the line. An include through a macro cannot be
# followed and is a fault below the views.
#
# cmake -DSOURCE_DIR=<root> -DFORMATS=<a.cpp,a.h,...> -DSUBSYSTEMS=<context,midi,...>
#       [-DQTCORE_DIR=<the QtCore include folder>] -P tools/check_layers.cmake
# (run by ctest as Layers.IncludesFollowTheLayers; tests/layers/CheckLayersTest.cmake
# runs it on small trees that break each rule).

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_layers: give -DSOURCE_DIR=<the source tree>")
endif()
if(NOT SUBSYSTEMS)
  message(FATAL_ERROR "check_layers: give -DSUBSYSTEMS=<the subsystems' folders, from the bottom up>")
endif()
string(REPLACE "," ";" FORMATS "${FORMATS}")
string(REPLACE "," ";" SUBSYSTEMS "${SUBSYSTEMS}")

# The layer of a file of the source tree ("src/grid/GridKeys.cpp"): its folder's.
function(layer_of path out)
  if(path MATCHES "^src/common/")
    set(layer common)
  elseif(path MATCHES "^src/platform/qt/" OR path MATCHES "^src/views/" OR path MATCHES "^src/[^/]+$")
    set(layer views)
  elseif(path MATCHES "^src/platform/")
    set(layer platform)
  elseif(path MATCHES "^src/([^/]+)/")
    set(layer ${CMAKE_MATCH_1})
  else()
    set(layer "outside src/")
  endif()
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

# The file of the source tree that `#include <name>` or `#include "name"`
# (quoted: true) in `folder` reaches, relative to the tree; empty for a header
# of the system or of a library.
function(included_file folder name quoted out)
  set(candidates "")
  if(quoted)
    list(APPEND candidates "${folder}/${name}")
  endif()
  list(APPEND candidates "src/${name}")
  set(found "")
  foreach(candidate IN LISTS candidates)
    cmake_path(NORMAL_PATH candidate)
    if(NOT found AND EXISTS "${SOURCE_DIR}/${candidate}" AND NOT IS_DIRECTORY "${SOURCE_DIR}/${candidate}")
      set(found "${candidate}")
    endif()
  endforeach()
  if(NOT found)
    # Not there (a file still to be written, or made by the build): where the
    # name points, when it names a folder of src/; a quoted name without a
    # folder is taken as beside the file.
    set(path "src/${name}")
    cmake_path(NORMAL_PATH path)
    if(path MATCHES "^src/([^/]+)/" AND IS_DIRECTORY "${SOURCE_DIR}/src/${CMAKE_MATCH_1}")
      set(found "${path}")
    elseif(quoted AND NOT name MATCHES "/")
      set(found "${folder}/${name}")
    elseif(quoted)
      set(found "${path}")
    endif()
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The layers each layer may include: itself and every layer below it.
set(LAYERS common platform ${SUBSYSTEMS} views)
set(below "")
foreach(layer IN LISTS LAYERS)
  list(APPEND below ${layer})
  set(MAY_INCLUDE_${layer} ${below})
endforeach()

set(faults "")
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)
list(SORT files)
foreach(file IN LISTS files)
  layer_of(${file} layer)
  if(NOT layer IN_LIST LAYERS)
    list(APPEND faults "${file}: the folder ${layer} is no subsystem: add it to TRELLUDIO_SUBSYSTEMS in CMakeLists.txt, in its place")
    continue()
  endif()
  set(reader FALSE)
  set(what "${layer}")
  if(file IN_LIST FORMATS)
    set(reader TRUE)
    set(what "${layer}, a reader of outside files")
  endif()
  get_filename_component(folder ${file} DIRECTORY)

  # The preprocessor's lines: continued lines joined, comments out.
  file(READ ${SOURCE_DIR}/${file} text)
  string(REPLACE "\\\n" "" text "${text}")
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " text "${text}")
  string(REGEX MATCHALL "(^|\n)[ \t]*#[ \t]*(include|include_next|import)[^\n]*" lines "${text}")

  foreach(line IN LISTS lines)
    string(REGEX REPLACE "//.*$" "" line "${line}")
    string(STRIP "${line}" line)
    if(line MATCHES "^#[ \t]*[a-z_]+[ \t]*\"([^\"]+)\"")
      set(name ${CMAKE_MATCH_1})
      set(shown "\"${name}\"")
      set(quoted TRUE)
    elseif(line MATCHES "^#[ \t]*[a-z_]+[ \t]*<([^>]+)>")
      set(name ${CMAKE_MATCH_1})
      set(shown "<${name}>")
      set(quoted FALSE)
    else()
      if(NOT layer STREQUAL "views")
        list(APPEND faults "${file} (${what}): `${line}` cannot be checked: name the file")
      endif()
      continue()
    endif()

    included_file("${folder}" "${name}" ${quoted} target)
    if(target)
      layer_of("${target}" target_layer)
      if(NOT target_layer IN_LIST MAY_INCLUDE_${layer})
        list(APPEND faults "${file} (${what}) includes ${shown} (${target_layer})")
      elseif(reader AND NOT target_layer STREQUAL "common" AND NOT target IN_LIST FORMATS)
        list(APPEND faults "${file} (${what}) includes ${shown}: a reader of outside files includes common/ and the other readers only")
      endif()
      continue()
    endif()

    # A header of the system or of a library.
    if(layer STREQUAL "views")
      continue()
    endif()
    if(name MATCHES "^Q")
      if(layer STREQUAL "common" OR reader)
        list(APPEND faults "${file} (${what}) includes <${name}>: no Qt here")
      elseif(NOT name MATCHES "^QtCore/" AND (name MATCHES "^Qt[A-Za-z]*/"
             OR (QTCORE_DIR AND NOT EXISTS ${QTCORE_DIR}/${name})))
        list(APPEND faults "${file} (${what}) includes <${name}>: Qt Core at most")
      endif()
    elseif(name MATCHES "^(rtmidi|RtMidi|fluidsynth|pulse/|alsa/)" AND (reader OR NOT layer STREQUAL "platform"))
      list(APPEND faults "${file} (${what}) includes <${name}>: the devices' libraries are platform's")
    endif()
  endforeach()
endforeach()

list(LENGTH files checked)
if(faults)
  list(LENGTH faults count)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "check_layers: ${count} fault(s) in ${checked} files:\n  ${text}")
endif()
message(STATUS "check_layers: ${checked} files follow the layers")
