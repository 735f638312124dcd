# cmake -DCMARK=cmark -DIN=chapter.md -DOUT=chapter.html -P ManualPage.cmake
# One chapter of the manual as a page of its own: cmark's HTML inside the
# manual's frame, links to other chapters (name.md) turned into their pages.
execute_process(COMMAND "${CMARK}" --to html "${IN}" OUTPUT_VARIABLE body ERROR_VARIABLE error RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmark could not read ${IN}: ${error}")
endif()
string(REGEX REPLACE "href=\"([A-Za-z0-9_-]+)\\.md([#\"])" "href=\"\\1.html\\2" body "${body}")
# Headings get ids, so that the program can open a chapter at its section
# ("charts.html#fan-characteristics").
string(REGEX MATCHALL "<h[23]>[^<]*</h[23]>" headings "${body}")
foreach(heading IN LISTS headings)
  string(REGEX REPLACE "<h([23])>([^<]*)</h[23]>" "\\2" text "${heading}")
  string(REGEX REPLACE "<h([23])>.*" "\\1" level "${heading}")
  string(TOLOWER "${text}" slug)
  string(REGEX REPLACE "[^a-z0-9]+" "-" slug "${slug}")
  string(REGEX REPLACE "^-|-$" "" slug "${slug}")
  string(REPLACE "${heading}" "<h${level} id=\"${slug}\">${text}</h${level}>" body "${body}")
endforeach()
string(REGEX MATCH "<h1>([^<]*)</h1>" heading "${body}")
set(title "${CMAKE_MATCH_1}")
if(NOT title)
  set(title "Airwright")
endif()
file(WRITE "${OUT}" "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<title>${title} - Airwright manual</title>
<style>
body { font-family: sans-serif; max-width: 50em; margin: 1em auto; padding: 0 1em; line-height: 1.45; }
img { max-width: 100%; border: 1px solid #ccc; }
code, pre { background: #f4f4f4; }
pre { padding: 0.5em; overflow-x: auto; }
table { border-collapse: collapse; }
td, th { border: 1px solid #ccc; padding: 0.2em 0.5em; text-align: left; vertical-align: top; }
nav { border-bottom: 1px solid #ccc; margin-bottom: 1em; padding-bottom: 0.3em; }
</style>
</head>
<body>
<nav><a href=\"index.html\">Contents</a></nav>
${body}</body>
</html>
")
