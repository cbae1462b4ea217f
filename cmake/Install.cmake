# Installing the game: the executable, its assets, the desktop entry and the icons, in the
# usual places below the prefix (all destinations relative, so CPack and DESTDIR work). The
# installed executable finds its assets in ../share/tenfold/assets next to itself.

set(TENFOLD_APP_ID "io.github.tenfold.Tenfold")
set(TENFOLD_DIST "${PROJECT_SOURCE_DIR}/dist")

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
add_custom_target(tenfold_icons ALL DEPENDS "${TENFOLD_ICON_PNG}")

install(TARGETS tenfold RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/assets/" DESTINATION "${CMAKE_INSTALL_DATADIR}/tenfold/assets")
install(FILES "${TENFOLD_DIST}/${TENFOLD_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${TENFOLD_DIST}/icons/${TENFOLD_APP_ID}.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(FILES "${TENFOLD_ICON_PNG}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps")

# A Debian package: cpack -G DEB in the build directory.
set(CPACK_PACKAGE_NAME "tenfold")
set(CPACK_PACKAGE_VENDOR "Tenfold")
set(CPACK_PACKAGE_CONTACT "Tenfold developers <tenfold@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Block puzzle on a 10 x 10 board")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core, fonts-noto-cjk, fonts-dejavu-core")
include(CPack)
