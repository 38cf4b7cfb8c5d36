# Test and benchmark executables.

include(GoogleTest)

set(GV2_CHDMAN ${GV2_CACHE}/tools/chdman/chdman)
set(GV2_HLSL_COMPILER_DIR ${GV2_CACHE}/tools/hlsl)

# The tests that look at their screen or type on it run through this, each on a screen slot of its
# own; scripts/with-services.sh starts the slots and names them to ctest in this file.
set(GV2_ON_SCREEN ${PROJECT_SOURCE_DIR}/scripts/on-screen.sh)
set(CTEST_RESOURCE_SPEC_FILE [[$ENV{GV2_SLOT_SPEC}]])
# Every test's TIMEOUT grows with GV2_TEST_TIME_FACTOR as ctest reads the tests, before any
# directory's own.
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES
  ${CMAKE_CURRENT_LIST_DIR}/TestTimeLimits.cmake)
# The Windows test executables start under Wine through this, which starts a listing of the tests
# again when Wine failed to start it.
set(GV2_WINE_START ${PROJECT_SOURCE_DIR}/scripts/wine-start.sh)

block()
  set(src /usr/src/googletest)
  gv2_third_party(gtest
    SOURCES ${src}/googletest/src/gtest-all.cc ${src}/googlemock/src/gmock-all.cc
      ${src}/googlemock/src/gmock_main.cc
    INCLUDE ${src}/googletest/include ${src}/googlemock/include)
  target_include_directories(third_party_gtest PRIVATE ${src}/googletest ${src}/googlemock)
  target_link_libraries(third_party_gtest PUBLIC Threads::Threads)
  if(GV2_SANITIZE)
    target_compile_options(third_party_gtest PRIVATE -fsanitize=${GV2_SANITIZE})
  endif()
endblock()

# The units of each test executable are compiled in batches of up to eight, which
# tests/unity-groups.cmake lists by the executable's directory: scripts/unity-groups.py makes it,
# and checks that no batch joins units whose names could meet. Of each batch, the build joins the
# units that the executable compiles there (the Windows build compiles only some), and compiles a
# unit left alone as it is. A batch includes its units by their path under tests, so that its text
# is the same in every checkout.
function(gv2_test_unity_group place name)
  set_property(GLOBAL APPEND PROPERTY GV2_TEST_UNITY_${place} ${name})
  set_property(GLOBAL PROPERTY GV2_TEST_UNITY_GROUP_${name} ${ARGN})
endfunction()
include(${PROJECT_SOURCE_DIR}/tests/unity-groups.cmake)

# Compiles the batches of the current directory's executable `target` that join two or more of its
# `sources`.
function(gv2_batch_test_units target sources)
  cmake_path(RELATIVE_PATH CMAKE_CURRENT_SOURCE_DIR BASE_DIRECTORY ${PROJECT_SOURCE_DIR}/tests
    OUTPUT_VARIABLE place)
  get_property(batches GLOBAL PROPERTY GV2_TEST_UNITY_${place})
  foreach(batch IN LISTS batches)
    get_property(units GLOBAL PROPERTY GV2_TEST_UNITY_GROUP_${batch})
    set(members)
    set(text "// Made by the build: test units compiled as one.\n")
    foreach(unit IN LISTS units)
      if(unit IN_LIST sources)
        list(APPEND members ${unit})
        string(APPEND text "#include \"${place}/${unit}\"\n")
      endif()
    endforeach()
    list(LENGTH members count)
    if(count LESS 2)
      continue()
    endif()
    set(file ${CMAKE_CURRENT_BINARY_DIR}/unity/${batch}.cpp)
    file(CONFIGURE OUTPUT ${file} CONTENT "${text}" @ONLY)
    set_source_files_properties(${members} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${file})
  endforeach()
endfunction()

