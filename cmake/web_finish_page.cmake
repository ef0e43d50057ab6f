# Run after the browser build links: puts the app's files beside the page and writes the service worker
# with the list of files it keeps and a cache name made from their contents.
#   cmake -DSOURCE=web -DOUTPUT=build-web -DICONS=resources/icons -P web_finish_page.cmake
foreach(file manifest.webmanifest about.html)
  configure_file(${SOURCE}/${file} ${OUTPUT}/${file} COPYONLY)
endforeach()
# The sizes that the manifest names; a phone picks the one that suits its screen.
set(icons wordhold-256.png wordhold-512.png wordhold.svg)
file(MAKE_DIRECTORY ${OUTPUT}/icons)
set(files index.html index.js index.wasm index.data manifest.webmanifest about.html)
foreach(icon ${icons})
  configure_file(${ICONS}/${icon} ${OUTPUT}/icons/${icon} COPYONLY)
  list(APPEND files icons/${icon})
endforeach()

set(digests "")
set(WEB_FILES "'./'")
foreach(file ${files})
  if(NOT EXISTS ${OUTPUT}/${file})
    message(FATAL_ERROR "the page needs ${file}, which the build did not make")
  endif()
  file(SHA256 ${OUTPUT}/${file} digest)
  string(APPEND digests "${file}:${digest}\n")
  string(APPEND WEB_FILES ", './${file}'")
endforeach()
string(SHA256 WEB_VERSION "${digests}")
string(SUBSTRING ${WEB_VERSION} 0 16 WEB_VERSION)
configure_file(${SOURCE}/sw.js.in ${OUTPUT}/sw.js @ONLY)
