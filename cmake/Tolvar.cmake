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

# The compiler flags of a test's or fuzz target's own sources (TOLVAR_TEST_CODE_FLAGS, after the
# build type's). The test command builds them without optimisation: most of their build time
# is the optimiser's, and the tests spend theirs in the code they test, built as the rest.
set(TOLVAR_TEST_CODE_FLAGS "" CACHE STRING "Compiler flags of the tests' and fuzz targets' own sources")
function(tolvar_test_code target)
  if(TOLVAR_TEST_CODE_FLAGS)
    separate_arguments(flags UNIX_COMMAND "${TOLVAR_TEST_CODE_FLAGS}")
    target_compile_options(${target} PRIVATE ${flags})
  endif()
endfunction()

# Registers a GoogleTest executable with CTest, one test per suite ("<target>.<suite>"), so that
# ctest -j runs the suites side by side. The suites are listed after each build of the target.
# Suites named in the target's TOLVAR_LONG_SUITES property (a few tests that run for a minute
# or more) start before all others.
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
            -D timeout=${arg_TIMEOUT} -D "long=$<JOIN:$<TARGET_PROPERTY:${target},TOLVAR_LONG_SUITES>,,>"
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
    add_test(NAME ${name}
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
    add_test(NAME ${name} COMMAND ${name} ${seeds} ${arg_ROUNDS} ${TOLVAR_FUZZ_SECONDS})
  endif()
  tolvar_test_code(${name})
  # A hang inside one input is caught by the fuzzer itself; this bound is for the rest (the
  # seeds, the end of the run), on a slow or busy machine too.
  math(EXPR timeout "${TOLVAR_FUZZ_SECONDS} + 2 * ${TOLVAR_FUZZ_INPUT_SECONDS} + 900")
  set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} LABELS fuzz)
endfunction()
