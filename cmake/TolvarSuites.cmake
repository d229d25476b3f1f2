# Run after each build of a GoogleTest executable (cmake -P): lists its tests and writes a CTest
# file that registers one test per suite, "<name>.<suite>", running that suite alone.
#   -D exe=<executable> -D name=<test name prefix> -D out=<CTest file> -D timeout=<seconds>
#   -D run_temp=<tests/support/run_temp.sh> -D build=<build folder>: each suite runs in the
#      ctest run's own temporary folder (cmake/Tolvar.cmake, tolvar_add_test)
#   -D long=<suites that run for a minute or more, separated by commas>
#   -D waiting=<true when its suites mostly wait for other programs (an X server, the viewer)>
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${exe} --gtest_list_tests
                RESULT_VARIABLE result
                OUTPUT_VARIABLE listing
                ERROR_VARIABLE errors
                TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${exe} --gtest_list_tests failed (${result}):\n${listing}\n${errors}")
endif()

# Parameter values in the listing may hold list characters; suite names never do.
string(REGEX REPLACE "[][;\\]" "_" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  # A suite line starts at the first column: "Suite." or "Prefix/Suite/0.  # TypeParam = ...";
  # its tests follow, indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(count_${suite} 0)
  elseif(line MATCHES "^  [^ ]" AND DEFINED suite)
    math(EXPR count_${suite} "${count_${suite}} + 1")
  endif()
endforeach()

# Larger suites start first (their number of tests is their cost; ten times that for a suite
# that mostly waits, its tests each some seconds of waiting), and the long ones before all. A
# suite takes four slots of the "cores" resource, one if it mostly waits: with a resource file
# of four slots a core, ctest runs the waiting ones four to a core beside the others
# (scripts/run-tests).
string(REPLACE "," ";" long "${long}")
set(per_test 1)
set(slots 4)
if(waiting)
  set(per_test 10)
  set(slots 1)
endif()
set(text "")
foreach(suite IN LISTS suites)
  math(EXPR cost "${count_${suite}} * ${per_test}")
  if(suite IN_LIST long)
    set(cost 1000)
  endif()
  set(test "[==[${name}.${suite}]==]")
  string(APPEND text "add_test(${test} sh [==[${run_temp}]==] test [==[${build}]==] [==[${exe}]==] "
                     "[==[--gtest_filter=${suite}.*]==] --gtest_brief=1)\n"
                     "set_tests_properties(${test} PROPERTIES TIMEOUT ${timeout} COST ${cost} "
                     "RESOURCE_GROUPS cores:${slots} FIXTURES_REQUIRED run_temp)\n")
endforeach()
if(text STREQUAL "")
  message(FATAL_ERROR "${exe} lists no tests")
endif()
file(WRITE "${out}" "${text}")
