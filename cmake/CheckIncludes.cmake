# Fails on an include that names its header by a path of its own ("../x/y.h",
# "/abs/y.h") in the given sources (cmake -P, SOURCES as a "|"-separated
# list): the compiler looks beside the including file first, so such a path
# reaches a folder the layer's include root leaves out. An include written
# through a macro fails too: the check cannot read the path it gives. Touches
# STAMP when every include names its header from src/ ("layer/Header.h") or a
# library's, and each .cpp beside a header of its name includes that header
# first: its compile is then the header's check on its own (cmake/CheckHeaders.cmake).
string(REPLACE "|" ";" SOURCES "${SOURCES}")
set(problems "")
set(not_first "")
foreach(source ${SOURCES})
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*([\"<](/|[^\">]*\\.\\.)|[^\"< \t])")
  foreach(line ${includes})
    string(APPEND problems "${source}: ${line}\n")
  endforeach()
  string(REGEX REPLACE "\\.cpp$" ".h" own_header ${source})
  if(source MATCHES "\\.cpp$" AND EXISTS ${own_header})
    file(STRINGS ${source} first REGEX "^[ \t]*#[ \t]*include" LIMIT_COUNT 1)
    string(REGEX MATCH "\"([^\"]+)\"" quoted "${first}")
    string(LENGTH "${own_header}" header_length)
    string(LENGTH "/${CMAKE_MATCH_1}" name_length)
    string(FIND "${own_header}" "/${CMAKE_MATCH_1}" at REVERSE)
    math(EXPR tail_at "${header_length} - ${name_length}")
    if(NOT quoted OR NOT at EQUAL tail_at)
      string(APPEND not_first "${source}: ${first}\n")
    endif()
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "An include names its header by a relative or absolute path, or through a macro; name it "
                      "from src/ (\"layer/Header.h\"), where the layer's include root decides what it sees:\n${problems}")
endif()
if(not_first)
  message(FATAL_ERROR "A .cpp includes its own header first (\"layer/Header.h\"), so that its compile shows a "
                      "header that does not compile on its own:\n${not_first}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
