# Run by CPack on its staging tree before it makes the .deb: Debian keeps games in /usr/games, so the
# binary moves there from usr/bin. It finds its data through ../share/wordhold from either.
set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${usr}/bin/wordhold")
  message(FATAL_ERROR "no ${usr}/bin/wordhold to move to games/")
endif()
file(MAKE_DIRECTORY "${usr}/games")
file(RENAME "${usr}/bin/wordhold" "${usr}/games/wordhold")
file(GLOB left "${usr}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${usr}/bin")
endif()
