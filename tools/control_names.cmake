# Gathers the control names the program's sources look up on the main form:
# every string literal passed to ctl(...), and every literal of a
# `for (const char* n : {"a", "b"})` list whose loop looks n up with ctl(n).
# Writes one `{"name", "src/file.cpp"},` line per name and file, sorted, for
# platform/NomsControles.cpp to hold; a debug build checks them at start-up.
#
# cmake -DSOURCE_DIR=<root> -DOUTPUT=<file.inc> -P tools/control_names.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR OR NOT OUTPUT)
  message(FATAL_ERROR "control_names: give -DSOURCE_DIR=<the source tree> -DOUTPUT=<file>")
endif()
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)
list(SORT files)
set(entries "")
foreach(file IN LISTS files)
  file(READ ${SOURCE_DIR}/${file} text)
  # Lists of names walked by a loop that looks each one up.
  string(REGEX MATCHALL
         "for[ \t\r\n]*\\([ \t\r\n]*const[ \t\r\n]+char[ \t\r\n]*\\*[ \t\r\n]*[A-Za-z_][A-Za-z_0-9]*[ \t\r\n]*:[ \t\r\n]*{[^}]*}[ \t\r\n]*\\)[^;]*[^A-Za-z_0-9]ctl\\([A-Za-z_][A-Za-z_0-9]*[,)]"
         loops "${text}")
  foreach(loop IN LISTS loops)
    string(REGEX MATCH "const[ \t\r\n]+char[ \t\r\n]*\\*[ \t\r\n]*([A-Za-z_][A-Za-z_0-9]*)" _ "${loop}")
    set(variable ${CMAKE_MATCH_1})
    string(REGEX MATCH "ctl\\(([A-Za-z_][A-Za-z_0-9]*)[,)]" _ "${loop}")
    if(NOT CMAKE_MATCH_1 STREQUAL variable)
      continue()
    endif()
    string(REGEX MATCH "{[^}]*}" list "${loop}")
    string(REGEX MATCHALL "\"[^\"]*\"" names "${list}")
    foreach(name IN LISTS names)
      list(APPEND entries "  {${name}, \"${file}\"},")
    endforeach()
  endforeach()
  # One of two names: ctl(cond ? "a" : "b").
  string(REGEX MATCHALL "[^A-Za-z_0-9]ctl\\([^;()\"]*\\?[ \t\r\n]*\"[^\"]*\"[ \t\r\n]*:[ \t\r\n]*\"[^\"]*\""
         choices "${text}")
  foreach(choice IN LISTS choices)
    string(REGEX MATCHALL "\"[^\"]*\"" names "${choice}")
    foreach(name IN LISTS names)
      list(APPEND entries "  {${name}, \"${file}\"},")
    endforeach()
  endforeach()
  # Names passed to ctl() as they are.
  string(REGEX MATCHALL "[^A-Za-z_0-9]ctl\\([ \t\r\n]*\"[^\"]*\"" calls "${text}")
  foreach(call IN LISTS calls)
    string(REGEX MATCH "\"[^\"]*\"" name "${call}")
    list(APPEND entries "  {${name}, \"${file}\"},")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES entries)
list(SORT entries)
string(REPLACE ";" "\n" body "${entries}")
file(WRITE ${OUTPUT}.tmp "// Made by tools/control_names.cmake from the sources: do not edit.\n${body}\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
