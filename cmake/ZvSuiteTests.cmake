# One ctest entry per GoogleTest suite of a test program, rather than one per case as
# gtest_discover_tests registers them: the cases of a suite then share one process, so a fixture
# set up once per suite (a login, loaded tables) serves all of them, while ctest -j still runs
# the suites side by side. The suites are listed after each build of the program, as
# gtest_discover_tests lists cases, so a new suite needs no CMake change.
#   zv_add_suite_tests(<target> [TIMEOUT <seconds>] [SHARD_CASES <n>] [WORKING_DIRECTORY <dir>])
# Each entry is named <target>:<suite> and runs <target> --gtest_filter=<suite>.*; a suite of
# more than SHARD_CASES cases (default 8) is cut into shards named <target>:<suite>#<k>/<n>.
# Running a single case is the program's own business
# (build/test/<target> --gtest_filter=Suite.Case).
set(ZV_SUITE_TESTS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ZvSuiteTestsList.cmake)

function(zv_add_suite_tests target)
  cmake_parse_arguments(arg "" "TIMEOUT;SHARD_CASES;WORKING_DIRECTORY" "" ${ARGN})
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 600)
  endif()
  if(NOT arg_SHARD_CASES)
    set(arg_SHARD_CASES 8)
  endif()
  if(NOT arg_WORKING_DIRECTORY)
    set(arg_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  add_custom_command(
    TARGET ${target} POST_BUILD
    BYPRODUCTS ${list_file}
    COMMAND ${CMAKE_COMMAND} -D TEST_TARGET=${target} -D TEST_EXECUTABLE=$<TARGET_FILE:${target}>
            -D TEST_WORKING_DIR=${arg_WORKING_DIRECTORY} -D TEST_TIMEOUT=${arg_TIMEOUT}
            -D TEST_SHARD_CASES=${arg_SHARD_CASES}
            -D OUT_FILE=${list_file} -P ${ZV_SUITE_TESTS_SCRIPT}
    VERBATIM)
  # Until the program is built, one entry that fails and says so.
  file(WRITE ${include_file}
       "if(EXISTS \"${list_file}\")\n"
       "  include(\"${list_file}\")\n"
       "else()\n"
       "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
