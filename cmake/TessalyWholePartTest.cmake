# cmake -DFOLDER=<a folder of its own> -P TessalyWholePartTest.cmake
# The parts of a program's run (TessalyWholePart.cmake) against a stand-in
# program that lists suites and tests as gtest does, parameters and types
# with brackets and semicolons among them: over every count of parts, each
# test listed runs in exactly one part and the part of a test that fails or
# aborts fails; a part past the last test passes, and a program that lists
# nothing or cannot list fails.
cmake_minimum_required(VERSION 3.25)
set(part_script ${CMAKE_CURRENT_LIST_DIR}/TessalyWholePart.cmake)
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
set(program "${FOLDER}/stand-in program")

# Lists what LISTING holds; else names each test of its filter on a line of
# its own in the file RAN, and ends as the test named in END asks.
file(WRITE "${program}" [=[#!/bin/sh
if [ "$1" = --gtest_list_tests ]; then
  [ -n "$LIST_FAILS" ] && exit 3
  printf '%s' "$LISTING"
  exit 0
fi
filter="${1#--gtest_filter=}"
echo "$filter" | tr ':' '\n' >> "$RAN"
case ":$filter:" in
  *":$FAILS:"*) exit 1 ;;
  *":$ABORTS:"*) kill -ABRT $$ ;;
esac
exit 0
]=])
file(CHMOD "${program}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

set(listing "First.\n  One\n  Two\nWithParameters/Table.\n  Row/0  # GetParam() = [1; 2]\n  Row/1  # GetParam() = \"]\"\nTyped/0.  # TypeParam = std::map<int, int>\n  Each\nLast.\n  Alone\n")
set(listed First.One First.Two WithParameters/Table.Row/0 WithParameters/Table.Row/1 Typed/0.Each Last.Alone)
set(ENV{LISTING} "${listing}")

function(fail text)
  message(SEND_ERROR "${text}")
endfunction()

# Runs part <part> of <parts>; <out> is its exit code.
function(run_part part parts out)
  execute_process(COMMAND ${CMAKE_COMMAND} "-DPROGRAM=${program}" -DPART=${part} -DPARTS=${parts}
      -P ${part_script} -- --gtest_shuffle
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

set(ENV{FAILS} "")
set(ENV{ABORTS} "")
foreach(parts RANGE 1 8)
  set(ENV{RAN} "${FOLDER}/ran-${parts}")
  file(WRITE "$ENV{RAN}" "")
  foreach(part RANGE 1 ${parts})
    run_part(${part} ${parts} result)
    if(NOT result EQUAL 0)
      fail("part ${part} of ${parts} ended with ${result}")
    endif()
  endforeach()
  file(STRINGS "$ENV{RAN}" ran)
  list(SORT ran)
  set(expected ${listed})
  list(SORT expected)
  if(NOT ran STREQUAL expected)
    fail("over ${parts} parts the tests run were ${ran}, not ${expected}")
  endif()
endforeach()

# A failing or aborting test fails its part, and its part only.
foreach(kind FAILS ABORTS)
  set(ENV{${kind}} "WithParameters/Table.Row/1")
  set(ENV{RAN} "${FOLDER}/ran-${kind}")
  foreach(part RANGE 1 3)
    run_part(${part} 3 result)
    # Row/1 is the fourth test listed: part 1 of 3.
    if(part EQUAL 1 AND result EQUAL 0)
      fail("the part of a test that ${kind} passed")
    elseif(NOT part EQUAL 1 AND NOT result EQUAL 0)
      fail("part ${part} of 3, without the test that ${kind}, ended with ${result}")
    endif()
  endforeach()
  set(ENV{${kind}} "")
endforeach()

# Nothing listed, or no listing at all.
set(ENV{LISTING} "")
run_part(1 2 result)
if(result EQUAL 0)
  fail("a program that lists no test passed")
endif()
set(ENV{LISTING} "${listing}")
set(ENV{LIST_FAILS} 1)
run_part(1 2 result)
if(result EQUAL 0)
  fail("a program that cannot list its tests passed")
endif()
unset(ENV{LIST_FAILS})

file(REMOVE_RECURSE "${FOLDER}")
