# Install rules and the Debian package. The layout is the one the game looks for beside its binary:
#   bin/wordhold, share/wordhold/{scenes,resources}
# plus what a desktop reads: the menu entry, hicolor icons and the AppStream metainfo.
include(GNUInstallDirs)

set(WORDHOLD_APP_ID com.wordhold.game)
set(WORDHOLD_ICON_SIZES 16 22 24 32 48 64 128 256 512)

install(TARGETS wordhold RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The game reads these through ../share/wordhold from its binary, whatever the prefix.
install(DIRECTORY scenes/ DESTINATION share/wordhold/scenes PATTERN "*.md" EXCLUDE)
install(DIRECTORY resources/ DESTINATION share/wordhold/resources
        PATTERN "*.md" EXCLUDE)
install(FILES packaging/${WORDHOLD_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/${WORDHOLD_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${WORDHOLD_ICON_SIZES})
  install(FILES resources/icons/wordhold-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${WORDHOLD_APP_ID}.png)
endforeach()
install(FILES resources/icons/wordhold.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${WORDHOLD_APP_ID}.svg)
# Debian wants the manual page and changelog compressed, and reproducibly so (no name or time in them).
foreach(page wordhold.6 changelog)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/packaging/${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/packaging
    COMMAND gzip -9nc ${CMAKE_CURRENT_SOURCE_DIR}/packaging/${page} > ${CMAKE_CURRENT_BINARY_DIR}/packaging/${page}.gz
    DEPENDS packaging/${page} VERBATIM)
endforeach()
add_custom_target(packaging_docs ALL DEPENDS
  ${CMAKE_CURRENT_BINARY_DIR}/packaging/wordhold.6.gz ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/wordhold.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES packaging/copyright ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wordhold)
set(CPACK_PACKAGE_VENDOR "Wordhold developers")
set(CPACK_PACKAGE_CONTACT "Wordhold developers <developers@wordhold.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "castle-defence typing game")
# CPack puts the summary on the first line and indents this below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Waves of enemies walk toward your castle; the nearest one carries a word,
and typing it fires the ballista. Gold from fallen enemies buys upgrades,
repairs, a mortar barrage and a slow-down. Six languages: English, German,
Spanish, Portuguese, Russian and Turkish, each with its own keyboard.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binary actually links, as dpkg-shlibdeps finds them, and the font it draws with,
# which it opens by path rather than links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Debian keeps games in /usr/games; anywhere else bin/ is the place. The binary finds its data through
# ../share/wordhold from either.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian-games-dir.cmake)
include(CPack)
