// The process set-up of the frame's tests: a temporary folder for the registry and drive C:, the
// build's module folder, and Dorvan18 loaded through the dynamic linker as the host loads it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CString.h"
#include "libloaderapi.h"
#include "win/text.h"
#include "arch_fixtures.h"

namespace zubtest {

namespace fs = std::filesystem;

// The temporary folder of this test process.
const fs::path& tempFolder();
// The folder of the test modules (outside the host's module folder).
inline fs::path testModuleFolder() { return arch::testing::programFolder() / "zub_modules"; }

// Maps the stand-in for DorvanUI for the life of the object.
class MappedDorvanUI {
public:
    MappedDorvanUI() : module_(LoadLibraryW(win::fromUtf8((testModuleFolder() / "DorvanUI.arx").string()).c_str())) {}
    ~MappedDorvanUI() { unmap(); }
    void unmap() {
        if (module_ != nullptr) FreeLibrary(module_);
        module_ = nullptr;
    }
    HMODULE get() const { return module_; }

private:
    HMODULE module_;
};

inline std::wstring text(const CString& s) { return static_cast<LPCWSTR>(s); }

}  // namespace zubtest
