# Compiles each header of a layer on its own, with the layer's include root,
# definitions and options and without the precompiled header: a header that
# only higher layers include would otherwise never meet its own layer's root,
# and an include of a layer above it (or a missing one) would pass unseen.
# One generated file per header, in an object library beside the layer's. A header
# with a .cpp of its own needs none: that file includes it first
# (cmake/CheckIncludes.cmake holds it to), so its compile on its own (clang-tidy's,
# or this build's without the sanitizers' unity build) reads the header alone,
# with the same root and flags.
function(tablora_check_headers target src_root)
  set(probes "")
  foreach(header ${ARGN})
    if(NOT header MATCHES "\\.h$")
      continue()
    endif()
    file(RELATIVE_PATH name ${src_root} ${header})
    string(REGEX REPLACE "\\.h$" ".cpp" own_source ${header})
    if(own_source IN_LIST ARGN)
      continue()
    endif()
    string(MAKE_C_IDENTIFIER ${name} id)
    set(probe ${CMAKE_CURRENT_BINARY_DIR}/${target}_headers/${id}.cpp)
    file(CONFIGURE OUTPUT ${probe} CONTENT "#include \"${name}\"\n")
    list(APPEND probes ${probe})
  endforeach()
  if(NOT probes)
    return()
  endif()
  add_library(${target}_headers OBJECT ${probes})
  set_target_properties(${target}_headers PROPERTIES AUTOMOC OFF)
  target_link_libraries(${target}_headers PRIVATE $<TARGET_PROPERTY:${target},LINK_LIBRARIES>)
  foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS)
    set_property(TARGET ${target}_headers APPEND PROPERTY ${property} $<TARGET_PROPERTY:${target},${property}>)
  endforeach()
endfunction()
