# moc reads every header it can reach, for its macros. Qt's and the system's hold none that our
# classes' declarations need, and reading them took nine tenths of moc's time: every target's moc
# is handed the include folders of this checkout and its build only.
get_target_property(TABLORA_QT_MOC Qt6::moc IMPORTED_LOCATION)
set(TABLORA_MOC ${CMAKE_BINARY_DIR}/moc-own-includes)
file(CONFIGURE OUTPUT ${TABLORA_MOC} @ONLY CONTENT [[#!/bin/sh
# Made by cmake/MocOwnIncludes.cmake: Qt's moc, given only this checkout's include folders.
for arg do
  shift
  case $arg in
    -I@PROJECT_SOURCE_DIR@ | -I@PROJECT_SOURCE_DIR@/* | -I@PROJECT_BINARY_DIR@/*) ;;
    -I*) continue ;;
  esac
  set -- "$@" "$arg"
done
exec "@TABLORA_QT_MOC@" "$@"
]])
file(CHMOD ${TABLORA_MOC} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
     WORLD_EXECUTE)

# Every target of the folder and the folders below it that runs moc runs it so.
function(tablora_moc_own_includes folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${TABLORA_MOC})
    endif()
  endforeach()
  get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(below ${folders})
    tablora_moc_own_includes(${below})
  endforeach()
endfunction()
