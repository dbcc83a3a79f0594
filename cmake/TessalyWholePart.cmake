# cmake -DPROGRAM=<test program> -DPART=<n> -DPARTS=<count> -P TessalyWholePart.cmake [-- <arguments>...]
# Runs part <n> (1 to <count>) of a test program's tests in one process: of its
# tests as it lists them, the n-th, then every <count>-th after it, as gtest's
# own sharding takes them. The part is named by a --gtest_filter of its own
# rather than by gtest's shard variables, which the children a test starts
# inherit: a test program started again for one test would find that test in
# another shard and pass without running it. The arguments after -- are the
# program's (with --gtest_shuffle, gtest prints the part's seed).
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests ended with ${listed}:\n${listing}${listing_errors}")
endif()
# A suite is a line of its own ending in a dot, each of its tests an indented
# line after it; a parameter's or a type's description follows "  # ".
string(REGEX REPLACE "  #[^\n]*" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(index 0)
set(taken 0)
set(filter "")
math(EXPR wanted "${PART} - 1")
foreach(line IN LISTS lines)
  if(line MATCHES "^  +([^ ]+)$")
    math(EXPR turn "${index} % ${PARTS}")
    if(turn EQUAL wanted)
      string(APPEND filter ":${suite}${CMAKE_MATCH_1}")
      math(EXPR taken "${taken} + 1")
    endif()
    math(EXPR index "${index} + 1")
  elseif(line MATCHES "^([^ ]+\\.)$")
    set(suite "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(index EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests listed no test:\n${listing}")
endif()
if(taken EQUAL 0)
  message("Part ${PART} of ${PARTS}: the program lists only ${index} tests, none at this place")
  return()
endif()
string(SUBSTRING "${filter}" 1 -1 filter)

set(arguments)
set(after FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(after)
    list(APPEND arguments "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(after TRUE)
  endif()
endforeach()

math(EXPR second "${PART} + ${PARTS}")
math(EXPR third "${PART} + 2 * ${PARTS}")
message("Part ${PART} of ${PARTS}: the ${taken} of the program's ${index} tests at places ${PART}, ${second}, ${third} ... of its list")
execute_process(COMMAND "${PROGRAM}" "--gtest_filter=${filter}" ${arguments} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} (part ${PART} of ${PARTS}) ended with ${result}")
endif()
