// The program-wide set-up of tests that load the system's modules in process: the platform pointed
// at the test's own temporary folder (arch_module_sandbox.h), then the modules loaded in order.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "arch_module_sandbox.h"
#include "rxdlinker.h"

namespace arch::testing {

// The folder is asked for when the program's tests start, not when the environment is made.
class ModulesLoaded : public ::testing::Environment {
public:
    using Folder = const std::filesystem::path& (*)();
    ModulesLoaded(Folder folder, std::initializer_list<const wchar_t*> modules)
        : m_folder(folder), m_modules(modules.begin(), modules.end()) {}

    void SetUp() override {
        pointPlatformAtTestFolder(m_folder());
        for (const std::wstring& module : m_modules)
            ASSERT_TRUE(acrxDynamicLinker->loadModule(module.c_str(), false)) << "cannot load the module";
    }

private:
    Folder m_folder;
    std::vector<std::wstring> m_modules;
};

}  // namespace arch::testing
