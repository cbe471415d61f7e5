# Checks what each layer of src/ includes; fails with one line per fault.
# The layers (CMakeLists.txt builds one target each):
#   common    src/common: common/ and the standard library only (no Qt).
#   formats   the readers of outside files (FORMATS): common/ and each other.
#   platform  src/platform without qt/: common/, formats, platform/; Qt Core.
#   logic     every other folder but views/: nothing of views/ or
#             platform/qt/; Qt Core at most. A subsystem other than app/
#             reaches the App through a narrow context, not "app/App.h".
#   views     src/views, src/platform/qt and src/main.cpp: anything.
#
# cmake -DSOURCE_DIR=<root> -DFORMATS=<a.cpp,a.h,...> [-DQTCORE_DIR=<the QtCore
#       include folder>] -P tools/check_layers.cmake
# (run by ctest as Layers.IncludesFollowTheLayers).

# Files outside src/app/ still allowed to include "app/App.h" while they move
# to a narrow context (none left). An entry that no longer includes it fails
# too, so the list only shrinks.
set(APP_H_ALLOWED "")

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_layers: give -DSOURCE_DIR=<the source tree>")
endif()
string(REPLACE "," ";" FORMATS "${FORMATS}")

# The layer of a file of the source tree ("src/grid/KeyPress.cpp").
function(layer_of path out)
  if(path IN_LIST FORMATS)
    set(layer formats)
  elseif(path MATCHES "^src/common/")
    set(layer common)
  elseif(path MATCHES "^src/platform/qt/" OR path MATCHES "^src/views/" OR path MATCHES "^src/[^/]+$")
    set(layer views)
  elseif(path MATCHES "^src/platform/")
    set(layer platform)
  else()
    set(layer logic)
  endif()
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

# The layers each layer may include.
set(MAY_INCLUDE_common common)
set(MAY_INCLUDE_formats common formats)
set(MAY_INCLUDE_platform common formats platform)
set(MAY_INCLUDE_logic common formats platform logic)
set(MAY_INCLUDE_views common formats platform logic views)

set(faults "")
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)
list(SORT files)
foreach(file IN LISTS files)
  layer_of(${file} layer)
  get_filename_component(folder ${file} DIRECTORY)
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(includes_app_h FALSE)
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
      if(name STREQUAL "app/App.h")
        set(includes_app_h TRUE)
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
      elseif(name MATCHES "^(rtmidi|RtMidi|fluidsynth)" AND NOT layer STREQUAL "platform")
        list(APPEND faults "${file} (${layer}) includes <${name}>: the devices' libraries are platform's")
      endif()
    endif()
  endforeach()

  # A subsystem reaches the App through a narrow context.
  if(layer STREQUAL "logic" AND NOT file MATCHES "^src/app/")
    list(FIND APP_H_ALLOWED ${file} allowed)
    if(includes_app_h AND allowed EQUAL -1)
      list(APPEND faults "${file} includes \"app/App.h\": outside src/app/, include a narrow context of the App")
    elseif(NOT includes_app_h AND NOT allowed EQUAL -1)
      list(APPEND faults "${file} no longer includes \"app/App.h\": remove it from APP_H_ALLOWED in tools/check_layers.cmake")
    endif()
  endif()
endforeach()

foreach(allowed IN LISTS APP_H_ALLOWED)
  if(NOT EXISTS ${SOURCE_DIR}/${allowed})
    list(APPEND faults "${allowed} is gone: remove it from APP_H_ALLOWED in tools/check_layers.cmake")
  endif()
endforeach()

list(LENGTH files checked)
if(faults)
  list(LENGTH faults count)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "check_layers: ${count} fault(s) in ${checked} files:\n  ${text}")
endif()
message(STATUS "check_layers: ${checked} files follow the layers")
