# Installing the program where a desktop finds it, and the release packages made from that:
#   cmake --install build [--prefix ~/.local]
#   (cd build && cpack)   → lumikin-<version>-linux-x86_64.tar.gz and lumikin_<version>_amd64.deb
# The .tar.gz is the install tree in one folder, for a per-user install that updates itself.
include(GNUInstallDirs)
install(TARGETS lumikin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/com.lumikin.app.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/shell/lumikin.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps
  RENAME com.lumikin.app.png)

set(CPACK_PACKAGE_NAME lumikin)
set(CPACK_PACKAGE_VERSION "${LUMIKIN_APP_VERSION}")
set(CPACK_PACKAGE_VENDOR "Lumikin")
set(CPACK_PACKAGE_CONTACT "Lumikin <lumikin@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D characters on your desktop")
set(CPACK_PACKAGE_FILE_NAME "lumikin-${LUMIKIN_APP_VERSION}-linux-x86_64")
set(CPACK_GENERATOR "TGZ;DEB")
set(CPACK_STRIP_FILES ON)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
# Debian 12's packages of the libraries the program links and the Qt parts it loads at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6core6, libqt6gui6, libqt6widgets6, libqt6network6, libqt6webenginecore6, libqt6webenginecore6-bin, libqt6webenginewidgets6, libqt6quickwidgets6, qt6-qpa-plugins, libbrotli1, libcurl4, libsodium23, libxcb1, libxcb-shape0, tar")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_per_generator.cmake)
include(CPack)
