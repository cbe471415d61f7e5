# Adds a test binary's Google Test cases to CTest in groups: the cases of one
# suite, at most CASES_PER_GROUP of them, run together in one process.
#
# A sanitized test binary takes about two seconds to start and to end (the
# sanitizers register the globals of a very large binary, then scan the heap
# for leaks); with a process per case that was two thirds of the whole test
# time. Every case still runs, under its own name in the group's output and
# in its report (REPORTS/<group>.xml, read by tools/slowest_tests.py).
#
# Run after each link (cmake -P), with:
#   BINARY           the test binary
#   OUT              the CTest file to write (included by CTestTestfile.cmake)
#   REPORTS          the folder of the groups' reports
#   CASES_PER_GROUP  the largest group
cmake_minimum_required(VERSION 3.20)

foreach(var BINARY OUT REPORTS CASES_PER_GROUP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ctest_groups: ${var} is not set")
  endif()
endforeach()

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${BINARY} --gtest_list_tests
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE status
  TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest_groups: ${BINARY} --gtest_list_tests failed (${status}):\n${errors}")
endif()

# The listing: a suite per unindented line ("Suite." or "Prefix/Suite.",
# perhaps followed by "  # TypeParam = ..."), its cases indented under it
# ("  Case" or "  Case/0  # GetParam() = ..."). Only the first word of a
# line is a name; the comments may hold anything, list separators included.
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "[" "(" listing "${listing}")
string(REPLACE "]" ")" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

set(script "# Written by tools/ctest_groups.cmake from ${BINARY}; do not edit.\n")
set(suite "")
set(cases "")
set(count 0)
set(part 0)

macro(flush_group)
  if(count GREATER 0)
    math(EXPR part "${part} + 1")
    string(REGEX REPLACE "\\.$" "" suite_name "${suite}")
    set(group "${suite_name}.${part}")
    string(REPLACE "/" "_" report "${group}")
    string(APPEND script
      "add_test([==[${group}]==] [==[${BINARY}]==] [==[--gtest_filter=${cases}]==] "
      "[==[--gtest_output=xml:${REPORTS}/${report}.xml]==])\n"
      "set_tests_properties([==[${group}]==] PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)\n")
    set(cases "")
    set(count 0)
  endif()
endmacro()

foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+)")
    set(next_suite "${CMAKE_MATCH_1}")  # before flush_group's regular expressions
    flush_group()
    set(suite "${next_suite}")
    set(part 0)
  elseif(line MATCHES "^  +([^ ]+)")
    set(name "${CMAKE_MATCH_1}")
    if(suite STREQUAL "")
      message(FATAL_ERROR "ctest_groups: a case without its suite in ${BINARY}'s listing: ${line}")
    endif()
    if(cases STREQUAL "")
      set(cases "${suite}${name}")
    else()
      string(APPEND cases ":${suite}${name}")
    endif()
    math(EXPR count "${count} + 1")
    if(count EQUAL CASES_PER_GROUP)
      flush_group()
    endif()
  endif()
endforeach()
flush_group()

file(WRITE "${OUT}.new" "${script}")
file(RENAME "${OUT}.new" "${OUT}")
