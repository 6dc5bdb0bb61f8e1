# qv_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable per test folder, run by CTest with widgets on the
# offscreen platform.
function(qv_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
  target_link_libraries(${name} PRIVATE qv_test_support ${ARG_LIBS})
  # The test support library's flags come with it, and so its precompiled header fits.
  target_precompile_headers(${name} REUSE_FROM qv_test_support)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QV_PROGRAM_DIR=${QV_PROGRAM_DIR}"
               TIMEOUT 300)
endfunction()
