# Installing the game the way a distribution lays it out (all destinations relative to the
# prefix, so DESTDIR and CPack work):
#   games/tenfold                                   the executable (bin/ with TENFOLD_INSTALL_BINDIR)
#   share/tenfold/assets, share/tenfold/build_settings.json
#                                                   found from the executable as ../share/tenfold
#   share/applications, share/metainfo, share/icons the desktop entry, AppStream data, icons
#   share/man/man6/tenfold.6.gz                     the manual page, made from --help
#   share/doc/tenfold/copyright, changelog.gz
# `cpack -G DEB` in a build directory (scripts/package) makes the .deb and its -dbgsym.

set(TENFOLD_APP_ID "io.github.tenfold.Tenfold")
set(TENFOLD_DIST "${PROJECT_SOURCE_DIR}/dist")
set(TENFOLD_INSTALL_BINDIR "games" CACHE STRING "Where below the prefix the executable goes")
set(TENFOLD_MAINTAINER "Tenfold developers <tenfold@users.noreply.github.com>"
    CACHE STRING "Maintainer named in the package")

# The 48 px icon, rasterised from the scalable one with SDL2_image at build time.
add_executable(tenfold_render_icon "${PROJECT_SOURCE_DIR}/tools/render_icon.cpp")
target_link_libraries(tenfold_render_icon PRIVATE tenfold_options SDL2::SDL2 SDL2_image::SDL2_image)
set(TENFOLD_ICON_PNG "${CMAKE_CURRENT_BINARY_DIR}/icons/${TENFOLD_APP_ID}.png")
add_custom_command(
  OUTPUT "${TENFOLD_ICON_PNG}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/icons"
  COMMAND tenfold_render_icon "${TENFOLD_DIST}/icons/${TENFOLD_APP_ID}.svg" "${TENFOLD_ICON_PNG}" 48
  DEPENDS tenfold_render_icon "${TENFOLD_DIST}/icons/${TENFOLD_APP_ID}.svg"
  COMMENT "Rendering the 48 px icon"
  VERBATIM)

# The manual page, written from the game's own --help (so the two never disagree), and the
# changelog, both compressed as Debian wants them.
set(TENFOLD_MAN_PAGE "${CMAKE_CURRENT_BINARY_DIR}/man/tenfold.6.gz")
add_custom_command(
  OUTPUT "${TENFOLD_MAN_PAGE}"
  COMMAND ${CMAKE_COMMAND} -DBINARY=$<TARGET_FILE:tenfold> -DOUTPUT=${TENFOLD_MAN_PAGE}
          -DVERSION=${PROJECT_VERSION} -P "${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake"
  DEPENDS tenfold "${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake"
  COMMENT "Writing the manual page from --help"
  VERBATIM)
set(TENFOLD_CHANGELOG "${CMAKE_CURRENT_BINARY_DIR}/doc/changelog.gz")
add_custom_command(
  OUTPUT "${TENFOLD_CHANGELOG}"
  COMMAND ${CMAKE_COMMAND} -DINPUT=${TENFOLD_DIST}/debian/changelog -DOUTPUT=${TENFOLD_CHANGELOG}
          -P "${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake"
  DEPENDS "${TENFOLD_DIST}/debian/changelog" "${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake"
  VERBATIM)
add_custom_target(tenfold_install_files ALL DEPENDS "${TENFOLD_ICON_PNG}" "${TENFOLD_MAN_PAGE}" "${TENFOLD_CHANGELOG}")

# The window icon, next to the executable like the rest of the shared files.
set(TENFOLD_BUILD_ICON_DIR "${CMAKE_CURRENT_BINARY_DIR}/share/icons/hicolor/scalable/apps")
file(MAKE_DIRECTORY "${TENFOLD_BUILD_ICON_DIR}")
file(CREATE_LINK "${TENFOLD_DIST}/icons/${TENFOLD_APP_ID}.svg" "${TENFOLD_BUILD_ICON_DIR}/${TENFOLD_APP_ID}.svg" SYMBOLIC)

install(TARGETS tenfold RUNTIME DESTINATION "${TENFOLD_INSTALL_BINDIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/assets/" DESTINATION "${CMAKE_INSTALL_DATADIR}/tenfold/assets")
install(FILES "${TENFOLD_BUILD_SETTINGS_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/tenfold"
        RENAME build_settings.json)
install(FILES "${TENFOLD_DIST}/${TENFOLD_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${TENFOLD_DIST}/${TENFOLD_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${TENFOLD_DIST}/icons/${TENFOLD_APP_ID}.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(FILES "${TENFOLD_ICON_PNG}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps")
install(FILES "${TENFOLD_MAN_PAGE}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${TENFOLD_DIST}/debian/copyright" "${TENFOLD_CHANGELOG}" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/tenfold")

# The Debian package.
set(CPACK_PACKAGE_NAME "tenfold")
set(CPACK_PACKAGE_VENDOR "Tenfold")
set(CPACK_PACKAGE_CONTACT "${TENFOLD_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "block puzzle on a 10 x 10 board")
# The long description, one paragraph per blank line (CPack indents it as Debian wants).
set(CPACK_PACKAGE_DESCRIPTION "Drag the three pieces of your tray onto a 10 x 10 board and fill whole rows
and columns to clear them for points; the game goes on as long as a piece
still fits. Rotate, Regen and Spare items change a turn, twelve collectable
animals blast crosses, bands and squares when their block's line clears, and
an experience bar hands out item boxes.

Daily and weekly rewards, a store, music, sound and 14 languages come with
it. It plays in a window with the mouse or a touch screen.")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/tenfold/tenfold")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core, fonts-noto-cjk, fonts-dejavu-core, xdg-utils")
# The binary is stripped into the package and its debugging symbols go into tenfold-dbgsym
# (a build with them: RelWithDebInfo, as scripts/package makes).
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
# Files 0644, folders 0755 whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
