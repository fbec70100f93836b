# Resource-chain tests: two extension modules that join the chain from their DllMain, and a
# resource-only language library. Included from this folder's CMakeLists.
include(${CMAKE_SOURCE_DIR}/cmake/ArchResources.cmake)

foreach(name ArchResExt ArchResExt2)
  arch_add_deliverable(${name} FILE "${name}.Dll" EXPORT_MACRO ARCHRESEXT_EXPORT
                       SOURCES modules/ArchResExt.cpp LINKS platmfc)
  arch_add_resources(${name} res/${name}.res.txt)
endforeach()
arch_add_deliverable(ArchResLang FILE "ArchResLang.Dll" EXPORT_MACRO ARCHRESLANG_EXPORT SOURCES)
arch_add_resources(ArchResLang res/ArchResLang.res.txt)
if(TARGET platmfc_tests)
  add_dependencies(platmfc_tests ArchResExt ArchResExt2 ArchResLang)
endif()

# The dialogs of the window tests belong to the test program itself.
if(TARGET platmfc_tests)
  arch_add_resources(platmfc_tests res/ArchUiTest.res.txt)
endif()
