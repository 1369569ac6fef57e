# Installing the program where a desktop finds it, and the release packages made from that:
#   cmake --install build [--prefix ~/.local]
#   (cd build && cpack)   → lumikin-<version>-linux-x86_64.tar.gz and lumikin_<version>_amd64.deb
# The .tar.gz is the install tree in one folder, for a per-user install that updates itself.
# tools/release/package.sh makes both reproducibly; tools/release/check.sh checks them.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(LUMIKIN_RELEASE_FILES ${CMAKE_CURRENT_LIST_DIR})
set(LUMIKIN_RELEASE_OUT ${PROJECT_BINARY_DIR}/release)

install(TARGETS lumikin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped program keeps the compilers' version notes (.comment); packages leave them out.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/lumikin\" COMMAND_ERROR_IS_FATAL ANY)
endif()")
install(FILES ${LUMIKIN_RELEASE_FILES}/com.lumikin.app.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${LUMIKIN_RELEASE_FILES}/com.lumikin.app.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# One drawing (lumikin.svg, rendered by tools/docs/icons.mjs) at every size menus and software centres
# ask for; the program's own window and tray icon is its 128 px.
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${LUMIKIN_RELEASE_FILES}/icons/${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME com.lumikin.app.png)
endforeach()
install(FILES ${LUMIKIN_RELEASE_FILES}/icons/lumikin.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME com.lumikin.app.svg)

# The changelog and the manual page compressed as Debian wants: best compression, no name or time.
foreach(file debian/changelog lumikin.1)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${LUMIKIN_RELEASE_OUT}/${name}.gz
    COMMAND sh -c "gzip -9nc '${LUMIKIN_RELEASE_FILES}/${file}' > '${LUMIKIN_RELEASE_OUT}/${name}.gz'"
    DEPENDS ${LUMIKIN_RELEASE_FILES}/${file} VERBATIM)
  list(APPEND LUMIKIN_COMPRESSED ${LUMIKIN_RELEASE_OUT}/${name}.gz)
endforeach()
add_custom_target(lumikin_release_docs ALL DEPENDS ${LUMIKIN_COMPRESSED})
# Builds that make only the program (the loopback test build, the update tests) can package it too.
add_dependencies(lumikin lumikin_release_docs)
install(FILES ${LUMIKIN_RELEASE_OUT}/lumikin.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${LUMIKIN_RELEASE_FILES}/debian/copyright ${LUMIKIN_RELEASE_OUT}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumikin)

set(CPACK_PACKAGE_NAME lumikin)
set(CPACK_PACKAGE_VERSION "${LUMIKIN_APP_VERSION}")
set(CPACK_PACKAGE_VENDOR "Lumikin")
set(CPACK_PACKAGE_CONTACT "Lumikin <lumikin@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D characters on your desktop")
set(CPACK_PACKAGE_DESCRIPTION "Lumikin puts 3D characters (VRM models) on the desktop, each in its own
transparent window that stays above other windows and lets every click through
except on the character. A character breathes, blinks, follows the pointer with
its eyes, waves when clicked and can be dragged anywhere; when asked it wanders
along the bottom of the screen and over other windows.

A right click on a character opens its menu: the model, its size and view, more
characters, a gallery of models to download, and starting with the desktop.
The program speaks Korean.")
set(CPACK_PACKAGE_FILE_NAME "lumikin-${LUMIKIN_APP_VERSION}-linux-x86_64")
set(CPACK_GENERATOR "TGZ;DEB")
set(CPACK_STRIP_FILES ON)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://lumikin.app/")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the program links (and the web engine's helper process) come from dpkg-shlibdeps;
# these are what it loads at run time: the X11 platform plugin, a Korean font, Qt's translations.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-noto-cjk | fonts-nanum, qt6-translations-l10n")
set(CPACK_PROJECT_CONFIG_FILE ${LUMIKIN_RELEASE_FILES}/cpack_per_generator.cmake)
include(CPack)
