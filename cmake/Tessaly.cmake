# Shared build helpers.

# The warnings of Tessaly's own code: its libraries, the application, the tools,
# the tests and the benchmarks. scripts/build (and so scripts/run, scripts/test
# and CI) turns TESSALY_WERROR on, so that a warning fails the build there.
set(TESSALY_WARNINGS -Wall -Wextra -Wno-unused-parameter)
option(TESSALY_WERROR "Treat the warnings of Tessaly's own code as errors" OFF)
if(TESSALY_WERROR)
  list(APPEND TESSALY_WARNINGS -Werror)
endif()

# tessaly_library_name(<folder> <out-var>)
# The target name of the library in <folder>: "platform/forms" is platform_forms.
function(tessaly_library_name folder out)
  string(REPLACE "/" "_" name "${folder}")
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# _tessaly_sources(<dir> <source-dir> <out-var> <patterns>...)
# Every file under <dir> matching the patterns, less those under a sub-folder
# that is a library of its own: one whose counterpart under <source-dir> has a
# CMakeLists.txt. (<dir> is <source-dir> for a library, tests/<folder> for its tests.)
function(_tessaly_sources dir source_dir out)
  set(globs)
  foreach(pattern IN LISTS ARGN)
    list(APPEND globs ${dir}/${pattern})
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${globs})
  file(GLOB_RECURSE own_lists CONFIGURE_DEPENDS ${source_dir}/*/CMakeLists.txt)
  set(excluded)
  foreach(list_file IN LISTS own_lists)
    cmake_path(GET list_file PARENT_PATH sub)
    cmake_path(RELATIVE_PATH sub BASE_DIRECTORY ${source_dir})
    list(APPEND excluded ${dir}/${sub}/)
  endforeach()
  set(kept)
  foreach(source IN LISTS sources)
    set(keep TRUE)
    foreach(prefix IN LISTS excluded)
      cmake_path(IS_PREFIX prefix ${source} NORMALIZE inside)
      if(inside)
        set(keep FALSE)
      endif()
    endforeach()
    if(keep)
      list(APPEND kept ${source})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# tessaly_library(<name> [DEPS <targets>...])
# A static library made of every source file under the current folder, less its
# sub-folders that have a CMakeLists.txt of their own (libraries of their own).
function(tessaly_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  _tessaly_sources(${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR} sources *.cpp *.h *.qrc)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TESSALY_WARNINGS})
  target_compile_definitions(${name} PUBLIC ZX_USE_UTF8)
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# The library folders whose test programs are configured ("engine;platform/forms",
# "threadfailure" for the program of tests/threadfailure); every one when empty. scripts/test --sanitize names the programs CI runs sanitized.
set(TESSALY_TESTS "" CACHE STRING "Library folders whose test programs are built (all when empty)")
# The sources of a test program for each part of its tests run again in one
# process (tessaly_test).
set(TESSALY_WHOLE_PART_SOURCES 12 CACHE STRING "Sources of a test program for each part of its run in one process")

# tessaly_test(<folder> [LIBRARY <library folder>] [DEPS <targets>...])
# One test program per library, made of every source under tests/<folder>/ less
# the sub-folders that mirror a library of their own (tests/platform/forms/ is
# the program of platform/forms, not of platform), and the entry point
# tests/support/TestMain.cpp. Only for the folders in TESSALY_TESTS when it
# names any. The program is test_<library> of the library in <folder>, or, for
# a folder that is no library (a program that must run alone), test_<folder>
# of the LIBRARY named.
function(tessaly_test folder)
  cmake_parse_arguments(ARG "" "LIBRARY" "DEPS" ${ARGN})
  if(ARG_LIBRARY)
    tessaly_library_name(${ARG_LIBRARY} lib)
    tessaly_library_name(${folder} program)
  else()
    tessaly_library_name(${folder} lib)
    set(program ${lib})
  endif()
  if(NOT TARGET ${lib})
    return()
  endif()
  if(TESSALY_TESTS AND NOT folder IN_LIST TESSALY_TESTS)
    return()
  endif()
  _tessaly_sources(${CMAKE_CURRENT_SOURCE_DIR}/${folder} ${PROJECT_SOURCE_DIR}/${folder} sources *.cpp *.h)
  if(NOT sources)
    return()
  endif()
  set(target test_${program})
  add_executable(${target} ${sources} ${CMAKE_CURRENT_SOURCE_DIR}/support/TestMain.cpp)
  target_compile_options(${target} PRIVATE ${TESSALY_WARNINGS})
  target_link_libraries(${target} PRIVATE ${lib} test_support GTest::gtest GTest::gmock ${ARG_DEPS})
  # Where ctest has not yet measured them, the programs run again (below)
  # start first, then the single tests of the program of the most sources,
  # whose tests are the slowest, and so on down.
  list(LENGTH sources source_count)
  # Each test's hang report comes before the test runner's timeout (600 s in
  # scripts/test) ends it with only its output.
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    EXTRA_ARGS --hang-report-after=570
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "TESSALY_SOURCE_DIR=set:${PROJECT_SOURCE_DIR}"
               COST ${source_count})
  # Each test runs in a process of its own above; the program also runs
  # again, its tests in an order shuffled afresh each run, so that what one
  # test leaves behind (work still queued, state it changed) meets the tests
  # after it. The run prints its seed ("Randomizing tests' orders with a seed
  # of N"): GTEST_RANDOM_SEED=N in the environment of ctest gives the same
  # order again. A phase of it (a test, a suite's set-up or tear-down) still
  # running after 570 s is reported too. A program of up to
  # TESSALY_WHOLE_PART_SOURCES sources runs whole in one process
  # (test_gs1.WholeProgram); a larger one in a part for each as many sources
  # (test_editors.WholeProgram.3of10), each in one process with a seed of its
  # own, its tests those gtest's sharding gives that shard, so that the parts
  # run side by side and no one of them sets the length of the test run.
  math(EXPR cost "1000 + ${source_count}")
  math(EXPR parts "(${source_count} + ${TESSALY_WHOLE_PART_SOURCES} - 1) / ${TESSALY_WHOLE_PART_SOURCES}")
  set(runs)
  if(parts LESS_EQUAL 1)
    add_test(NAME ${target}.WholeProgram COMMAND ${target} --gtest_shuffle --hang-report-after=570)
    list(APPEND runs ${target}.WholeProgram)
  else()
    foreach(part RANGE 1 ${parts})
      add_test(NAME ${target}.WholeProgram.${part}of${parts}
        COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DPART=${part} -DPARTS=${parts}
          -P ${PROJECT_SOURCE_DIR}/cmake/TessalyWholePart.cmake -- --gtest_shuffle --hang-report-after=570)
      list(APPEND runs ${target}.WholeProgram.${part}of${parts})
    endforeach()
  endif()
  set_tests_properties(${runs} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSALY_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    TIMEOUT 3600
    COST ${cost})
endfunction()

# tessaly_link_closure(<target> <out-var>)
# Every target that <target> links, directly or through others, itself first,
# breadth first; <out-var>_PATH_<item> is the chain of links that reaches each
# ("a -> b -> c").
function(tessaly_link_closure target out)
  set(seen)
  set(queue ${target})
  set(path_${target} ${target})
  while(queue)
    list(POP_FRONT queue item)
    if(item IN_LIST seen OR NOT TARGET ${item})
      continue()
    endif()
    list(APPEND seen ${item})
    set(${out}_PATH_${item} "${path_${item}}" PARENT_SCOPE)
    get_target_property(aliased ${item} ALIASED_TARGET)
    get_target_property(imported ${item} IMPORTED)
    set(links)
    if(aliased)
      list(APPEND links ${aliased})
    endif()
    set(properties INTERFACE_LINK_LIBRARIES)
    if(NOT imported)
      list(APPEND properties LINK_LIBRARIES)
    endif()
    foreach(property IN LISTS properties)
      get_target_property(values ${item} ${property})
      if(values)
        list(APPEND links ${values})
      endif()
    endforeach()
    foreach(link IN LISTS links)
      # $<LINK_ONLY:X> still links X; other expressions and the ::@ scope marks are skipped.
      string(REGEX REPLACE "^\\$<LINK_ONLY:([^$<>]+)>$" "\\1" link "${link}")
      if(link MATCHES "^(\\$<|::@)" OR NOT TARGET ${link} OR link IN_LIST seen)
        continue()
      endif()
      if(NOT DEFINED path_${link})
        set(path_${link} "${path_${item}} -> ${link}")
      endif()
      list(APPEND queue ${link})
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# tessaly_assert_without_widgets(<targets>...)
# Stops the configuration when Qt Widgets is in the link closure of one of the
# targets, through our libraries or Qt's own (PrintSupport brings Widgets).
# Call it once every library is defined.
function(tessaly_assert_without_widgets)
  foreach(target IN LISTS ARGN)
    tessaly_link_closure(${target} closure)
    foreach(item IN LISTS closure)
      if(item MATCHES "^Qt[0-9]*::Widgets$")
        message(FATAL_ERROR "${target} must not link Qt Widgets, but does: ${closure_PATH_${item}}")
      endif()
    endforeach()
  endforeach()
endfunction()

# libzint ships no CMake or pkg-config file.
find_path(ZINT_INCLUDE_DIR zint.h)
find_library(ZINT_LIBRARY zint)
if(ZINT_INCLUDE_DIR AND ZINT_LIBRARY AND NOT TARGET Zint::Zint)
  add_library(Zint::Zint UNKNOWN IMPORTED)
  set_target_properties(Zint::Zint PROPERTIES
    IMPORTED_LOCATION ${ZINT_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${ZINT_INCLUDE_DIR})
endif()

# A build that stops at the first memory error or undefined behaviour,
# float-to-integer overflow included (scripts/test --sanitize).
option(TESSALY_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(TESSALY_SANITIZE)
  set(_tessaly_sanitizers -fsanitize=address,undefined -fsanitize=float-cast-overflow
      -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer)
  add_compile_options(${_tessaly_sanitizers})
  add_link_options(${_tessaly_sanitizers})
endif()

# Full debugging information takes most of a build's disk (about 7 GB of the
# plain build's objects and programs). Without it, a plain build keeps none and a
# sanitized one keeps line tables, so that its reports still name files and lines
# (scripts/test --ci builds so).
option(TESSALY_DEBUG_INFO "Keep full debugging information" ON)
if(NOT TESSALY_DEBUG_INFO)
  if(TESSALY_SANITIZE)
    add_compile_options(-g1)
  else()
    add_compile_options(-g0)
  endif()
endif()
