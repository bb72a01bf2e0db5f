# Compiles one-line files with a layer's include paths, definitions and options
# (cmake -P, arguments as "|"-separated lists): each header in SEES must
# compile, each header in HIDES must fail because it is not found. A header
# with a folder is the project's ("app/X.h"), one without is a library's.
foreach(list INCLUDES DEFINITIONS OPTIONS SEES HIDES)
  string(REPLACE "|" ";" ${list} "${${list}}")
  list(REMOVE_ITEM ${list} "")
endforeach()
list(TRANSFORM INCLUDES PREPEND -I)
list(TRANSFORM DEFINITIONS PREPEND -D)

function(compile header result_var errors_var)
  if(header MATCHES "/")
    file(WRITE ${WORK}/probe.cpp "#include \"${header}\"\n")
  else()
    file(WRITE ${WORK}/probe.cpp "#include <${header}>\n")
  endif()
  execute_process(
    COMMAND ${COMPILER} -std=c++${STANDARD} -fsyntax-only ${OPTIONS} ${DEFINITIONS} ${INCLUDES} ${WORK}/probe.cpp
    RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${errors_var} "${errors}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY ${WORK})
set(problems "")
foreach(header ${SEES})
  compile(${header} result errors)
  if(NOT result EQUAL 0)
    string(APPEND problems "${header} should compile but does not:\n${errors}\n")
  endif()
endforeach()
foreach(header ${HIDES})
  compile(${header} result errors)
  if(result EQUAL 0)
    string(APPEND problems "${header} should not be found but compiles\n")
  elseif(NOT errors MATCHES "${header}: No such file or directory")
    string(APPEND problems "${header} should fail as not found but fails otherwise:\n${errors}\n")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "${problems}")
endif()
message(STATUS "Sees ${SEES}; does not see ${HIDES}")
