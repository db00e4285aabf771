# aobing_test(name SOURCES ... [LIBS ...] [TIMEOUT s] [NO_MAIN])
# One ctest entry per test program; ctest runs it under Wine through the
# toolchain's emulator, in a lane of its own when scripts/test.sh gives
# lanes (aobing_wine_test below).
function(to_wine_path out path)
  set(${out} "Z:${path}" PARENT_SCOPE)
endfunction()

# A Wine test takes one lane: a display, prefix and wineserver of its own
# while it runs (see start_lanes in scripts/common.sh). Without a resource
# file ctest ignores this and runs everything in the one environment.
# The cost (about its seconds) lets ctest start the longest first, before
# it has timed them itself.
# The label "wine" picks the test programs out of the tests that run on
# Linux itself: the emulated machine runs only those (scripts/guest-tests.sh).
function(aobing_wine_test name cost)
  set_tests_properties(${name} PROPERTIES RESOURCE_GROUPS lanes:1 COST ${cost})
  set_property(TEST ${name} APPEND PROPERTY LABELS wine)
endfunction()

# The time-outs are bounds for a test that hangs, set for a real machine.
# A build whose tests run in the emulated machine, where every test takes
# two to three times as long, is configured with a larger scale.
set(AOBING_TEST_TIMEOUT_SCALE 1 CACHE STRING "Every test's time-out, and the tests' own bounds for a window or program to show, are multiplied by this whole number")
if(NOT AOBING_TEST_TIMEOUT_SCALE MATCHES "^[1-9][0-9]?$")
  message(FATAL_ERROR "AOBING_TEST_TIMEOUT_SCALE must be a whole number from 1 to 99, not '${AOBING_TEST_TIMEOUT_SCALE}'")
endif()

function(aobing_test name)
  cmake_parse_arguments(T "NO_MAIN" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/tests)
  if(T_NO_MAIN)
    target_link_libraries(${name} PRIVATE ${T_LIBS} testexpect GTest::gtest)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} testexpect GTest::gtest_main)
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  math(EXPR T_TIMEOUT "${T_TIMEOUT} * ${AOBING_TEST_TIMEOUT_SCALE}")
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
  # Until ctest has timed it, the time it may take stands for what it takes.
  aobing_wine_test(${name} ${T_TIMEOUT})
  if(T_LABELS)
    set_property(TEST ${name} APPEND PROPERTY LABELS ${T_LABELS})
  endif()
endfunction()
