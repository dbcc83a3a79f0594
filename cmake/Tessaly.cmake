# Shared build helpers.

set(TESSALY_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# tessaly_library(<name> [DEPS <targets>...])
# A static library made of every source file under the folder <name>/.
function(tessaly_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TESSALY_WARNINGS})
  target_compile_definitions(${name} PUBLIC ZX_USE_UTF8)
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# tessaly_test(<library> [DEPS <targets>...])
# One test program per library, made of every source under tests/<library>/.
function(tessaly_test lib)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(NOT TARGET ${lib})
    return()
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/${lib}/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/${lib}/*.h)
  if(NOT sources)
    return()
  endif()
  set(target test_${lib})
  add_executable(${target} ${sources})
  target_compile_options(${target} PRIVATE ${TESSALY_WARNINGS})
  target_link_libraries(${target} PRIVATE ${lib} test_support GTest::gtest GTest::gmock ${ARG_DEPS})
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "TESSALY_SOURCE_DIR=set:${PROJECT_SOURCE_DIR}")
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
      -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${_tessaly_sanitizers})
  add_link_options(${_tessaly_sanitizers})
endif()
