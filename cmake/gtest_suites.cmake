# gtest_suites.cmake -- run after a test program is built (orbrix_gtest_suites):
# lists its suites and writes the ctest file that runs each one as a test.
# In: EXE, OUT, ENVIRONMENT (one VAR=value or empty), RESOURCE_LOCK (or empty).
execute_process(COMMAND "${EXE}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${rc})")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(text "")
foreach(line IN LISTS lines)
  # Suite lines start in the first column: "Suite." or "Prefix/Suite.  # TypeParam ...".
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND text "add_test([=[${suite}]=] [=[${EXE}]=] [=[--gtest_filter=${suite}.*]=])\n")
    set(props "")
    if(ENVIRONMENT)
      string(APPEND props " ENVIRONMENT [=[${ENVIRONMENT}]=]")
    endif()
    if(RESOURCE_LOCK)
      string(APPEND props " RESOURCE_LOCK [=[${RESOURCE_LOCK}]=]")
    endif()
    if(props)
      string(APPEND text "set_tests_properties([=[${suite}]=] PROPERTIES${props})\n")
    endif()
  endif()
endforeach()
file(WRITE "${OUT}" "${text}")
