# Run by CTest before the tests (see qv_add_test in cmake/QvTesting.cmake):
# lists the GoogleTest suites of TEST_EXECUTABLE and writes to CTEST_FILE one
# CTest test per suite, named by its filter ("Suite.*"), with TEST_PROPERTIES.
#
# One process per suite rather than per test: a test process pays for loading
# Qt and its own libraries, the QApplication and the first database it opens,
# which cost more than most tests do themselves. The tests of a suite share a
# fixture and run in one process as GoogleTest runs them anyway; suites stay
# apart, so CTest still spreads them over the processors.
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}\n${errors}")
endif()

# Suites start in the first column ("Suite." or "Prefix/Suite/0.  # TypeParam = ..."),
# their tests are indented.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
    set(filter "${CMAKE_MATCH_1}.*")
    string(APPEND script
      "add_test([==[${filter}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${filter}]==] PROPERTIES ${TEST_PROPERTIES})\n")
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
