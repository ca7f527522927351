# Installing the game (cmake --install BUILD [--prefix PREFIX]) and its
# Debian package (cpack -G DEB in the build folder).
#
#   <prefix>/bin/quiet-rooms                          the game
#   <prefix>/share/quiet-rooms/                       its content (found by the game on its own)
#   <prefix>/share/applications/<id>.desktop          the menu entry
#   <prefix>/share/metainfo/<id>.metainfo.xml         AppStream data
#   <prefix>/share/icons/hicolor/{48x48,128x128,256x256,scalable}/apps/<id>.{png,svg}
#   <prefix>/share/doc/quiet-rooms/                   README and copyright
include(GNUInstallDirs)
set(QR_APP_ID "org.quietrooms.QuietRooms")
set(QR_PACKAGING ${CMAKE_SOURCE_DIR}/packaging/linux)

install(PROGRAMS $<TARGET_FILE:game_bin> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME quiet-rooms)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quiet-rooms
        PATTERN "required-names.json" EXCLUDE)
install(FILES ${QR_PACKAGING}/${QR_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${QR_PACKAGING}/${QR_APP_ID}.metainfo.xml ${CMAKE_BINARY_DIR}/packaging/${QR_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${QR_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(px 48 128 256)
  install(FILES ${QR_PACKAGING}/icons/${QR_APP_ID}-${px}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${px}x${px}/apps RENAME ${QR_APP_ID}.png)
endforeach()
install(FILES ${QR_PACKAGING}/icons/${QR_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${QR_PACKAGING}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quiet-rooms)

# Debian package: built from this build's install (cpack -G DEB), so the CI
# packs what it has just tested. Library dependencies come from
# dpkg-shlibdeps; the UI font is read from its fixed path, so it is named.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "quiet-rooms")
set(CPACK_PACKAGE_VENDOR "The Quiet Rooms team")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calm 3D puzzle-adventure through quiet rooms")
set(CPACK_PACKAGE_DESCRIPTION "Guide a girl through six chapters of hand-built rooms: push and merge\ncolour boxes, pull levers, step on slates, and hide from watching eyes and\nhungry creatures. Texts in Chinese, English and Japanese.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Quiet Rooms team <team@quietrooms.org>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quietrooms.org")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libmpv is opened at run time (the first video), so shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, libmpv2")
set(CPACK_STRIP_FILES ON)
include(CPack)
