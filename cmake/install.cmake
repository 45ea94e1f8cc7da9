# install.cmake -- install rules and the Debian package
#
# The layout of Debian's game packages: the binary in <prefix>/games, the
# stock files read-only in <prefix>/share/games/orbrix (where the game looks
# for them relative to its own folder, so any prefix works), the README and
# copyright in <prefix>/share/doc/orbrix, and the desktop entry, the replay
# file type, icons, AppStream metadata and manual page where the desktop finds them.
#   cmake --build build --target package      -> build/orbrix_<version>_<arch>.deb
set(ORBRIX_HOMEPAGE "https://orbrix.org/" CACHE STRING "Home page named by the package and the AppStream metadata")
set(ORBRIX_SCREENSHOT_URL "https://orbrix.org/screenshot.png" CACHE STRING
    "Where docs/screenshot.png is served, for the AppStream metadata")
set(ORBRIX_MAINTAINER "The Orbrix developers <developers@orbrix.org>" CACHE STRING "Maintainer of the package")

set(ORBRIX_DESKTOP_ID org.orbrix.Orbrix)
set(dist ${PROJECT_SOURCE_DIR}/desktop)
set(gen ${PROJECT_BINARY_DIR}/desktop)

install(TARGETS orbrix RUNTIME DESTINATION games)
# The player's preferences never come from the package.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/Orbrix Resources/" DESTINATION share/games/orbrix
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
        PATTERN "Preferences" EXCLUDE)

configure_file(${dist}/orbrix.metainfo.xml.in ${gen}/${ORBRIX_DESKTOP_ID}.metainfo.xml @ONLY)
# Manual page and changelog compressed the way Debian wants them: no name or
# time stamp in the gzip header, so the package builds the same twice.
add_custom_command(OUTPUT ${gen}/orbrix.6.gz ${gen}/changelog.gz
  COMMAND gzip -9n -c ${dist}/orbrix.6 > ${gen}/orbrix.6.gz
  COMMAND gzip -9n -c ${dist}/changelog > ${gen}/changelog.gz
  DEPENDS ${dist}/orbrix.6 ${dist}/changelog)
add_custom_target(orbrix_desktop_files ALL DEPENDS ${gen}/orbrix.6.gz ${gen}/changelog.gz)

set(doc_perms OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${dist}/orbrix.desktop DESTINATION share/applications PERMISSIONS ${doc_perms})
# The replay file type, which the desktop entry says the game opens.
install(FILES ${dist}/orbrix-mime.xml DESTINATION share/mime/packages RENAME orbrix.xml PERMISSIONS ${doc_perms})
install(FILES ${gen}/${ORBRIX_DESKTOP_ID}.metainfo.xml DESTINATION share/metainfo PERMISSIONS ${doc_perms})
install(FILES ${gen}/orbrix.6.gz DESTINATION share/man/man6 PERMISSIONS ${doc_perms})
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${gen}/changelog.gz DESTINATION share/doc/orbrix
        PERMISSIONS ${doc_perms})
install(FILES ${dist}/copyright DESTINATION share/doc/orbrix PERMISSIONS ${doc_perms})
file(GLOB icon_sizes RELATIVE ${dist}/icons CONFIGURE_DEPENDS ${dist}/icons/*)
foreach(size ${icon_sizes})
  install(FILES ${dist}/icons/${size}/apps/orbrix.png DESTINATION share/icons/hicolor/${size}/apps
          PERMISSIONS ${doc_perms})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbrix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Orbrix developers")
set(CPACK_PACKAGE_CONTACT ${ORBRIX_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ORBRIX_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL opens the GLX library when it makes the window, so no link names it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1")
# Software OpenGL when the card has no driver of its own.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "spaceship design and Newtonian space combat
Orbrix lets you build spaceships from parametric parts (girders, hull
bodies, domes, wings, habitat rings, engines, tanks and weapons) and fly
them with Newtonian physics and a stability-augmentation system through
regions of asteroids, target hoops, a comet and a planet. Enemy ships hunt
you with lasers and guided torpedoes. The game draws everything itself with
OpenGL in one window, takes screenshots and records movies.")
include(CPack)
