# The game as a page: index.html, its script, the WebAssembly and the packed resources, and what makes
# the page an app that a phone installs and starts offline (manifest, icons, service worker).
set(WEB_SOURCE_DIR ${CMAKE_SOURCE_DIR}/web)

# The font is Debian's (fonts-dejavu-core): the browser has no system fonts for the game to find.
find_file(WORDHOLD_FONT_REGULAR DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(WORDHOLD_FONT_BOLD DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

set_target_properties(wordhold PROPERTIES OUTPUT_NAME index SUFFIX ".html")
target_link_options(wordhold PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -sENVIRONMENT=web
  -sMINIFY_HTML=0
  # SDL's audio needs these two from the runtime library; the list lives in a file because of the '$'.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${WEB_SOURCE_DIR}/library_functions.json
  -sEXPORTED_FUNCTIONS=@${WEB_SOURCE_DIR}/exported_functions.json
  -sEXPORTED_RUNTIME_METHODS=ccall
  -lidbfs.js
  "SHELL:--shell-file ${WEB_SOURCE_DIR}/shell.html"
  "SHELL:--pre-js ${WEB_SOURCE_DIR}/storage.js"
  # Notes and the desktop's icons are no use to the game in the page (the icons go beside it).
  "SHELL:--exclude-file *.md"
  "SHELL:--exclude-file *icons*"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources@/resources"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/scenes@/scenes"
  "SHELL:--preload-file ${WORDHOLD_FONT_REGULAR}@/resources/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${WORDHOLD_FONT_BOLD}@/resources/fonts/DejaVuSans-Bold.ttf")

# The packed data is made at link time: a changed scene or resource must link again.
file(GLOB_RECURSE WEB_PACKED CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/* ${CMAKE_SOURCE_DIR}/scenes/*)
set_property(TARGET wordhold APPEND PROPERTY LINK_DEPENDS
  ${WEB_PACKED} ${WEB_SOURCE_DIR}/shell.html ${WEB_SOURCE_DIR}/storage.js
  ${WEB_SOURCE_DIR}/library_functions.json ${WEB_SOURCE_DIR}/exported_functions.json)

# Beside the page: the app's files, and a service worker whose cache is named after what it caches, so
# a new build replaces the old one on the phone. Made again whenever the page or one of them changes.
set(WEB_PAGE_FILES ${WEB_SOURCE_DIR}/manifest.webmanifest ${WEB_SOURCE_DIR}/about.html ${WEB_SOURCE_DIR}/sw.js.in
  ${CMAKE_SOURCE_DIR}/resources/icons/wordhold-256.png ${CMAKE_SOURCE_DIR}/resources/icons/wordhold-512.png
  ${CMAKE_SOURCE_DIR}/resources/icons/wordhold.svg ${CMAKE_SOURCE_DIR}/cmake/web_finish_page.cmake)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${WEB_SOURCE_DIR} -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}
          -DICONS=${CMAKE_SOURCE_DIR}/resources/icons
          -P ${CMAKE_SOURCE_DIR}/cmake/web_finish_page.cmake
  DEPENDS wordhold ${WEB_PAGE_FILES}
  COMMENT "The page's manifest, icons and service worker"
  VERBATIM)
add_custom_target(web_page ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/sw.js)
