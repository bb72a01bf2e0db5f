# Fails on an include that names its header by a path of its own ("../x/y.h",
# "/abs/y.h") in the given sources (cmake -P, SOURCES as a "|"-separated
# list): the compiler looks beside the including file first, so such a path
# reaches a folder the layer's include root leaves out. An include written
# through a macro fails too: the check cannot read the path it gives. Touches
# STAMP when every include names its header from src/ ("layer/Header.h") or a
# library's.
string(REPLACE "|" ";" SOURCES "${SOURCES}")
set(problems "")
foreach(source ${SOURCES})
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*([\"<](/|[^\">]*\\.\\.)|[^\"< \t])")
  foreach(line ${includes})
    string(APPEND problems "${source}: ${line}\n")
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "An include names its header by a relative or absolute path, or through a macro; name it "
                      "from src/ (\"layer/Header.h\"), where the layer's include root decides what it sees:\n${problems}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