add_library(gv2_test_options INTERFACE)
target_include_directories(gv2_test_options INTERFACE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(gv2_test_options INTERFACE gv2_options third_party::gtest)

# gv2_tests(<name> [LABEL <label>] [USES <target>...] [EXCLUDE <file>...] [WINE all | <file>...]
#           [THREADED] [USES_SCREEN] [UNSANITIZED] [OPTIMIZED] [TIMEOUT <seconds>]
#           [COST <seconds>] [COSTS <test>=<seconds>...])
#
# The current directory as the GoogleTest executable <name>_tests, whose tests each run in a process
# of their own under the ctest label <label> (by default <name>).
#
#   WINE         the files that are also built for Windows, beside those under win32/
#   THREADED     also runs under TSan
#   USES_SCREEN  looks at its screen or types on it, so runs alone on a screen slot
#   UNSANITIZED  cannot run under a sanitizer
#   OPTIMIZED    its tests do heavy work of their own, so its units keep the build's optimisation
#   TIMEOUT      each test's limit in seconds, 300 unless given, which grows with
#                GV2_TEST_TIME_FACTOR (cmake/TestTimeLimits.cmake)
#   COST         about how long the longest of them runs: ctest starts the costliest tests first,
#                and in a fresh build it has measured none
#   COSTS        the same for single tests (Suite.Test) that run much longer than the rest, so
#                that ctest starts them before the others
#
# The executable does not exist in a build that does not run it: guard additions with if(TARGET).
function(gv2_tests name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "THREADED;USES_SCREEN;UNSANITIZED;OPTIMIZED"
    "LABEL;TIMEOUT;COST" "USES;EXCLUDE;WINE;COSTS")
  gv2_own_sources(sources)
  list(REMOVE_ITEM sources ${arg_EXCLUDE})
  if(WIN32 AND NOT arg_WINE STREQUAL all)
    list(FILTER sources INCLUDE REGEX "(^|/)win32/")
    list(APPEND sources ${arg_WINE})
  endif()
  if(NOT sources OR (GV2_SANITIZE AND arg_UNSANITIZED)
     OR (GV2_SANITIZE STREQUAL thread AND NOT arg_THREADED))
    return()
  endif()

  set(target ${name}_tests)
  add_executable(${target} ${sources})
  gv2_batch_test_units(${target} "${sources}")
  target_link_libraries(${target} PRIVATE gv2_test_options ${arg_USES})
  set_property(GLOBAL APPEND PROPERTY GV2_TEST_TARGETS ${target})
  # The routines under test do the work, in libraries built with the build's optimisation; the
  # tests' own units compile faster unoptimised. The sanitizers' level stays, for their checks.
  if(NOT GV2_SANITIZE AND NOT arg_OPTIMIZED)
    target_compile_options(${target} PRIVATE -O0)
  endif()

  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 300)
  endif()
  set(properties TIMEOUT ${arg_TIMEOUT})
  if(arg_COST)
    list(APPEND properties COST ${arg_COST})
  endif()
  get_target_property(emulator ${target} CROSSCOMPILING_EMULATOR)
  if(NOT emulator)
    set(emulator "")
  elseif(WIN32)
    set(emulator "${GV2_WINE_START};${emulator}")
  endif()
  if(arg_USES_SCREEN)
    list(APPEND properties RESOURCE_GROUPS screen:1)
    set(emulator "${GV2_ON_SCREEN};${emulator}")
  endif()
  if(emulator)
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${emulator}")
  endif()
  # The listing of the tests, which ctest runs before any test, takes a second or two under Wine;
  # its limit, which GoogleTest's discovery fixes as the build is configured and so cannot grow
  # with GV2_TEST_TIME_FACTOR, only catches a hang, even of three starts that Wine failed.
  gtest_discover_tests(${target} TEST_PREFIX ${name}. NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 300 PROPERTIES ${properties})
  if(arg_COSTS)
    # The tests are discovered when ctest starts, by a script that the directory's test file
    # includes, into the list ${target}_TESTS; this one, included after it, finds them there.
    set(script "")
    foreach(cost IN LISTS arg_COSTS)
      if(NOT cost MATCHES "^([A-Za-z0-9_/]+\\.[A-Za-z0-9_/]+)=([0-9]+)$")
        message(FATAL_ERROR "gv2_tests(${name}): COSTS takes Suite.Test=seconds, not '${cost}'")
      endif()
      string(APPEND script "list(FIND ${target}_TESTS [=[${name}.${CMAKE_MATCH_1}]=] at)\n"
        "if(at GREATER -1)\n"
        "  set_tests_properties([=[${name}.${CMAKE_MATCH_1}]=] PROPERTIES COST ${CMAKE_MATCH_2})\n"
        "endif()\n")
    endforeach()
    file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}_costs.cmake CONTENT "${script}" @ONLY)
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
      ${CMAKE_CURRENT_BINARY_DIR}/${target}_costs.cmake)
  endif()

  set(labels ${name})
  if(arg_LABEL)
    set(labels ${arg_LABEL})
  endif()
  if(WIN32)
    list(APPEND labels windows)
  endif()
  gv2_label_tests(${target} "${labels}")
