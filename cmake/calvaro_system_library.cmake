# calvaro_system_library(NAME SHARED STATIC...): the interface target NAME over
# a library of the system. A program linked statically (its CALVARO_STATIC_LINK
# property on) takes the static libraries named STATIC (lib<STATIC>.a, in the
# order the linker needs them); every other program the target SHARED, the
# system's shared library, which gets the system's security updates.
include_guard(GLOBAL)

function(calvaro_system_library name shared)
  add_library(${name} INTERFACE)
  if(NOT CALVARO_STATIC_CLI)
    target_link_libraries(${name} INTERFACE ${shared})
    return()
  endif()
  set(static_files)
  foreach(library ${ARGN})
    find_library(CALVARO_${library}_STATIC NAMES lib${library}.a REQUIRED)
    list(APPEND static_files ${CALVARO_${library}_STATIC})
  endforeach()
  target_link_libraries(${name} INTERFACE
                        "$<IF:$<BOOL:$<TARGET_PROPERTY:CALVARO_STATIC_LINK>>,${static_files},${shared}>")
  target_include_directories(${name} INTERFACE $<TARGET_PROPERTY:${shared},INTERFACE_INCLUDE_DIRECTORIES>)
endfunction()
