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

# Registers a GoogleTest executable with CTest, one test per suite ("<target>.<suite>"), so that
# ctest -j runs the suites side by side. The suites are listed after each build of the target.
function(tolvar_gtest target)
  cmake_parse_arguments(arg "" "TIMEOUT" "" ${ARGN})
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 300)
  endif()
  set(suites ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  add_custom_command(
    TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D exe=$<TARGET_FILE:${target}> -D name=${target} -D out=${suites}
            -D timeout=${arg_TIMEOUT} -P ${CMAKE_SOURCE_DIR}/cmake/TolvarSuites.cmake
    BYPRODUCTS ${suites}
    VERBATIM)
  # Until the target is built, one failing test says so.
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  file(WRITE ${include} "if(EXISTS [==[${suites}]==])\n  include([==[${suites}]==])\nelse()\n"
                        "  add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()

# A fuzz target. With libFuzzer it is a real fuzzer; otherwise it is linked with a
# driver that replays the seed folder and a bounded run of generated inputs (ROUNDS, 2000
# unless given), so CI runs it. The other arguments are the libraries it links.
function(tolvar_fuzz name source seeds)
  if(NOT TOLVAR_TESTS)
    return()
  endif()
  cmake_parse_arguments(arg "" "ROUNDS" "" ${ARGN})
  if(NOT arg_ROUNDS)
    set(arg_ROUNDS 2000)
  endif()
  if(TOLVAR_LIBFUZZER)
    add_executable(${name} ${source})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${arg_UNPARSED_ARGUMENTS})
  else()
    add_executable(${name} ${source} ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
    target_link_libraries(${name} PRIVATE ${arg_UNPARSED_ARGUMENTS})
    add_test(NAME ${name} COMMAND ${name} ${seeds} ${arg_ROUNDS})
  endif()
endfunction()
