# Fails when code includes a header from a layer above its own, or one of
# the engine's private headers. Each layer may use those below it:
#
#   engine interface <tessel/...>
#   base  <-  bitcoin  <-  workbench  <-  debugger  <-  tools
#                                                  <-  studio: toolkit <- resources <- editor <- shell <- documents <- main.cpp
#
# (The studio's folders are included as "toolkit/...", "shell/...".)
set(engine_private "(engine|common|script|crypto|debug|program|compiler)/")
set(studio "(toolkit|resources|editor|shell|documents)/")
set(rules
  "base|(bitcoin|workbench|debugger|${studio})"
  "bitcoin|(workbench|debugger|${studio})"
  "workbench|(debugger|${studio})"
  "debugger|${studio}"
  "tools|${studio}"
  "studio/toolkit|(resources|editor|shell|documents)/"
  "studio/resources|(editor|shell|documents)/"
  "studio/editor|(shell|documents)/"
  "studio/shell|documents/"
)
foreach(rule IN LISTS rules)
  string(FIND "${rule}" "|" bar)
  string(SUBSTRING "${rule}" 0 ${bar} folder)
  math(EXPR rest "${bar} + 1")
  string(SUBSTRING "${rule}" ${rest} -1 forbidden)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} lines REGEX "#include [\"<](${forbidden}|${engine_private})")
    foreach(line IN LISTS lines)
      message(SEND_ERROR "${source}: ${folder} includes from a layer above it, or a private engine header: ${line}")
    endforeach()
  endforeach()
endforeach()
