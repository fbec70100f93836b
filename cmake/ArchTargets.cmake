# Helpers that declare the project's targets.
#
# arch_add_platform_library(<name> [LINKS <targets>...])
#   A shared library of the platform stand-in built from the folder's src/*.cpp, with its public
#   headers in include/. Platform libraries export everything: they play the host's own libraries.
#
# arch_add_deliverable(<target> FILE <file name> EXPORT_MACRO <macro> SOURCES <files>...
#                      [LINKS <targets>...])
#   A module of the system: a shared object with exactly the file name the host loads
#   ("Kavrax.arx", "DorvanDbx17Enu.Dll", ...), hidden symbols, and <macro> marking what it exports.
#
# arch_add_lib(<name> EXPORT_MACRO <macro> [LINKS <targets>...] [FOLDERS <subfolders>...])
#   One of the system's libraries (Libs/..., the frames' shared sources): the folder's *.cpp (and
#   those of the named subfolders, whose headers it offers as well) built once as an object
#   library, whose objects every deliverable that links it takes whole (so what <macro> marks is
#   exported from that deliverable). Symbols are hidden otherwise.
#
#   Each library also gets an archive twin <name>_a of the same objects, which links the twins
#   of the libraries <name> links, from which test programs take only the objects they need (see
#   arch_add_core_test).
#
# arch_add_test(<target> SOURCES <files>... [LINKS <targets>...])
#   A GoogleTest executable whose cases CTest discovers, with the shared test helpers of testing/.
#   It finds the built modules through its own folder (arch::testing::moduleFolder()); files of the
#   project that a test reads are copied beside it (arch_copy_beside); it never reads the source tree.
#
# arch_copy_beside(<target> [INTO <folder>] FILES <files>...)
#   Copies the files (relative to the calling folder, or absolute) beside the program of <target>,
#   or into its subfolder <folder>, after each build of it; the program finds them through its own
#   folder (arch::testing::programFolder() of testing/arch_fixtures.h). A changed file is copied
#   again at the next build.
#
# arch_add_core_test(<target> SOURCES <files>... [RECORDER] [TEXTS] [LINKS <libraries>...])
#   A test of core libraries: links the objects of each library named whole, and the archive twins
#   of what they stand on, so that a test gets the real code of every library below the one under
#   test. RECORDER adds testing/ZubReportRecorder.cpp, which stands in for the error log and the
#   message boxes and keeps each report for the test to check. TEXTS adds
#   testing/ZubResStringDouble.cpp, which serves the language library's texts a test sets.
#
# arch_add_module_error_log(<target>)
#   Gives the deliverable <target> its own copy of the error log: the log's sources
#   (Libs/PDB_LIB) compiled once more with their functions hidden, so that the module's reports
#   go to the log its own PDB_TraceInit starts and nothing outside the module binds to this copy.
#   The module includes "PDB_Error.h" and "detail/ZubCheck.h" from there.

function(arch_add_platform_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp
                                      ${CMAKE_CURRENT_SOURCE_DIR}/src/*/*.cpp)
  add_library(${name} SHARED ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                     PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

function(arch_add_deliverable target)
  cmake_parse_arguments(ARG "" "FILE;EXPORT_MACRO" "SOURCES;LINKS;INCLUDES" ${ARGN})
  add_library(${target} SHARED ${ARG_SOURCES})
  get_filename_component(stem "${ARG_FILE}" NAME_WE)
  get_filename_component(ext "${ARG_FILE}" LAST_EXT)
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME "${stem}" SUFFIX "${ext}"
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_compile_definitions(${target} PUBLIC
    "${ARG_EXPORT_MACRO}=__attribute__((visibility(\"default\")))")
  if(ARG_INCLUDES)
    target_include_directories(${target} PUBLIC ${ARG_INCLUDES})
  endif()
  target_link_libraries(${target} PUBLIC ${ARG_LINKS})
endfunction()

function(arch_add_lib name)
  cmake_parse_arguments(ARG "" "EXPORT_MACRO" "LINKS;FOLDERS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(include_dirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(folder ${ARG_FOLDERS})
    file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${folder_sources})
    list(APPEND include_dirs ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  endforeach()
  add_library(${name} OBJECT ${sources})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${name} PUBLIC ${include_dirs})
  target_compile_definitions(${name} PUBLIC
    "${ARG_EXPORT_MACRO}=__attribute__((visibility(\"default\")))")
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  arch_add_archive_twin(${name} ${ARG_LINKS})
endfunction()

# A static archive of an object library's objects, with the object library's headers and
# definitions, linking the twins of the core libraries among `links` (the platform libraries,
# "plat...", as they are), for test programs.
function(arch_add_archive_twin name)
  add_library(${name}_a STATIC $<TARGET_OBJECTS:${name}>)
  target_include_directories(${name}_a INTERFACE $<TARGET_PROPERTY:${name},INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(${name}_a INTERFACE $<TARGET_PROPERTY:${name},INTERFACE_COMPILE_DEFINITIONS>)
  foreach(link ${ARGN})
    if(link MATCHES "^plat")
      target_link_libraries(${name}_a PUBLIC ${link})
    else()
      target_link_libraries(${name}_a PUBLIC ${link}_a)
    endif()
  endforeach()
endfunction()

function(arch_add_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/testing)
  target_link_libraries(${target} PRIVATE ${ARG_LINKS} GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST)
endfunction()

function(arch_add_core_test target)
  cmake_parse_arguments(ARG "RECORDER;TEXTS" "" "SOURCES;LINKS" ${ARGN})
  set(sources ${ARG_SOURCES})
  if(ARG_RECORDER)
    list(APPEND sources ${PROJECT_SOURCE_DIR}/testing/ZubReportRecorder.cpp)
  endif()
  if(ARG_TEXTS)
    list(APPEND sources ${PROJECT_SOURCE_DIR}/testing/ZubResStringDouble.cpp)
  endif()
  set(links)
  foreach(lib ${ARG_LINKS})
    if(lib MATCHES "_a$")
      list(APPEND links ${lib})
    else()
      list(APPEND links ${lib} ${lib}_a)
    endif()
  endforeach()
  arch_add_test(${target} SOURCES ${sources} LINKS ${links})
endfunction()

function(arch_copy_beside target)
  cmake_parse_arguments(ARG "" "INTO" "FILES" ${ARGN})
  set(folder $<TARGET_FILE_DIR:${target}>)
  if(ARG_INTO)
    set(folder ${folder}/${ARG_INTO})
  endif()
  set(files)
  foreach(file ${ARG_FILES})
    get_filename_component(file "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND files "${file}")
  endforeach()
  add_custom_command(TARGET ${target} POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different ${files} "${folder}"
                     VERBATIM)
  # A changed file links the program again, which copies it anew.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${files})
endfunction()

function(arch_add_module_error_log target)
  # The sources of the core library's log, as Libs/PDB_LIB lists them (Libs is added first).
  get_target_property(sources PDB_LIB SOURCES)
  add_library(${target}ErrorLog OBJECT ${sources})
  set_target_properties(${target}ErrorLog PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_compile_definitions(${target}ErrorLog PRIVATE "DORVAN18_EXPORT=")
  target_include_directories(${target}ErrorLog PRIVATE ${PROJECT_SOURCE_DIR}/Libs/PDB_LIB)
  target_link_libraries(${target}ErrorLog PRIVATE plataced platmfc platwin)
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:${target}ErrorLog>)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/Libs/PDB_LIB)
endfunction()
