# cmake/CheckIncludes.cmake on one-line sources (cmake -P, WORK a scratch
# folder): headers named from src/ or a library's pass, a header named by a
# relative or absolute path, or through a macro, fails the check and is named
# in its message.
set(passing [[#include "app/mdlMain.h"]] [[#include <QString>]] [[  #  include "shared/entry/EntryLines.h"]]
            [[// #include "../shared/PagedList.h"]])
set(failing [[#include "../shared/PagedList.h"]] [[#include "entry/../../reports/frmView.h"]]
            [[# include <../QString>]] [[#include "/work/src/shared/PagedList.h"]]
            [[#include TABLORA_HEADER(PagedList)]])
file(MAKE_DIRECTORY ${WORK})
set(problems "")
function(check line result_var output_var)
  file(WRITE ${WORK}/probe.cpp "${line}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCES=${WORK}/probe.cpp -P ${CHECK}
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
if(problems)
  message(FATAL_ERROR "${problems}")
endif()
