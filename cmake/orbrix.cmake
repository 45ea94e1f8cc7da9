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
