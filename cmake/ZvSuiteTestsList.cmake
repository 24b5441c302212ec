# Run after a test program is built (see ZvSuiteTests.cmake): lists its suites and writes the
# ctest entries for them into OUT_FILE.
#   cmake -D TEST_TARGET=.. -D TEST_EXECUTABLE=.. -D TEST_WORKING_DIR=.. -D TEST_TIMEOUT=..
#         -D TEST_SHARD_CASES=.. -D OUT_FILE=.. -P ZvSuiteTestsList.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT TEST_SHARD_CASES)
  set(TEST_SHARD_CASES 8)
endif()
execute_process(
  COMMAND ${TEST_EXECUTABLE} --gtest_list_tests
  WORKING_DIRECTORY ${TEST_WORKING_DIR}
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE result
  TIMEOUT 60)
if(NOT result EQUAL 0)
  file(REMOVE ${OUT_FILE})
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}")
endif()

# A suite line starts in the first column and ends in "." (a typed or parameterised suite
# follows it with a comment); its cases are the indented lines under it. Suites and cases named
# DISABLED_ do not run under a filter either, so they are not counted, and a suite with no other
# case gets no entry.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "(^|/)DISABLED_")
      set(suite "")
    endif()
  elseif(NOT suite STREQUAL "" AND line MATCHES "^  ([^ ]+)")
    set(case "${CMAKE_MATCH_1}")
    if(NOT case MATCHES "^DISABLED_")
      string(MAKE_C_IDENTIFIER "${suite}" key)
      if(NOT DEFINED cases_${key})
        list(APPEND suites "${suite}")
        set(cases_${key} 0)
      endif()
      math(EXPR cases_${key} "${cases_${key}} + 1")
    endif()
  endif()
endforeach()

# A suite of many cases is cut into shards of at most TEST_SHARD_CASES cases (GoogleTest's own
# sharding), so that one long suite does not hold up the end of the run; each shard still sets
# the suite's fixture up once. The case count is the entry's cost: ctest starts the biggest first.
set(script "")
foreach(suite IN LISTS suites)
  string(MAKE_C_IDENTIFIER "${suite}" key)
  set(cases ${cases_${key}})
  math(EXPR shards "(${cases} + ${TEST_SHARD_CASES} - 1) / ${TEST_SHARD_CASES}")
  math(EXPR last "${shards} - 1")
  foreach(shard RANGE ${last})
    set(name "${TEST_TARGET}:${suite}")
    set(env "")
    set(cost ${cases})
    if(shards GREATER 1)
      math(EXPR number "${shard} + 1")
      string(APPEND name "#${number}/${shards}")
      set(env " ENVIRONMENT \"GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}\"")
      math(EXPR cost "${cases} / ${shards}")
    endif()
    string(APPEND script
           "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
           "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
           " TIMEOUT ${TEST_TIMEOUT} COST ${cost}${env})\n")
  endforeach()
endforeach()
file(WRITE ${OUT_FILE} "${script}")
