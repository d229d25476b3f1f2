# Helpers shared by the folders' CMakeLists.

# Sources of a folder: every .cpp below it, except tests/, fuzz/ and bench/.
function(tolvar_sources out dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/(tests|fuzz|bench)/")
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# Adds a program folder's sources (every .cpp below it but tests/, fuzz/ and bench/) to the
# program library; files named after EXCLUDE (relative to the folder) stay out.
function(tolvar_program_sources dir)
  cmake_parse_arguments(arg "" "" "EXCLUDE" ${ARGN})
  tolvar_sources(srcs ${dir})
  foreach(f ${arg_EXCLUDE})
    list(REMOVE_ITEM srcs ${dir}/${f})
  endforeach()
  if(srcs)
    target_sources(tolvar_program PRIVATE ${srcs})
  endif()
endfunction()

# One test executable from <dir>/tests/*.cpp, registered with CTest suite by suite.
function(tolvar_tests name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
  if(NOT srcs OR NOT TOLVAR_TESTS)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE TOLVAR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             TOLVAR_BINARY_DIR="${CMAKE_BINARY_DIR}")
  tolvar_gtest(${name})
endfunction()

# With TOLVAR_PCH (the test command sets it), the standard library's headers, and GoogleTest's
# for the tests, are compiled once for each set of compiler flags rather than in each compiler
# run: the tests' and fuzz targets' sources, unoptimised, took 30-50% less CPU time to build,
# the ThreadSanitizer build's libraries a quarter less. The sources still include what they
# use: the builds without it check that (the run command's for the program's sources, the
# developer's build of README.md's "Tests" for the tests' too).
option(TOLVAR_PCH "Precompile the standard library's headers (and GoogleTest's) once for all targets" OFF)
set(tolvar_pch_std <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
                   <filesystem> <fstream> <functional> <map> <memory> <optional> <set> <sstream> <string>
                   <string_view> <thread> <utility> <vector>)

# The compiler flags of a test's or fuzz target's own sources (TOLVAR_TEST_CODE_FLAGS, after the
# build type's). The test command builds them without optimisation: most of their build time
# is the optimiser's, and the tests spend theirs in the code they test, built as the rest.
# They use the headers precompiled for the tests (or for the fuzz targets, FUZZ).
set(TOLVAR_TEST_CODE_FLAGS "" CACHE STRING "Compiler flags of the tests' and fuzz targets' own sources")
function(tolvar_test_code target)
  cmake_parse_arguments(arg "FUZZ" "" "" ${ARGN})
  separate_arguments(flags UNIX_COMMAND "${TOLVAR_TEST_CODE_FLAGS}")
  target_compile_options(${target} PRIVATE ${flags})
  if(NOT TOLVAR_PCH)
    return()
  elseif(arg_FUZZ)
    set(options ${flags})
    if(TOLVAR_LIBFUZZER)
      list(APPEND options -fsanitize=fuzzer)
    endif()
    tolvar_pch_owner(tolvar_pch_fuzz PIE OPTIONS ${options} HEADERS ${tolvar_pch_std})
    target_precompile_headers(${target} REUSE_FROM tolvar_pch_fuzz)
  else()
    tolvar_pch_owner(tolvar_pch_tests PIE OPTIONS ${flags} LINK GTest::gtest HEADERS <gtest/gtest.h> ${tolvar_pch_std})
    target_precompile_headers(${target} REUSE_FROM tolvar_pch_tests)
  endif()
endfunction()

# The target that compiles the headers for its users: exactly the flags all of them share (a
# definition or option that only some have would make the compiler refuse the others). PIE:
# its users are programs (-fPIE), not libraries (-fPIC).
function(tolvar_pch_owner owner)
  cmake_parse_arguments(arg "PIE" "" "OPTIONS;LINK;HEADERS" ${ARGN})
  if(TARGET ${owner})
    return()
  endif()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/${owner}.cpp CONTENT "")
  add_library(${owner} OBJECT ${CMAKE_BINARY_DIR}/${owner}.cpp)
  if(arg_PIE)
    set_target_properties(${owner} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${owner} PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
  endif()
  target_compile_options(${owner} PRIVATE ${arg_OPTIONS})
  target_link_libraries(${owner} PRIVATE ${arg_LINK})
  target_precompile_headers(${owner} PRIVATE ${arg_HEADERS})
endfunction()

# The targets defined in a folder and below it.
function(tolvar_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    tolvar_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# After all targets are defined: the libraries and programs (the tests and fuzz targets have
# theirs already) use the standard headers compiled as theirs are, with the fuzzers'
# instrumentation or without. A target whose outside libraries change how the standard
# headers read (DISABLE_PRECOMPILE_HEADERS) reads them itself.
function(tolvar_pch_the_rest)
  if(NOT TOLVAR_PCH)
    return()
  endif()
  tolvar_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(disabled ${target} DISABLE_PRECOMPILE_HEADERS)
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$" OR reused OR disabled
       OR NOT sources)
      continue()
    endif()
    get_target_property(options ${target} COMPILE_OPTIONS)
    if(type STREQUAL "EXECUTABLE")
      tolvar_pch_owner(tolvar_pch_programs PIE HEADERS ${tolvar_pch_std})
      set(owner tolvar_pch_programs)
    elseif("-fsanitize=fuzzer-no-link" IN_LIST options)
      tolvar_pch_owner(tolvar_pch_covered OPTIONS -fsanitize=fuzzer-no-link HEADERS ${tolvar_pch_std})
      set(owner tolvar_pch_covered)
    else()
      tolvar_pch_owner(tolvar_pch_libraries HEADERS ${tolvar_pch_std})
      set(owner tolvar_pch_libraries)
    endif()
    target_precompile_headers(${target} REUSE_FROM ${owner})
  endforeach()
endfunction()

# Every test runs in a temporary folder of its ctest run's own (tests/support/run_temp.sh) in
# the temporary folder: made first, by the set-up of the fixture run_temp, and removed last, by
# its clean-up, with whatever the tests left there and the processes they left running, also
# those of a test that ctest killed at its time limit. A test is registered with
# tolvar_add_test(NAME <name> COMMAND <command>... [WORKING_DIRECTORY <folder>]), as add_test
# registers it (a program given by its target's file, $<TARGET_FILE:...>).
set(TOLVAR_RUN_TEMP ${CMAKE_SOURCE_DIR}/tests/support/run_temp.sh)
function(tolvar_add_test)
  cmake_parse_arguments(arg "" "NAME;WORKING_DIRECTORY" "COMMAND" ${ARGN})
  set(where "")
  if(arg_WORKING_DIRECTORY)
    set(where WORKING_DIRECTORY ${arg_WORKING_DIRECTORY})
  endif()
  add_test(NAME ${arg_NAME} COMMAND sh ${TOLVAR_RUN_TEMP} test ${CMAKE_BINARY_DIR} ${arg_COMMAND} ${where})
  set_tests_properties(${arg_NAME} PROPERTIES FIXTURES_REQUIRED run_temp)
endfunction()
# The fixture's two steps, registered once (with the tests).
function(tolvar_run_temp_fixture)
  add_test(NAME run_temp.setup COMMAND sh ${TOLVAR_RUN_TEMP} setup ${CMAKE_BINARY_DIR})
  add_test(NAME run_temp.cleanup COMMAND sh ${TOLVAR_RUN_TEMP} cleanup ${CMAKE_BINARY_DIR})
  set_tests_properties(run_temp.setup PROPERTIES FIXTURES_SETUP run_temp TIMEOUT 300)
  set_tests_properties(run_temp.cleanup PROPERTIES FIXTURES_CLEANUP run_temp TIMEOUT 300)
endfunction()

# Registers a GoogleTest executable with CTest, one test per suite ("<target>.<suite>"), so that
# ctest -j runs the suites side by side. The suites are listed after each build of the target.
# Suites named in the target's TOLVAR_LONG_SUITES property (a few tests that run for a minute
# or more) start before all others. A target whose TOLVAR_MOSTLY_WAITING property is on has
# suites that mostly wait for other programs (an X server, the viewer they drive): they count
# as longer, and as a quarter of a core each (cmake/TolvarSuites.cmake).
function(tolvar_gtest target)
  cmake_parse_arguments(arg "" "TIMEOUT" "" ${ARGN})
  tolvar_test_code(${target})
  # Limits for a slow or busy machine (a suite that takes a minute alone may take ten under a
  # load of four times the cores): they stop a hang, not a slow run.
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 900)
  endif()
  set(suites ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  add_custom_command(
    TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D exe=$<TARGET_FILE:${target}> -D name=${target} -D out=${suites}
            -D run_temp=${TOLVAR_RUN_TEMP} -D build=${CMAKE_BINARY_DIR} -D timeout=${arg_TIMEOUT} -D "long=$<JOIN:$<TARGET_PROPERTY:${target},TOLVAR_LONG_SUITES>,,>"
            -D "waiting=$<BOOL:$<TARGET_PROPERTY:${target},TOLVAR_MOSTLY_WAITING>>"
            -P ${CMAKE_SOURCE_DIR}/cmake/TolvarSuites.cmake
    BYPRODUCTS ${suites}
    VERBATIM)
  # Until the target is built, one failing test says so.
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  file(WRITE ${include} "if(EXISTS [==[${suites}]==])\n  include([==[${suites}]==])\nelse()\n"
                        "  add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()

# Code that the fuzz targets run: built with libFuzzer, its coverage guides the fuzzers.
function(tolvar_fuzz_coverage target)
  if(TOLVAR_LIBFUZZER)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# A fuzz target, registered with CTest; the arguments after the seed folder are the libraries
# it links. A test run tries its seeds, then ROUNDS inputs generated from them (1000 unless
# given; a target whose inputs take long, such as those that start the viewer, gives fewer, so
# that each run takes about a second of CPU time). A number of inputs, not a time: a run does
# the same work on a busy machine as on a quiet one. With TOLVAR_FUZZ_SECONDS set, each runs
# that long instead (to fuzz longer).
#
# With libFuzzer it is a real fuzzer that starts from its seeds with a fixed seed (cmake/
# TolvarFuzzRun.cmake runs it). The inputs it adds go to <name>_corpus/ in the build, never into
# the seed folder; each run empties that folder first, so that a run always starts from the
# same inputs and tries the same ones. An input that crashes, leaks, runs longer than
# TOLVAR_FUZZ_INPUT_SECONDS or takes more than TOLVAR_FUZZ_RSS_MB of memory fails the test and
# is saved in <name>_failures/, which every later run tries again until the fault is mended.
#
# Otherwise it is linked with a driver that replays the seed folder, then ROUNDS inputs derived
# from the seeds by simple mutations (for TOLVAR_FUZZ_SECONDS instead, when it is set).
set(TOLVAR_FUZZ_SECONDS 0 CACHE STRING "Seconds each fuzz target runs in the tests (0: its number of inputs)")
set(TOLVAR_FUZZ_INPUT_SECONDS 60 CACHE STRING "Seconds one fuzz input may run before it counts as a hang")
set(TOLVAR_FUZZ_RSS_MB 2048 CACHE STRING "Memory (MB) a fuzz target may take before it fails")
function(tolvar_fuzz name source seeds)
  if(NOT TOLVAR_TESTS)
    return()
  endif()
  cmake_parse_arguments(arg "" "ROUNDS" "" ${ARGN})
  if(NOT arg_ROUNDS)
    set(arg_ROUNDS 1000)
  endif()
  if(TOLVAR_LIBFUZZER)
    add_executable(${name} ${source})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${arg_UNPARSED_ARGUMENTS})
    tolvar_add_test(NAME ${name}
                    COMMAND ${CMAKE_COMMAND} -D fuzzer=$<TARGET_FILE:${name}> -D seeds=${seeds}
                            -D corpus=${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus
                            -D failures=${CMAKE_CURRENT_BINARY_DIR}/${name}_failures -D rounds=${arg_ROUNDS}
                            -D seconds=${TOLVAR_FUZZ_SECONDS} -D input_seconds=${TOLVAR_FUZZ_INPUT_SECONDS} -D rss_mb=${TOLVAR_FUZZ_RSS_MB}
                            -P ${CMAKE_SOURCE_DIR}/cmake/TolvarFuzzRun.cmake)
  else()
    add_executable(${name} ${source} ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
    target_link_libraries(${name} PRIVATE ${arg_UNPARSED_ARGUMENTS})
    if(TOLVAR_FUZZ_SECONDS GREATER 0)
      set(arg_ROUNDS 2000000000)
    endif()
    tolvar_add_test(NAME ${name} COMMAND $<TARGET_FILE:${name}> ${seeds} ${arg_ROUNDS} ${TOLVAR_FUZZ_SECONDS})
  endif()
  tolvar_test_code(${name} FUZZ)
  # A hang inside one input is caught by the fuzzer itself; this bound is for the rest (the
  # seeds, the end of the run), on a slow or busy machine too.
  math(EXPR timeout "${TOLVAR_FUZZ_SECONDS} + 2 * ${TOLVAR_FUZZ_INPUT_SECONDS} + 900")
  set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} LABELS fuzz RESOURCE_GROUPS cores:4)
endfunction()
