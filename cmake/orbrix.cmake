# orbrix.cmake -- helpers shared by the folder CMakeLists

# One folder, one static library. Sources are listed by name so that a file
# that goes missing stops the configure step instead of a later link; LINKS
# names the libraries below this one (never one above: tools/check_layers.py
# holds the includes to the same order).
function(orbrix_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  foreach(src ${ARG_SOURCES})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${src})
      message(FATAL_ERROR "${name}: source ${CMAKE_CURRENT_SOURCE_DIR}/${src} is listed but missing")
    endif()
  endforeach()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_LINKS)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  endif()
endfunction()

# One ctest test per gtest suite of a test program, named after the suite.
# A process per test case would start the program, its GL window and its
# resources 530 times; a process per suite keeps a failing suite apart from
# the others at a sixth of the cost (and the sanitizer build multiplies every
# start). The suites are listed after each build, like gtest_discover_tests
# does with the cases. ENVIRONMENT takes one VAR=value; RESOURCE_LOCK a name.
set(ORBRIX_GTEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/gtest_suites.cmake)
function(orbrix_gtest_suites target)
  cmake_parse_arguments(ARG "" "ENVIRONMENT;RESOURCE_LOCK" "" ${ARGN})
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D "EXE=$<TARGET_FILE:${target}>" -D "OUT=${out}"
            -D "ENVIRONMENT=${ARG_ENVIRONMENT}" -D "RESOURCE_LOCK=${ARG_RESOURCE_LOCK}"
            -P ${ORBRIX_GTEST_SUITES_SCRIPT}
    BYPRODUCTS ${out}
    VERBATIM)
  # Until the program is built there is no list: ctest then shows one test
  # that fails and says so, rather than stopping at a missing file.
  set(guard "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_guard.cmake")
  file(WRITE "${guard}"
    "if(EXISTS \"${out}\")\n"
    "  include(\"${out}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${guard})
  # Known before the first build: tools/sanitize.sh builds just the programs
  # the tests run, and finds these by this mark.
  file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/${target}.gtest_program" "${target}\n")
endfunction()
