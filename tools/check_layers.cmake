# Checks what each layer of src/ includes; fails with one line per fault.
# The layers, from the bottom up (CMakeLists.txt builds one target each):
#   common    src/common: common/ and the standard library only (no Qt).
#   formats   the readers of outside files (FORMATS): common/ and each other.
#   platform  src/platform without qt/: common/, formats, platform/; Qt Core.
#   the subsystems, one per folder of src/, in the order of SUBSYSTEMS
#             (context, midi, grid, …, app): what is below them and their own
#             folder, nothing of a subsystem above; Qt Core at most. A folder
#             of src/ missing from SUBSYSTEMS is a fault.
#   views     src/views, src/platform/qt and src/main.cpp: anything.
#
# cmake -DSOURCE_DIR=<root> -DFORMATS=<a.cpp,a.h,...> -DSUBSYSTEMS=<context,midi,...>
#       [-DQTCORE_DIR=<the QtCore include folder>] -P tools/check_layers.cmake
# (run by ctest as Layers.IncludesFollowTheLayers).

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_layers: give -DSOURCE_DIR=<the source tree>")
endif()
if(NOT SUBSYSTEMS)
  message(FATAL_ERROR "check_layers: give -DSUBSYSTEMS=<the subsystems' folders, from the bottom up>")
endif()
string(REPLACE "," ";" FORMATS "${FORMATS}")
string(REPLACE "," ";" SUBSYSTEMS "${SUBSYSTEMS}")

# The layer of a file of the source tree ("src/grid/GridKeys.cpp").
function(layer_of path out)
  if(path IN_LIST FORMATS)
    set(layer formats)
  elseif(path MATCHES "^src/common/")
    set(layer common)
  elseif(path MATCHES "^src/platform/qt/" OR path MATCHES "^src/views/" OR path MATCHES "^src/[^/]+$")
    set(layer views)
  elseif(path MATCHES "^src/platform/")
    set(layer platform)
  elseif(path MATCHES "^src/([^/]+)/")
    set(layer ${CMAKE_MATCH_1})
  else()
    set(layer unknown)
  endif()
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

# The layers each layer may include: itself and every layer below it.
set(LAYERS common formats platform ${SUBSYSTEMS} views)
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
  get_filename_component(folder ${file} DIRECTORY)
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    if(line MATCHES "include[ \t]*\"([^\"]+)\"")
      set(name ${CMAKE_MATCH_1})
      if(name MATCHES "/")
        set(target src/${name})
      else()
        set(target ${folder}/${name})
      endif()
      layer_of(${target} target_layer)
      if(NOT target_layer IN_LIST MAY_INCLUDE_${layer})
        list(APPEND faults "${file} (${layer}) includes \"${name}\" (${target_layer})")
      endif()
    elseif(line MATCHES "include[ \t]*<([^>]+)>")
      set(name ${CMAKE_MATCH_1})
      if(layer STREQUAL "views")
        continue()
      endif()
      if(name MATCHES "^Q")
        if(layer STREQUAL "common" OR layer STREQUAL "formats")
          list(APPEND faults "${file} (${layer}) includes <${name}>: no Qt here")
        elseif(NOT name MATCHES "^QtCore/" AND (name MATCHES "^Qt[A-Za-z]*/"
               OR (QTCORE_DIR AND NOT EXISTS ${QTCORE_DIR}/${name})))
          list(APPEND faults "${file} (${layer}) includes <${name}>: Qt Core at most")
        endif()
      elseif(name MATCHES "^(rtmidi|RtMidi|fluidsynth|pulse/|alsa/)" AND NOT layer STREQUAL "platform")
        list(APPEND faults "${file} (${layer}) includes <${name}>: the devices' libraries are platform's")
      endif()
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
