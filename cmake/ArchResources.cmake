# Module resources: string tables, dialog templates and menus compiled from a readable resource
# file into C++ tables (see platform/win/tools/rescomp.cpp for the file format, and winresource.h
# for how LoadString and friends find them).
#
# arch_add_resources(<target> <file.res.txt>)
#   Compiles the resource file with rescomp and adds the generated source to <target>, which
#   then exports ArchModuleResources. Call it in the folder that creates the target. Headers that
#   the resource file includes are tracked, so changing an id rebuilds the tables. A program
#   (executable) gets its symbols exported so that its own resources can be found.
include_guard(GLOBAL)

if(NOT TARGET rescomp)
  add_executable(rescomp ${CMAKE_CURRENT_LIST_DIR}/../platform/win/tools/rescomp.cpp)
  # A build tool, not a module: keep it out of the module folder.
  set_target_properties(rescomp PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
endif()

function(arch_add_resources target file)
  get_filename_component(input "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(name "${input}" NAME)
  string(REGEX REPLACE "\\.res\\.txt$|\\.[^.]*$" "" stem "${name}")
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources/${stem}.res.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources"
    COMMAND rescomp "${input}" "${output}" --depfile "${output}.d"
    DEPENDS rescomp "${input}"
    DEPFILE "${output}.d"
    COMMENT "Compiling resources ${name} for ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
  # The tables need only the platform's declarations, not a link to it: resource-only modules
  # (language libraries) link nothing.
  target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:platwin,INTERFACE_INCLUDE_DIRECTORIES>)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  endif()
endfunction()