endfunction()

# Puts a newer HLSL compiler than Wine's own beside a Windows test executable, where it is found first.
function(gv2_use_hlsl_compiler target)
  if(WIN32 AND TARGET ${target})
    file(COPY ${GV2_HLSL_COMPILER_DIR}/ DESTINATION ${CMAKE_CURRENT_BINARY_DIR})
  endif()
endfunction()

# Gives the executable's tests their labels, and has the target <label>_label build it.
function(gv2_label_tests target labels)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
  file(CONFIGURE OUTPUT ${script} @ONLY CONTENT [[
if(@target@_TESTS)
  set_tests_properties(${@target@_TESTS} PROPERTIES LABELS "@labels@")
endif()
]])
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
  foreach(label IN LISTS labels)
    if(NOT TARGET ${label}_label)
      add_custom_target(${label}_label)
      set_property(GLOBAL APPEND PROPERTY GV2_TEST_LABELS ${label})
    endif()
    add_dependencies(${label}_label ${target})
  endforeach()
endfunction()

# Most of a test unit's time goes to GoogleTest's headers and, in the game's tests, to the game
# fixture's, so each is parsed once for all the test executables whose sources compile with the
# same options (a precompiled header serves only units built with the options that made it). The
# definitions that some executables add touch none of these headers, so the header is made with
# those that every test has. The records stay out: they change often, and each change would then
# rebuild every game test.
function(gv2_share_test_headers)
  get_property(targets GLOBAL PROPERTY GV2_TEST_TARGETS)
  set(source ${PROJECT_BINARY_DIR}/test_headers.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "")
  set(groups 0)
  foreach(target IN LISTS targets)
    gv2_compile_options(${target} options game)
    set(key ${options})
    list(SORT key)
    string(MD5 key "${key} ${game}")
    if(NOT DEFINED owner_${key})
      set(owner gv2_test_headers_${groups})
      math(EXPR groups "${groups} + 1")
      set(owner_${key} ${owner})
      add_library(${owner} OBJECT EXCLUDE_FROM_ALL ${source})
      set_property(TARGET ${owner} PROPERTY COMPILE_OPTIONS "${options}")
      target_link_libraries(${owner} PRIVATE gv2_test_options)
      set(headers <gmock/gmock.h> <gtest/gtest.h> <algorithm> <string> <vector>)
      if(game)
        target_link_libraries(${owner} PRIVATE gv2_test_game)
        list(APPEND headers <support/game/game_test.h>)
      endif()
      target_precompile_headers(${owner} PRIVATE ${headers})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${owner_${key}})
  endforeach()
endfunction()

# Tells ./dev which labels this build has.
function(gv2_write_test_labels)
  get_property(labels GLOBAL PROPERTY GV2_TEST_LABELS)
  list(JOIN labels "\n" lines)
  file(WRITE ${PROJECT_BINARY_DIR}/test-labels.txt "${lines}\n")
endfunction()

add_custom_target(benchmarks)

# gv2_bench(<name> [USES <target>...])
#
# The current directory as the executable bench/bin/<name>, whose figures are called <name>.*.
function(gv2_bench name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" USES)
  gv2_own_sources(sources)
  add_executable(${name}_bench ${sources})
  set_target_properties(${name}_bench PROPERTIES
    OUTPUT_NAME ${name} RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench/bin)
  target_link_libraries(${name}_bench PRIVATE gv2::bench_harness ${arg_USES})
  add_dependencies(benchmarks ${name}_bench)
endfunction()
