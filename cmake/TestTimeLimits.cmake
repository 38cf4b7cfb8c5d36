# Read by ctest as it reads the build's test files, not by the build: every test's TIMEOUT grows with
# the factor in the environment variable GV2_TEST_TIME_FACTOR (1 unless set; a number above 0 with
# at most three decimals), the one factor by which the tests' wall-clock limits grow on a slow or
# loaded machine. Those limits only catch a hang; what a test sees is decided by frames and virtual
# time.
#
# ctest reads each directory's test file as a script in which a test's properties can be set but
# not read, and has no option that scales the limits; so set_tests_properties itself is replaced
# here by one that scales each TIMEOUT that it is given, whoever calls it: the lines that CMake
# writes for add_test, and those that GoogleTest's discovery writes for each test that it finds.
# The build's top test file includes this before any of its directories' files.
include_guard(GLOBAL)
cmake_policy(VERSION 3.25)

# gv2_time_factor_thousandths(out): the factor, in thousandths.
function(gv2_time_factor_thousandths out)
  set(factor "$ENV{GV2_TEST_TIME_FACTOR}")
  if(factor STREQUAL "")
    set(factor 1)
  endif()
  set(thousandths 0)
  if(factor MATCHES "^([0-9][0-9]?[0-9]?[0-9]?[0-9]?[0-9]?)(\\.([0-9][0-9]?[0-9]?))?$")
    # "1" before the decimals keeps math() from reading their leading zeros as anything else.
    string(SUBSTRING "${CMAKE_MATCH_3}000" 0 3 decimals)
    math(EXPR thousandths "${CMAKE_MATCH_1} * 1000 + 1${decimals} - 1000")
  endif()
  if(thousandths EQUAL 0)
    message(FATAL_ERROR "GV2_TEST_TIME_FACTOR is a number above 0 with at most three decimals, "
      "not '${factor}'")
  endif()
  set(${out} ${thousandths} PARENT_SCOPE)
endfunction()

gv2_time_factor_thousandths(GV2_TIME_FACTOR_THOUSANDTHS)

# gv2_scaled_seconds(out seconds): the whole seconds that a limit of `seconds` grows to, rounded up.
function(gv2_scaled_seconds out seconds)
  if(NOT seconds MATCHES "^[0-9]+$")
    message(FATAL_ERROR "a test's TIMEOUT is given in whole seconds, not '${seconds}'")
  endif()
  math(EXPR scaled "(${seconds} * ${GV2_TIME_FACTOR_THOUSANDTHS} + 999) / 1000")
  set(${out} ${scaled} PARENT_SCOPE)
endfunction()

# set_tests_properties(<test>... PROPERTIES <name> <value>...), with TIMEOUT scaled. Each pair is
# handed on by itself, so that a value that is a list (LABELS "boot;windows") stays one value.
function(set_tests_properties)
  set(tests)
  set(at 0)
  while(at LESS ARGC AND NOT ARGV${at} STREQUAL "PROPERTIES")
    list(APPEND tests "${ARGV${at}}")
    math(EXPR at "${at} + 1")
  endwhile()
  math(EXPR at "${at} + 1")
  if(NOT tests OR at GREATER ARGC)
    _set_tests_properties(${ARGV}) # Its own message says what is wrong.
    return()
  endif()
  while(at LESS ARGC)
    math(EXPR value_at "${at} + 1")
    if(value_at EQUAL ARGC)
      _set_tests_properties(${tests} PROPERTIES "${ARGV${at}}")
      return()
    endif()
    set(name "${ARGV${at}}")
    set(value "${ARGV${value_at}}")
    if(name STREQUAL "TIMEOUT")
      gv2_scaled_seconds(value "${value}")
    endif()
    _set_tests_properties(${tests} PROPERTIES "${name}" "${value}")
    math(EXPR at "${at} + 2")
  endwhile()
endfunction()
