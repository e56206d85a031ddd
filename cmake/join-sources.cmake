# cmake -DOUTPUT=app.js -DSOURCES="a.js;b.js" -P join-sources.cmake
# Joins the sources into one classic script; each keeps its own lines, separated by a newline.
file(WRITE ${OUTPUT} "")
foreach(source IN LISTS SOURCES)
  file(READ ${source} text)
  file(APPEND ${OUTPUT} "${text}\n")
endforeach()
