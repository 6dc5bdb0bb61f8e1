# qv_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable per test folder (a folder whose subfolders hold
# only tests builds one for them all: each executable costs a compile of the
# headers every test reads, and a link; small folders of neighbouring layers
# share one too, each calling qv_add_test with the executable's name: the
# first call makes it, the others add their sources and libraries, and every
# test file's own names sit in a namespace of the file's own, as the files
# compile together), run by CTest with widgets on the
# offscreen platform: one CTest test per GoogleTest suite, named by its filter
# ("Suite.*"; see cmake/QvTestSuites.cmake). A single test runs with
# `tests-bin/<name> --gtest_filter=Suite.Test`. PLATFORM replaces the platform
# the widgets run on ("offscreen"), for a screen of another size, say.
set(QV_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/QvTestSuites.cmake)

# The tests' own code is compiled without optimisation: the suite's time goes
# into the libraries (optimised by the build type) and the databases, not into
# the test bodies, and a test batch compiles in about four fifths of its time at
# -O1. Line tables only, enough for a backtrace. A Debug tree keeps its own.
set(QV_TEST_FLAGS "$<$<NOT:$<CONFIG:Debug>>:-O0;-g1>")

# The test executables' precompiled header, made once with their own flags (a
# header made with other optimisation flags would not be used).
function(qv_precompiled_test_header)
  if(TARGET qv_precompiled_tests)
    return()
  endif()
  add_library(qv_precompiled_tests OBJECT ${PROJECT_SOURCE_DIR}/cmake/QvPrecompiled.cpp)
  set_target_properties(qv_precompiled_tests PROPERTIES UNITY_BUILD OFF AUTOMOC OFF)
  target_link_libraries(qv_precompiled_tests PRIVATE qv_test_support)
  target_compile_options(qv_precompiled_tests PRIVATE ${QV_TEST_FLAGS})
  target_precompile_headers(qv_precompiled_tests PRIVATE ${QV_PRECOMPILED_TEST_HEADERS})
endfunction()

function(qv_add_test name)
  cmake_parse_arguments(ARG "" "PLATFORM" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_PLATFORM)
    set(ARG_PLATFORM offscreen)
  endif()
  if(TARGET ${name})
    get_target_property(platform ${name} QV_TEST_PLATFORM)
    if(NOT platform STREQUAL ARG_PLATFORM)
      message(FATAL_ERROR "${name}: its tests run on ${platform}, not on ${ARG_PLATFORM}")
    endif()
    target_sources(${name} PRIVATE ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin
                                           QV_TEST_PLATFORM ${ARG_PLATFORM})
  target_link_libraries(${name} PRIVATE qv_test_support ${ARG_LIBS})
  target_compile_options(${name} PRIVATE ${QV_TEST_FLAGS})
  if(NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
    qv_precompiled_test_header()
    target_precompile_headers(${name} REUSE_FROM qv_precompiled_tests)
  endif()

  # The suites are listed when CTest starts, once the executable is newer
  # than the list.
  set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  set(properties "ENVIRONMENT \"QT_QPA_PLATFORM=${ARG_PLATFORM};QV_PROGRAM_DIR=${QV_PROGRAM_DIR}\" TIMEOUT 600")
  string(CONCAT include_content
    "if(EXISTS \"$<TARGET_FILE:${name}>\")\n"
    "  if(NOT EXISTS \"${tests_file}\" OR\n"
    "     NOT \"${tests_file}\" IS_NEWER_THAN \"$<TARGET_FILE:${name}>\" OR\n"
    "     NOT \"${tests_file}\" IS_NEWER_THAN \"${QV_TEST_SUITES_SCRIPT}\")\n"
    "    set(TEST_EXECUTABLE [==[$<TARGET_FILE:${name}>]==])\n"
    "    set(TEST_PROPERTIES [==[${properties}]==])\n"
    "    set(CTEST_FILE [==[${tests_file}]==])\n"
    "    include([==[${QV_TEST_SUITES_SCRIPT}]==])\n"
    "  endif()\n"
    "  include(\"${tests_file}\")\n"
    "else()\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake CONTENT "${include_content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
endfunction()
