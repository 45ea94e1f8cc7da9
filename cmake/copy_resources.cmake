# copy_resources.cmake -- lay out the resource folder beside the executable.
# A file is copied when it is missing or the source is newer, so that ships
# and preferences a player saved in the build tree are not overwritten by an
# unchanged source file.
file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*")
foreach(rel ${files})
  set(s "${SRC}/${rel}")
  set(d "${DST}/${rel}")
  if(NOT EXISTS "${d}" OR "${s}" IS_NEWER_THAN "${d}")
    get_filename_component(dir "${d}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    file(COPY_FILE "${s}" "${d}")
  endif()
endforeach()
foreach(sub spaceships regions bitmaps sounds menus text Preferences)
  file(MAKE_DIRECTORY "${DST}/${sub}")
endforeach()
