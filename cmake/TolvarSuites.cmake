# Run after each build of a GoogleTest executable (cmake -P): lists its tests and writes a CTest
# file that registers one test per suite, "<name>.<suite>", running that suite alone.
#   -D exe=<executable> -D name=<test name prefix> -D out=<CTest file> -D timeout=<seconds>
#   -D long=<suites that run for a minute or more, separated by commas>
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

# Larger suites start first (their number of tests is their cost), and the long ones before all.
string(REPLACE "," ";" long "${long}")
set(text "")
foreach(suite IN LISTS suites)
  if(suite IN_LIST long)
    set(count_${suite} 1000)
  endif()
  set(test "[==[${name}.${suite}]==]")
  string(APPEND text "add_test(${test} [==[${exe}]==] [==[--gtest_filter=${suite}.*]==] --gtest_brief=1)\n"
                     "set_tests_properties(${test} PROPERTIES TIMEOUT ${timeout} COST ${count_${suite}})\n")
endforeach()
if(text STREQUAL "")
  message(FATAL_ERROR "${exe} lists no tests")
endif()
file(WRITE "${out}" "${text}")
