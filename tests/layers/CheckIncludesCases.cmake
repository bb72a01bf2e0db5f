# cmake/CheckIncludes.cmake on one-line sources (cmake -P, WORK a scratch
# folder): headers named from src/ or a library's pass, a header named by a
# relative or absolute path, or through a macro, fails the check and is named
# in its message; so does a .cpp that does not include the header of its name first.
set(passing [[#include "app/mdlMain.h"]] [[#include <QString>]] [[  #  include "shared/entry/EntryLines.h"]]
            [[// #include "../shared/PagedList.h"]])
set(failing [[#include "../shared/PagedList.h"]] [[#include "entry/../../reports/frmView.h"]]
            [[# include <../QString>]] [[#include "/work/src/shared/PagedList.h"]]
            [[#include TABLORA_HEADER(PagedList)]])
file(MAKE_DIRECTORY ${WORK})
set(problems "")
# The check on one source of the given text; probe.cpp has no header of its name beside it.
function(check line result_var output_var)
  set(source ${WORK}/probe.cpp)
  if(ARGC GREATER 3)
    set(source ${ARGV3})
  endif()
  file(WRITE ${source} "${line}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCES=${source} -P ${CHECK}
                  RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_QUIET)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()
foreach(line IN LISTS passing)
  check("${line}" result output)
  if(NOT result EQUAL 0)
    string(APPEND problems "refused: ${line}\n${output}\n")
  endif()
endforeach()
foreach(line IN LISTS failing)
  check("${line}" result output)
  # The message may wrap the line, never inside the header's name (or the macro's).
  string(REGEX MATCH "[\"<][^\">]*[\">]|TABLORA_HEADER" header "${line}")
  string(FIND "${output}" "${header}" named)
  if(result EQUAL 0 OR named EQUAL -1)
    string(APPEND problems "not refused by name: ${line}\n${output}\n")
  endif()
endforeach()
# A .cpp beside a header of its name includes that header first.
file(WRITE ${WORK}/layer/Own.h "#pragma once\n")
set(own_passing "#include \"layer/Own.h\"\n#include <QString>" "// Own\n#include \"layer/Own.h\"")
set(own_failing "#include <QString>\n#include \"layer/Own.h\"" "#include \"other/Own.h\"" "#include <Own.h>")
foreach(text IN LISTS own_passing)
  check("${text}" result output ${WORK}/layer/Own.cpp)
  if(NOT result EQUAL 0)
    string(APPEND problems "refused with its own header first: ${text}\n${output}\n")
  endif()
endforeach()
foreach(text IN LISTS own_failing)
  check("${text}" result output ${WORK}/layer/Own.cpp)
  if(result EQUAL 0 OR NOT output MATCHES "includes its own header first")
    string(APPEND problems "not refused without its own header first: ${text}\n${output}\n")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "${problems}")
endif()
