# Fails when code outside the engine includes an engine header that is not
# part of its interface: the studio, the tool and their libraries see the
# engine only through <tessel/...>.
set(private_header "#include [\"<](engine/|common/|script/|crypto/|debug/|program/|compiler/)[a-z_0-9/]+\\.h[\">]")
foreach(folder base bitcoin debugger studio tools)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} lines REGEX "${private_header}")
    foreach(line IN LISTS lines)
      message(SEND_ERROR "${source}: includes an engine header outside its interface: ${line}")
    endforeach()
  endforeach()
endforeach()
