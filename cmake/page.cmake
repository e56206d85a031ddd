# Writes build/web: the documents of web/ as they are, plus app.js, the sources of web/app/
# joined in the order web/app/files.txt names them.
set(PAGE_DIR ${CMAKE_BINARY_DIR}/web)
set(PAGE_SOURCE_DIR ${CMAKE_SOURCE_DIR}/web)

file(GLOB PAGE_DOCUMENTS CONFIGURE_DEPENDS ${PAGE_SOURCE_DIR}/*.*)
file(STRINGS ${PAGE_SOURCE_DIR}/app/files.txt APP_SOURCE_NAMES REGEX "^[^#].*\\.js$")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PAGE_SOURCE_DIR}/app/files.txt)
list(TRANSFORM APP_SOURCE_NAMES PREPEND ${PAGE_SOURCE_DIR}/app/ OUTPUT_VARIABLE APP_SOURCES)

add_custom_command(
  OUTPUT ${PAGE_DIR}/app.js
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PAGE_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PAGE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${PAGE_DOCUMENTS} ${PAGE_DIR}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${PAGE_DIR}/app.js "-DSOURCES=${APP_SOURCES}"
          -P ${CMAKE_SOURCE_DIR}/cmake/join-sources.cmake
  DEPENDS ${PAGE_DOCUMENTS} ${APP_SOURCES} ${PAGE_SOURCE_DIR}/app/files.txt
          ${CMAKE_SOURCE_DIR}/cmake/join-sources.cmake
  COMMENT "Writing the page folder"
  VERBATIM)
add_custom_target(page ALL DEPENDS ${PAGE_DIR}/app.js)
