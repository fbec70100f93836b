# Resource and message-box tests: a resource-only test module, resources of the test program
# itself, and the resource compiler for its error cases. Included from this folder's CMakeLists.
include(${CMAKE_SOURCE_DIR}/cmake/ArchResources.cmake)

arch_add_deliverable(ArchResTest FILE "ArchResTest.Dll" EXPORT_MACRO ARCHRESTEST_EXPORT SOURCES)
arch_add_resources(ArchResTest res/ArchResTest.res.txt)
arch_add_resources(platwin_tests res/ArchResProgram.res.txt)
add_dependencies(platwin_tests ArchResTest rescomp)   # the compiler lies in the build folder's tools/
